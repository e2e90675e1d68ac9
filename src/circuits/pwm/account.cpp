// The PWM circuit's warnings and spread, at the pot's ends and halfway.
#include <algorithm>
#include <cmath>

#include "circuits/pwm/pwm.h"
#include "circuits/tool/account.h"

namespace trilloben {

// Gathers the extremes over the pot's settings first, then runs each check once on them, so a
// fault common to the whole track is not repeated for each setting.
std::vector<Warning> PwmWarnings(const PwmParts& p, double asked) {
  std::vector<Warning> out;
  const TimerData& timer = Timer(p.timer);
  CheckSupply(out, timer, p.supply);
  // The zero and the infinity survive only when no setting oscillates; the finite tests on the
  // shortest period below rely on that.
  double fastest = 0, shortest = HUGE_VAL, error = 0;
  ParasiticMove move;
  for (const double setting : kPwmSettings) {
    const AstableFigures f = DeliveredPwm(p, setting);
    if (!f.oscillates) {
      out.push_back({WarningCode::UnstableTiming, "With R3 at " + SettingText(setting) +
                                                      " of its track C1 cannot swing between a third and "
                                                      "two-thirds of the supply: the circuit does not oscillate."});
      // A setting without oscillation has no period to take, so it must not reach the division
      // below.
      continue;
    }
    fastest = std::max(fastest, f.frequency);
    shortest = std::min(shortest, 1 / f.frequency);
    // The lambda holds the wiper still while the parts' figures vary, so the move is not mixed
    // with the pot's own effect on the duty.
    const ParasiticMove m =
        MoveAcrossSpread(p, p.timer, [setting](const PwmParts& q) { return TimedOf(DeliveredPwm(q, setting)); });
    // The asked frequency is defined with the wiper halfway, so only that setting gives the error:
    // 1.02 kHz for 1 kHz is 0.02. The exact comparison works because 0.5 has an exact binary form
    // and kPwmSettings holds that literal.
    if (asked > 0 && setting == 0.5) error = std::abs(f.frequency / asked - 1);
    // The two maxima are independent and may come from different settings.
    move = {std::max(move.timing, m.timing), std::max(move.duty, m.duty)};
  }
  CheckFrequency(out, p.timer, fastest);
  // One warning for the whole track.
  if (std::isfinite(shortest)) CheckParasiticMove(out, move, error);
  CheckSmallResistors(out, {{"R1", p.r1}, {"R2", p.r2}});
  CheckLargeTiming(out, timer, p.supply, p.r1 + p.pot, "R1 + R3");
  CheckCapacitor(out, "C1", p.c);
  const DiodeData& diode = Diode(p.diode);
  if (std::isfinite(shortest) && DiodeTooSlow(p.diode, shortest))
    out.push_back({WarningCode::SlowDiode,
                   "The " + std::string(diode.name) + " recovers slowly (about " +
                       FigureText(RecoveryFigure(diode.kind), "s") +
                       "): at each switching D1 and D2 hand C1 the charge they stored and the duty strays from "
                       "the pot's setting; a fast diode such as the 1N4148 does not."});
  AddLeakageWarnings(out, p, PwmRows(p), "C1", p.timer, p.supply, PwmLeakage);
  return out;
}

// The charge is slowest with the whole track in it.
Leakage PwmLeakage(const PwmParts& p, CapacitorKind kind, double ratedVolts) {
  // A rise from a third to two-thirds takes ln 2 time constants, so a high time of 0.693 ms stands
  // for 1 ms, the diode's drop included. Without oscillation the plain product of resistance and
  // C1 stands in.
  const AstableFigures f = DeliveredPwm(p, 1);
  return ChargingLeakage(kind, p.c, ratedVolts, p.timer, p.supply, p.r1 + p.pot,
                         f.oscillates ? f.high / std::log(2.0) : (p.r1 + p.pot) * p.c);
}

Spread PwmSpread(const PwmParts& p, const SpreadParts& kinds, const SpreadBands& bands,
                 std::span<const double> settings) {
  // The build's resistor and capacitor entries are factors, while its supply is a voltage that
  // replaces the nominal one. A 50 kOhm track with a factor of 1.1 becomes 55 kOhm, and the
  // setting stays a share of it. The model keeps its own copy of the parts.
  const SpreadModel model = [p](const SpreadBuild& b, double setting) {
    PwmParts built = p;
    built.r1 *= b.r1;
    built.r2 *= b.r2;
    built.pot *= b.r3;
    built.c *= b.c;
    built.supply = b.supply;
    const AstableFigures f = DeliveredPwm(built, setting);
    return SpreadValue{f.oscillates, f.frequency, f.duty};
  };
  SpreadPartNames names{"R1", "R2", "R3", "C1"};
  names.r3Type = "cermet potentiometer";
  return CircuitSpread(model, names, TimerMode::Oscillating, p.timer, kinds, bands, settings, std::nullopt);
}

}  // namespace trilloben
