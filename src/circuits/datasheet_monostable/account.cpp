// The datasheet monostable's warnings, spread and recovery.
#include <cmath>

#include "circuits/datasheet_monostable/datasheet_monostable.h"
#include "circuits/monostable/recovery.h"
#include "circuits/tool/account.h"

namespace trilloben {

namespace {
// The datasheets allow an input no more than a few tenths of a volt past the rail.
constexpr double kAboveRail = 0.3;  // V
}  // namespace

double TriggerKickVolts(const DatasheetMonostableParts& p, double low) {
  if (p.trigger != MonostableTrigger::Pulse || !(p.pullUp * p.coupling > 0)) return p.supply;
  return p.supply * (2 - std::exp(-low / (p.pullUp * p.coupling)));
}

Timed TimedOf(const MonostableFigures& f) { return {f.normal, f.pulse, 0}; }

std::vector<Warning> DatasheetMonostableWarnings(const DatasheetMonostableParts& p, double asked) {
  std::vector<Warning> out;
  const TimerData& timer = Timer(p.timer);
  CheckSupply(out, timer, p.supply);
  const MonostableFigures f = DeliveredDatasheetMonostable(p);
  CheckTimed(out, TimedOf(f), p.timer, false,
             "C1 rests at or above two-thirds of the supply, or cannot reach it through R1: no pulse "
             "comes out.");
  CheckSmallResistors(out, {{"R1", p.r}});
  CheckLargeTiming(out, timer, p.supply, p.r, "R1");
  CheckCapacitor(out, "C1", p.c);
  if (!f.normal) return out;
  CheckParasiticMoveOf(out, p, DeliveredDatasheetMonostable, f.pulse, asked);
  if (p.trigger == MonostableTrigger::Pulse && f.triggerLow > f.pulse)
    out.push_back({WarningCode::HeldTrigger,
                   "R2 and C2 hold pin 2 low for up to " + FigureText(f.triggerLow, "s") + ", longer than the " +
                       FigureText(f.pulse, "s") + " pulse: a long input pulse stretches the output."});
  const double kick = TriggerKickVolts(p, kUsualPress);
  if (kick > p.supply + kAboveRail)
    out.push_back({WarningCode::TriggerAboveSupply,
                   "The end of an input pulse of " + FigureText(kUsualPress, "s") + " kicks pin 2 through C2 to " +
                       FigureText(kick, "V") + ", above the " + FigureText(p.supply, "V") +
                       " supply; a diode from pin 2 to the supply keeps it within the timer's ratings."});
  AddLeakageWarnings(out, p, DatasheetMonostableRows(p), "C1", p.timer, p.supply, DatasheetMonostableLeakage);
  return out;
}

// After a pulse pin 7 empties C1 towards V0 = Vs Rd / (R1 + Rd) with the
// time constant (R1 || Rd) C1, from the threshold 2 Vs / 3; the next pulse,
// R1 C1 ln((Vs - Vc) / (Vs / 3)), is whole within 1 % once Vc is that close
// to V0. It is the drawn monostable's relation with no R3 between pin 7 and
// the capacitor. The trigger network is R2 C2 as that circuit's R2 C1: the
// input pulse's end kicks pin 2 above the rail by Vs (1 - e^(-w / R2 C2)),
// taken unclamped, so the time is the longest; the button couples nothing.
Recovery DatasheetMonostableRecovery(const DatasheetMonostableParts& p, double low) {
  MonostableParts drawn;
  drawn.r1 = p.r;
  drawn.r3 = 0;
  drawn.c2 = p.c;
  drawn.supply = p.supply;
  drawn.r2 = p.pullUp;
  drawn.c1 = p.trigger == MonostableTrigger::Pulse ? p.coupling : 0;
  drawn.timer = p.timer;
  drawn.figures = p.figures;
  return MonostableRecovery(drawn, 0, low);
}

Leakage DatasheetMonostableLeakage(const DatasheetMonostableParts& p, CapacitorKind kind, double ratedVolts) {
  const MonostableFigures f = DeliveredDatasheetMonostable(p);
  return ChargingLeakage(kind, p.c, ratedVolts, p.timer, p.supply, p.r, f.normal ? f.pulse / std::log(3.0) : p.r * p.c);
}

Spread DatasheetMonostableSpread(const DatasheetMonostableParts& p, const SpreadParts& kinds,
                                 const SpreadBands& bands) {
  return ToolSpreadOf(
      p, DeliveredDatasheetMonostable,
      {{&DatasheetMonostableParts::r, &SpreadBuild::r1}, {&DatasheetMonostableParts::c, &SpreadBuild::c}},
      {"R1", "", "", "C1"}, kinds, bands);
}

}  // namespace trilloben
