#include "analysis/warnings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace trilloben {

namespace {

// Below 1 kohm, R1 puts more than 15 mA into pin 7 at 15 V, past the 10 mA
// at which the datasheet gives the discharge switch's on-state voltage, and
// the switch's own resistance (about 15 ohms) takes over a percent of R2.
constexpr double kSmallResistor = 1e3;  // ohms
// An aluminium electrolytic may leak 0.01 C V (the usual catalogue limit):
// for 1000 uF at 9 V that is 90 uA, as much as the timing current through
// tens of kilohms.
constexpr double kLargeCapacitor = 1000e-6;  // F
// A few picofarads each from the pins (the NE555's inputs are transistor
// bases) and the board's tracks: below 100 pF they set a tenth of the timing.
constexpr double kSmallCapacitor = 100e-12;  // F
// The datasheet's largest RA + RB (3.4 Mohm at 5 V, 10 Mohm at 15 V) keeps the
// current through them at the threshold at least twice the threshold
// current's maximum: R = Vs / 3 / (2 I).
constexpr double kThresholdCurrentShare = 2;

// A value with an SI prefix and its unit, three significant figures: "37 ms".
std::string Show(double value, std::string_view unit) {
  static constexpr std::array<std::pair<double, const char*>, 7> kPrefixes{
      {{1e6, "M"}, {1e3, "k"}, {1, ""}, {1e-3, "m"}, {1e-6, "u"}, {1e-9, "n"}, {1e-12, "p"}}};
  for (const auto& [factor, prefix] : kPrefixes) {
    if (std::fabs(value) >= factor * 0.9995 || factor == 1e-12) {
      char text[48];
      std::snprintf(text, sizeof text, "%.3g %s%.*s", value / factor, prefix,
                    static_cast<int>(unit.size()), unit.data());
      return text;
    }
  }
  return std::to_string(value);
}

std::string Ohms(double value) { return Show(value, "ohm"); }

std::string Names(const std::vector<std::string_view>& names) {
  std::string all;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) all += i + 1 == names.size() ? " and " : ", ";
    all += names[i];
  }
  return all;
}

void Add(std::vector<Warning>& out, WarningCode code, std::string text) {
  out.push_back({code, std::move(text)});
}

// The figures moved one at a time: the diode's drop either way, and each
// parasitic by half its typical either way.
std::array<ModelFigures, 10> Nudged(const ModelFigures& f) {
  std::array<ModelFigures, 10> out{};
  std::size_t n = 0;
  for (const double sign : {-1.0, 1.0}) {
    const double k = 1 + sign * kSensitiveShare;
    ModelFigures m = f;
    m.dropShift += sign * kSensitiveDrop;
    out[n++] = m;
    m = f;
    m.response *= k;
    out[n++] = m;
    m = f;
    m.pinCapacitance *= k;
    out[n++] = m;
    m = f;
    m.thresholdCurrent *= k;
    m.triggerCurrent *= k;
    out[n++] = m;
    m = f;
    m.transitScale *= k;
    out[n++] = m;
  }
  return out;
}

std::string Setting(double pot) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", pot);
  return text;
}

std::string Settings(const std::vector<double>& pots) {
  std::vector<std::string> texts;
  for (const double pot : pots) texts.push_back(Setting(pot));
  std::vector<std::string_view> views(texts.begin(), texts.end());
  return Names(views);
}

}  // namespace

std::string WarningFigure(double value, std::string_view unit) { return Show(value, unit); }

void AddWarning(std::vector<Warning>& out, WarningCode code, std::string text) { Add(out, code, std::move(text)); }

std::array<ModelFigures, 10> NudgedFigures(const ModelFigures& figures) { return Nudged(figures); }

void CheckUnstable(std::vector<Warning>& out, const std::vector<std::pair<double, std::string>>& bad) {
  for (const auto& [pot, cause] : bad)
    Add(out, WarningCode::UnstableTiming,
        "With R3 at " + Setting(pot) + " of its track the circuit does not time cleanly: " + cause);
}

void CheckSensitive(std::vector<Warning>& out, const std::vector<double>& pots, bool diode) {
  if (pots.empty()) return;
  Add(out, WarningCode::SensitiveTiming,
      "With R3 at " + Settings(pots) + " of its track the timing stands on a knife edge: it moves " +
          "by more than 10 % for " + (diode ? "50 mV of the diode's drop or " : "") +
          "half the timer's typical pin capacitance, input current or delay, so a real circuit may "
          "run far from this figure or not at all.");
}

