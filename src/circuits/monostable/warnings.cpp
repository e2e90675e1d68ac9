/*
 * Turns the parts and a list of R3 settings into warnings. One pass over the settings sorts out
 * those without a clean pulse and those where MonostableSensitivity finds too large a move, and
 * keeps the shortest pulse. The checks on pulse length and trigger hold then read these results,
 * so they must follow the pass.
 */
#include "circuits/monostable/warnings.h"

#include <algorithm>
#include <cmath>

namespace trilloben {

// Compares each nudged pulse with the unnudged one: 1.00 ms moving to 0.94 and 1.03 ms gives 0.06.
// Infinity exceeds any finite limit the caller compares it with.
double MonostableSensitivity(const MonostableParts& p, double pot) {
  const MonostableDelivery base = DeliveredMonostable(p, pot);
  if (!base.normal) return HUGE_VAL;
  double most = 0;
  for (const ModelFigures& f : NudgedFigures(FiguresOf(p))) {
    MonostableParts at = p;
    at.figures = f;
    const MonostableDelivery d = DeliveredMonostable(at, pot);
    if (!d.normal) return HUGE_VAL;
    most = std::max(most, std::fabs(d.pulse / base.pulse - 1));
  }
  return most;
}

std::vector<Warning> MonostableWarnings(const MonostableParts& p, double askedPulse,
                                        std::span<const double> pots) {
  std::vector<Warning> out;
  const TimerData& t = Timer(p.timer);
  CheckSupply(out, t, p.supply);
  // An asked pulse competes with the delivered ones: asked 1 ms, delivered 1.1 ms, leaves 1 ms.
  // With neither it stays infinite, and the held-trigger check is skipped.
  double shortest = askedPulse > 0 ? askedPulse : HUGE_VAL;
  std::vector<std::pair<double, std::string>> unstable;
  std::vector<double> sensitive;
  for (const double pot : pots) {
    const MonostableDelivery d = DeliveredMonostable(p, pot);
    if (!d.normal) {
      unstable.push_back({pot, TimingCauseText(TimingCause::NoPulse, DiodeKind::None)});
      // Keeps a pulse that is not clean out of the minimum, and the setting out of both lists.
      continue;
    }
    shortest = std::min(shortest, d.pulse);
    if (MonostableSensitivity(p, pot) > kSensitiveMove) sensitive.push_back(pot);
  }
  CheckUnstable(out, unstable);
  CheckSensitive(out, sensitive, false);
  CheckPulse(out, p.timer, shortest);
  CheckSmallResistors(out, {{"R1", p.r1}});
  CheckLargeTiming(out, t, p.supply, p.r1 + p.r3, "R1 + R3");
  CheckCapacitor(out, "C2", p.c2);
  const double held = LongestTriggerLow(p);
  if (std::isfinite(shortest) && held > shortest)
    AddWarning(out, WarningCode::HeldTrigger,
        "The trigger network (R2 " + WarningFigure(p.r2, "ohm") + ", C1 " + WarningFigure(p.c1, "F") +
            ") holds pin 2 low for up to " + WarningFigure(held, "s") + ", longer than the " +
            WarningFigure(shortest, "s") +
            " pulse: a press held longer than the pulse stretches it, and on release pin 2 is "
            "kicked above the supply, towards twice it.");
  // The datasheets allow an input no more than a few tenths of a volt past the rail.
  constexpr double kAboveRail = 0.3;  // V
  // An empty span has no front(), hence halfway as the fallback.
  const double kick = PressedTrigger(p, pots.empty() ? 0.5 : pots.front(), kUsualPress).pin2OnRelease;
  if (kick > p.supply + kAboveRail)
    AddWarning(out, WarningCode::TriggerAboveSupply,
        "Releasing a press of " + WarningFigure(kUsualPress, "s") + " kicks pin 2 through C1 to " +
            WarningFigure(kick, "V") + ", above the " + WarningFigure(p.supply, "V") +
            " supply; a diode from pin 2 to the supply keeps it within the timer's ratings.");
  return out;
}

}  // namespace trilloben
