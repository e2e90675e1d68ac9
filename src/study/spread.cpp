// What every build of the study's parts delivers, and how soon the timing
// capacitor is ready again.
#include <algorithm>

#include "circuits/circuits.h"
#include "spread/figures.h"
#include "study/study.h"
#include "text/notation.h"
#include "text/plain.h"

namespace trilloben {
namespace {

// Gives the first row that lists the reference, or null. The pointer leads into the caller's
// vector and is good only as long as that is.
const BomRow* RowFor(const std::vector<BomRow>& rows, std::string_view reference) {
  for (const BomRow& row : rows)
    if (std::find(row.references.begin(), row.references.end(), reference) != row.references.end()) return &row;
  return nullptr;
}

// Keeps the slowest recovery over the pot settings, with the setting and pulse that belong to it;
// on a tie the earlier setting stays. It pairs pots with delivered runs by index, so those must be
// filled in first.
void AddRecovery(Study& s, double pressWidth) {
  s.recoveryPress = pressWidth;
  for (std::size_t i = 0; i < s.pots.size() && i < s.delivered.runs.size(); ++i) {
    const Recovery rec = s.kind->recovery(s.parts, s.pots[i], pressWidth);
    if (!s.recovery || rec.time > s.recovery->time) {
      s.recovery = rec;
      s.recoveryPot = s.pots[i];
      s.recoveryPulse = s.delivered.runs[i].works ? s.delivered.runs[i].value : 0;
    }
  }
  // A press held on past the pulse is the held-trigger warning's; this one
  // is the timing capacitor's, which shortens the next pulse.
  const bool pot = s.hasPot && HasPot(*s.kind);
  // A pulse of 0 marks a setting that did not work, which gives no warning. Otherwise the
  // discharge alone is compared: 0.5 s after a 0.2 s pulse warns, 0.1 s does not.
  if (s.recovery && s.recoveryPulse > 0 && s.recovery->discharge > s.recoveryPulse)
    s.warnings.push_back({WarningCode::SlowRecovery,
                          "After a pulse " + std::string(s.kind->words.timingCapacitor) + " needs " +
                              FigureText(s.recovery->discharge, "s") + " to empty through " +
                              (pot ? "R3 and " : "") + "pin 7 (time constant " + FigureText(s.recovery->tau, "s") +
                              (pot ? ", R3 at " + Plain(s.recoveryPot) : s.hasPot ? std::string() : ", as built") +
                              "), longer than the " + FigureText(s.recoveryPulse, "s") +
                              " pulse itself: a trigger sooner than that gives a shorter pulse."});
}

}  // namespace

// A part without a row, or a row without a tolerance, rating or known capacitor type, leaves the
// default of SpreadKinds in place. A design without R3 therefore needs no case of its own.
SpreadKinds SpreadKindsOf(const std::vector<BomRow>& bom, std::string_view capacitor, double resistorTolerance) {
  SpreadKinds k;
  k.parts.resistorTolerance = resistorTolerance;
  if (const BomRow* row = RowFor(bom, "R1")) k.parts.resistorType = row->type;
  if (const BomRow* row = RowFor(bom, "R3"); row && row->tolerance) k.parts.trimmerTolerance = *row->tolerance;
  if (const BomRow* row = RowFor(bom, capacitor)) {
    if (const auto kind = CapacitorKindNamed(row->type)) k.parts.capacitor = *kind;
    k.parts.capacitorTolerance = row->tolerance.value_or(k.parts.capacitorTolerance);
    k.ratedVolts = row->voltageV.value_or(k.ratedVolts);
  }
  return k;
}

// Needs the delivered runs and any fit to be settled beforehand, as it takes the ask, the pot
// settings and the aim from them. Warnings are appended to those the study already has.
void AddSpread(Study& s, const SpreadBands& bands, double pressWidth) {
  if (s.kind->spread == nullptr) return;
  const std::string capacitor(s.kind->words.timingCapacitor);
  const SpreadKinds k = SpreadKindsOf(BomOf(s), capacitor, s.resistorTolerance);
  // An analysed circuit is given no ask, so its leakage below keeps the timing worked out from its
  // own parts.
  const std::optional<double> asked = s.analysed ? std::nullopt : s.delivered.asked;
  const double aim = s.fit ? s.fit->aimPot : 0.5;
  s.spread = s.kind->spread(s.parts, k.parts, bands, s.pots, asked, aim);
  // Without a pot there is no trim to judge, so the answer is cleared whatever the circuit's
  // function returned.
  if (!s.hasPot) s.spread->trimCovers = std::nullopt;
  if (s.kind->leakage != nullptr) {
    Leakage leak = s.kind->leakage(s.parts, k.parts.capacitor, k.ratedVolts);
    // A counter's clock counts out the ask, where there is one.
    if (asked) leak.timing = s.kind->figure.rate ? 1 / *asked : *asked;
    // By now an ask has replaced the timing, a rate as its period: 100 Hz becomes 0.01 s.
    for (Warning& w : LeakageWarnings(leak, capacitor, k.parts.capacitor, s.parts.timer))
      s.warnings.push_back(std::move(w));
  }
  if (s.kind->recovery != nullptr) AddRecovery(s, pressWidth);
}

}  // namespace trilloben