void CheckSupply(std::vector<Warning>& out, const TimerData& t, double supply) {
  if (supply >= t.supplyMin && supply <= t.supplyMax) return;
  Add(out, WarningCode::SupplyOutsideTimer,
      "The " + std::string(t.name) + " runs on " + Show(t.supplyMin, "V") + " to " +
          Show(t.supplyMax, "V") + ", and " + Show(supply, "V") + " is outside that range.");
}

void CheckSmallResistors(std::vector<Warning>& out, std::initializer_list<NamedPart> parts) {
  std::vector<std::string_view> small;
  for (const NamedPart& p : parts)
    if (p.value < kSmallResistor) small.push_back(p.name);
  if (small.empty()) return;
  Add(out, WarningCode::ResistorBelow1k,
      Names(small) + (small.size() == 1 ? " is" : " are") +
          " below 1 kohm: pin 7 then sinks a large current and its own resistance skews the "
          "timing.");
}

void CheckLargeTiming(std::vector<Warning>& out, const TimerData& t, double supply, double total,
                      std::string_view names) {
  const double largest = LargestTimingResistance(t.family, supply);
  if (!(total > largest)) return;
  Add(out, WarningCode::ResistorAboveLimit,
      std::string(names) + " come to " + Ohms(total) + ", more than the " + Ohms(largest) +
          " that the " + std::string(t.name) + "'s threshold current (" +
          Show(t.cmos ? t.thresholdCurrent : t.thresholdCurrentMax, "A") + ") allows at " + Show(supply, "V") + ".");
}

void CheckCapacitor(std::vector<Warning>& out, std::string_view name, double farads) {
  if (farads > kLargeCapacitor)
    Add(out, WarningCode::CapacitorAbove1000u,
        std::string(name) + " is " + Show(farads, "F") +
            ": above 1000 uF an electrolytic's leakage current takes a real share of the "
            "charging current and the timing drifts.");
  else if (farads < kSmallCapacitor)
    Add(out, WarningCode::CapacitorBelow100p,
        std::string(name) + " is " + Show(farads, "F") +
            ": below 100 pF the strays of the board and the pins add to it and set the timing.");
}

void CheckFrequency(std::vector<Warning>& out, TimerFamily timer, double fastest) {
  const TimerData& t = Timer(timer);
  if (fastest > t.frequencyLimit)
    Add(out, WarningCode::FrequencyAboveLimit,
        "The " + std::string(t.name) + " is good for " + Show(t.frequencyLimit, "Hz") +
            " at most, and this circuit would run at up to " + Show(fastest, "Hz") + ".");
}

void CheckPulse(std::vector<Warning>& out, TimerFamily timer, double shortest) {
  const TimerData& t = Timer(timer);
  if (std::isfinite(shortest) && shortest < t.shortestPulse)
    Add(out, WarningCode::PulseBelowLimit,
        "The " + std::string(t.name) + " times pulses of " + Show(t.shortestPulse, "s") +
            " and longer, and this pulse is " + Show(shortest, "s") +
            ": most of it would be the timer's own delay.");
}

std::string_view WarningCodeName(WarningCode code) {
  switch (code) {
    case WarningCode::Above100kHz: return "above-100khz";
    case WarningCode::FrequencyAboveLimit: return "frequency-above-limit";
    case WarningCode::PulseBelowLimit: return "pulse-below-limit";
    case WarningCode::ResistorBelow1k: return "resistor-below-1k";
    case WarningCode::ResistorAboveLimit: return "resistor-above-limit";
    case WarningCode::CapacitorAbove1000u: return "capacitor-above-1000u";
    case WarningCode::CapacitorBelow100p: return "capacitor-below-100p";
    case WarningCode::HeldTrigger: return "held-trigger";
    case WarningCode::SupplyOutsideTimer: return "supply-outside-timer";
    case WarningCode::SlowDiode: return "slow-diode";
    case WarningCode::CapacitorLeakage: return "capacitor-leakage";
    case WarningCode::NeverTimesOut: return "never-times-out";
    case WarningCode::SlowRecovery: return "slow-recovery";
    case WarningCode::UnstableTiming: return "unstable-timing";
    case WarningCode::SensitiveTiming: return "sensitive-timing";
    case WarningCode::TriggerAboveSupply: return "trigger-above-supply";
  }
  return "";
}

bool DiodeTooSlow(DiodeKind diode, double period) {
  constexpr double kShare = 0.01;
  const DiodeData& d = Diode(diode);
  return d.kind != DiodeKind::None && d.transitTime > kShare * period;
}

double LargestTimingResistance(TimerFamily timer, double supply) {
  const TimerData& t = Timer(timer);
  // The CMOS parts' maximum is a leakage limit far above what they draw.
  return supply / 3 / (kThresholdCurrentShare * (t.cmos ? t.thresholdCurrent : t.thresholdCurrentMax));
}

}  // namespace trilloben
