/*
 * Judges the drawn astable's parts and gathers warnings for the reports. AstableWarnings walks the
 * given settings of R3, noting unstable timing, sensitive timing and the highest frequency, and
 * only then runs the checks that need the whole picture. AstableSensitivity serves that walk by
 * re-judging the parts with slightly altered timer figures.
 */
#include "circuits/astable/warnings.h"

#include <algorithm>
#include <cmath>

namespace trilloben {

namespace {

constexpr double kFormAdvice = 100e3;  // Hz, the astable form's "not recommended above"

}  // namespace

// Compares each nudged frequency with the unaltered one and keeps the largest relative move: 1000
// Hz becoming 1030 Hz counts as 0.03, and so does 970 Hz.
double AstableSensitivity(const AstableParts& p, double pot) {
  const AstableDelivery base = DeliveredAstable(p, pot);
  if (!base.oscillates) return HUGE_VAL;
  double most = 0;
  for (const ModelFigures& f : NudgedFigures(FiguresOf(p))) {
    AstableParts at = p;
    at.figures = f;
    const AstableJudgement j = JudgeAstable(at, pot);
    // One nudge that spoils the timing outweighs any frequency move, so the search stops at
    // infinity, which exceeds any finite threshold.
    if (j.timing != TimingCause::Clean) return HUGE_VAL;
    most = std::max(most, std::fabs(j.delivery.frequency / base.frequency - 1));
  }
  return most;
}

std::vector<Warning> AstableWarnings(const AstableParts& p, double askedFrequency,
                                     std::span<const double> pots) {
  std::vector<Warning> out;
  const TimerData& t = Timer(p.timer);
  CheckSupply(out, t, p.supply);
  // Starting from the asked frequency means a design is judged at that speed even if its parts
  // deliver less; 0 leaves only the delivered values.
  double fastest = std::max(askedFrequency, 0.0);
  bool knocks = false;
  std::vector<std::pair<double, std::string>> unstable;
  std::vector<double> sensitive;
  for (const double pot : pots) {
    // Tested before the timing check, because the continue below would otherwise skip settings
    // that are unstable.
    knocks = knocks || DiodeRecoveryTrips(p, pot);
    const TimingCause cause = AstableTiming(p, pot);
    if (cause != TimingCause::Clean) {
      unstable.push_back({pot, TimingCauseText(cause, p.diode)});
      // An unstable setting adds neither a frequency nor a sensitivity, so it is reported once, by
      // its cause.
      continue;
    }
    fastest = std::max(fastest, DeliveredAstable(p, pot).frequency);
    if (AstableSensitivity(p, pot) > kSensitiveMove) sensitive.push_back(pot);
  }
  if (fastest > kFormAdvice)
    AddWarning(out, WarningCode::Above100kHz,
        "The entry form does not recommend the 555 above 100 kHz, and this circuit runs at up to " +
            WarningFigure(fastest, "Hz") + ".");
  CheckFrequency(out, p.timer, fastest);
  CheckSmallResistors(out, {{"R1", p.r1}, {"R2", p.r2}});
  // The full track is counted whatever settings were judged.
  CheckLargeTiming(out, t, p.supply, p.r1 + p.r2 + p.r3, "R1 + R2 + R3");
  CheckCapacitor(out, "C1", p.c1);
  CheckUnstable(out, unstable);
  CheckSensitive(out, sensitive, p.diode != DiodeKind::None);
  if (knocks) {
    const DiodeData& d = Diode(p.diode);
    AddWarning(out, WarningCode::SlowDiode,
        "The " + std::string(d.name) + " recovers slowly (about " + WarningFigure(RecoveryFigure(d.kind), "s") +
            "): each time pin 7 switches low it drags pins 2 and 6 down with it, so the output "
            "spikes after each fall or keeps switching; a fast diode such as the 1N4148 does not.");
  }
  return out;
}

}  // namespace trilloben
