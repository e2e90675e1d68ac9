/*
 * Searches standard values for the drawn astable and words the answer when there are none to give.
 * RankDrawnAstable hands the general ranking its limits, a model that scores a candidate by what
 * its parts deliver, and a check that turns down candidates that spike, drift or land off the ask.
 * AstableFitRefusal screens out hopeless asks without a search, while AstableNoFitRemedy runs a
 * fresh search for each remedy it considers. No state is kept between calls.
 */
#include "circuits/astable/fit_search.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "circuits/astable/warnings.h"
#include "circuits/drawn/fit_search.h"
#include "fit/series.h"

namespace trilloben {

namespace {

std::string Figure(double value, const char* unit) {
  static constexpr std::pair<double, const char*> kPrefixes[] = {
      {1e6, "M"}, {1e3, "k"}, {1, ""}, {1e-3, "m"}, {1e-6, "u"}, {1e-9, "n"}};
  // The 0.9995 moves to the next prefix just where three digits would round up to 1000: 999.6 Hz
  // prints as "1 kHz", not "1e+03 Hz". The nano row takes whatever is left, zero included.
  for (const auto& [factor, prefix] : kPrefixes)
    if (std::fabs(value) >= factor * 0.9995 || factor == 1e-9) {
      char text[48];
      std::snprintf(text, sizeof text, "%.3g %s%s", value / factor, prefix, unit);
      return text;
    }
  return std::to_string(value);
}
std::string Hertz(double value) { return Figure(value, "Hz"); }
std::string Seconds(double value) { return Figure(value, "s"); }
// A share as a percentage: a decimal below 10 %.
std::string Percent(double share) {
  // 0.0213 gives "2.1 %" and 0.124 gives "12 %"; %g drops a trailing zero, so 0.02 gives "2 %".
  const double p = share * 100;
  char text[32];
  std::snprintf(text, sizeof text, "%g %%", p < 10 ? std::round(p * 10) / 10 : std::round(p));
  return text;
}

}  // namespace

FitLimits AstableFitLimits(TimerFamily timer, double supply, DiodeKind diode) {
  FitLimits limits = TimerFitLimits(timer, supply);
  const DiodeData& d = Diode(diode);
  // Without a diode, or with one of no capacitance, there is nothing to divide by and the timer's
  // own maxPot stands.
  if (d.kind != DiodeKind::None && d.junctionCapacitance > 0)
    limits.maxPot = Timer(timer).responseTime / d.junctionCapacitance;
  return limits;
}

// The high time is duty / frequency, so the share is the transit time over that: 5 us at 1 kHz and
// 50 % duty is 5 us of 500 us, or 0.01.
double DiodeRecoveryShare(DiodeKind diode, double frequency, double duty) {
  const DiodeData& d = Diode(diode);
  if (d.kind == DiodeKind::None || !(frequency > 0 && duty > 0)) return 0;
  return d.transitTime * frequency / duty;
}

// A share exactly at the limit still passes. The highest frequency falls in step with the duty:
// 1.75 kHz at 50 % becomes 350 Hz at 10 %.
bool DiodeTooSlowToFit(DiodeKind diode, double frequency, double duty) {
  return DiodeRecoveryShare(diode, frequency, duty) > kFitDiodeRecoveryShare;
}

AstableParts DrawnAstableParts(const OscillatorChoice& c, double supply, TimerFamily timer,
                               DiodeKind diode) {
  // Filled by position, so it must follow the field order of AstableParts. The figures stay unset,
  // which means typical ones; the corner checks set them on copies.
  return {c.r1, c.r2, c.pot, c.c, supply, timer, diode};
}

namespace {

// The hold checks in the order that rejects soonest, each setting and
// corner worked through once: full track first, where a slow diode trips
// the timer; then half track at typical figures and with every parasitic
// at its maximum, one run each; then half track's corners, with the
// landing on `asked` (when there is one) from the same runs as the
// cleanliness; then the rest.
bool AstableHoldsLanding(const AstableParts& parts, std::optional<double> asked) {
  if (!AstableCleanAcrossSpread(parts, 1)) return false;
  const AstableJudgement half = JudgeAstable(parts, 0.5);
  if (half.spikes != TimingCause::Clean || half.recovery > kFitLongestRecovery ||
      !FitLands(half.delivery.frequency, asked))
    return false;
  AstableParts most = parts;
  most.figures = MaximumParasitics(parts.timer);
  // Measured against the typical frequency, not the ask. Written as not (<=) so that a NaN is
  // rejected too; a plain > would let it through.
  if (!(FitOff(DeliveredAstable(most, 0.5).frequency, half.delivery.frequency) <=
        kFitLargestParasiticMove))
    return false;
  for (const ModelFigures& f : SpreadCorners(parts.timer)) {
    AstableParts at = parts;
    at.figures = f;
    const AstableJudgement j = JudgeAstable(at, 0.5);
    if (j.spikes != TimingCause::Clean || !FitLands(j.delivery.frequency, asked)) return false;
  }
  if (!AstableCleanAcrossSpread(parts, 0)) return false;
  // The dearest test stands last, since it works through the circuit again at each setting for
  // parts that have passed all else.
  for (const double setting : kPotSettings)
    if (!(AstableSensitivity(parts, setting) <= kSensitiveMove)) return false;
  return true;
}

}  // namespace

bool AstableHolds(const AstableParts& parts) { return AstableHoldsLanding(parts, std::nullopt); }

// With 1000 Hz typical and corners at 985 and 1020 Hz the answer is 0.02. A circuit that does not
// oscillate has frequency 0, so it is caught before the division; the infinity then fails any
// limit it is compared with.
double AstableSpreadMove(const AstableParts& parts) {
  const AstableDelivery typical = DeliveredAstable(parts, 0.5);
  if (!typical.oscillates) return HUGE_VAL;
  double most = 0;
  for (const ModelFigures& f : SpreadCorners(parts.timer)) {
    AstableParts at = parts;
    at.figures = f;
    const AstableDelivery d = DeliveredAstable(at, 0.5);
    if (!d.oscillates) return HUGE_VAL;
    most = std::max(most, std::fabs(d.frequency / typical.frequency - 1));
  }
  return most;
}

// Unlike AstableSpreadMove this measures from the ask, so an offset of the typical figure counts
// as well: asked 1000 Hz, typical 1010 and corners 995 and 1025 give 0.025. `asked` must not be 0.
double AstableLanding(const AstableParts& parts, double asked) {
  double most = std::fabs(DeliveredAstable(parts, 0.5).frequency / asked - 1);
  for (const ModelFigures& f : SpreadCorners(parts.timer)) {
    AstableParts at = parts;
    at.figures = f;
    const AstableDelivery d = DeliveredAstable(at, 0.5);
    if (!d.oscillates) return HUGE_VAL;
    most = std::max(most, std::fabs(d.frequency / asked - 1));
  }
  return most;
}

OscillatorModel DrawnAstableModel(double supply, TimerFamily timer, DiodeKind diode) {
  // Captures by value, because the returned function is called after this one has ended.
  return [=](const OscillatorChoice& c, double setting) {
    double recovery = 0;
    const AstableDelivery d =
        DeliveredAstable(DrawnAstableParts(c, supply, timer, diode), setting, recovery);
    if (!d.oscillates) return OscillatorResponse{};
    // judged at half track only, where the search asks
    const bool trusted = setting != 0.5 || recovery <= kFitLongestRecovery;
    return OscillatorResponse{d.frequency, d.duty, trusted};
  };
}

std::optional<std::string> AstableFitRefusal(TimerFamily timer, DiodeKind diode, double frequency,
                                             double duty) {
  // The timer is tested before the diode. With DiodeKind::None the recovery share is 0, so a
  // caller can pass that to ask about the timer's limit alone.
  const TimerData& t = Timer(timer);
  if (frequency > t.frequencyLimit)
    return "the " + std::string(t.name) + " is good for " + Hertz(t.frequencyLimit) +
           " at most, so no values can deliver " + Hertz(frequency) +
           (t.cmos ? "" : "; a CMOS timer such as the TLC555 (--timer TLC555) goes faster");
  if (DiodeTooSlowToFit(diode, frequency, duty)) {
    const DiodeData& d = Diode(diode);
    return "the " + std::string(d.name) + " across R2 recovers too slowly (about " +
           Seconds(RecoveryFigure(diode)) + ") for " + Hertz(frequency) +
           (duty == 0.5 ? "" : " at " + Percent(duty) + " duty") + ": its stored charge takes " +
           Percent(DiodeRecoveryShare(diode, frequency, duty)) +
           " of the output's high time, and a fit is trusted up to " +
           Percent(kFitDiodeRecoveryShare) + ", so no values can be trusted to deliver it; use " +
           // never the choice already made
           (diode != DiodeKind::D1N4148 && !DiodeTooSlowToFit(DiodeKind::D1N4148, frequency, duty)
                ? "--diode 1N4148 or --diode none"
                : "--diode none");
  }
  return std::nullopt;
}

std::string AstableNoFitRemedy(const OscillatorAsk& ask, const FitStock& stock, double supply,
                               TimerFamily timer, DiodeKind diode) {
  // Only the first result is read below, so no alternatives are asked for.
  OscillatorAsk first = ask;
  first.alternatives = 0;
  const auto fits = [&](const FitStock& s, TimerFamily t, DiodeKind d) {
    // Refused combinations are dropped here, before they cost a search.
    if (AstableFitRefusal(t, d, ask.frequency, ask.duty.value_or(0.5))) return false;
    const auto found = FitDrawnAstable(first, s, supply, t, d);
    return !found.empty() && found[0].standing.meetsGoal;
  };
  std::vector<std::string> found;
  // Each trial changes one thing and keeps the rest of the ask, so a remedy named here works
  // alone; pairs of changes are not tried.
  for (const TimerData& t : Timers())
    if (t.family != timer && fits(stock, t.family, diode))
      found.push_back("the " + std::string(t.name) + " (--timer " + std::string(t.name) + ")");
  if (diode == DiodeKind::D1N4001 && fits(stock, timer, DiodeKind::D1N4148))
    found.push_back("the 1N4148 (--diode 1N4148)");
  FitStock finer = stock;
  finer.capacitors = SeriesValues(Series::E12, kSeriesCapacitorLowest, kSeriesCapacitorHighest);
  if (finer.capacitors != stock.capacitors && fits(finer, timer, diode))
    found.push_back("E12 capacitors (--cap-series E12)");
  // Starts again from the given stock, so that the resistors are tried with the original
  // capacitors and not with the E12 ones.
  finer = stock;
  finer.resistors = SeriesValues(Series::E96, kSeriesResistorLowest, kSeriesResistorHighest);
  if (finer.resistors != stock.resistors && fits(finer, timer, diode))
    found.push_back("1 % resistors (--tolerance 1)");
  const std::string none =
      "no combination switches cleanly across the timer's and the diode's spread with its "
      "timing held within 1 % and landing within 3 % of the ask at every corner";
  if (found.empty())
    return none + ", nor with another timer, " +
           (diode == DiodeKind::D1N4001 ? "the 1N4148, " : "") +
           "E12 capacitors or 1 % resistors; a lower frequency leaves the timer's response a "
           "smaller share of each half";
  std::string named;
  // Three remedies read "A, B or C", two read "A or B".
  for (std::size_t i = 0; i < found.size(); ++i)
    named += (i == 0 ? "" : i + 1 == found.size() ? " or " : ", ") + found[i];
  return none + "; with " + named + " one does";
}

OscillatorRanking RankDrawnAstable(const OscillatorAsk& ask, const FitStock& stock, double supply,
                                   TimerFamily timer, DiodeKind diode) {
  const double asked = ask.frequency;
  return RankOscillator(ask, stock, AstableFitLimits(timer, supply, diode),
                     DrawnAstableModel(supply, timer, diode), [=](const OscillatorChoice& c) {
                       // This check may run long after the return, when Best is called on the
                       // ranking, so the lambda holds copies of all it uses.
                       return AstableHoldsLanding(DrawnAstableParts(c, supply, timer, diode),
                                                  asked);
                     });
}

std::vector<OscillatorCandidate> FitDrawnAstable(const OscillatorAsk& ask, const FitStock& stock,
                                                 double supply, TimerFamily timer, DiodeKind diode) {
  return RankDrawnAstable(ask, stock, supply, timer, diode).Best(ask.alternatives);
}

}  // namespace trilloben
