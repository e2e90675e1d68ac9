// The datasheet astable's warnings and spread.
#include <cmath>

#include "circuits/datasheet_astable/datasheet_astable.h"
#include "circuits/tool/account.h"

namespace trilloben {

// The warnings come in two groups: those that need only the part values, then those that need a
// working oscillation. Each check appends to the same list, so the order of the calls is the order
// of the warnings.
std::vector<Warning> DatasheetAstableWarnings(const DatasheetAstableParts& p, double asked) {
  std::vector<Warning> out;
  const TimerData& timer = Timer(p.timer);
  CheckSupply(out, timer, p.supply);
  const AstableFigures f = DeliveredDatasheetAstable(p);
  CheckTimed(out, TimedOf(f), p.timer, true,
             "C1 cannot swing between a third and two-thirds of the supply through R1 and R2, so the "
             "circuit does not oscillate.");
  CheckSmallResistors(out, {{"R1", p.ra}, {"R2", p.rb}});
  // The limit applies to the sum because pin 6's current flows through both resistors while C1
  // charges without D1.
  CheckLargeTiming(out, timer, p.supply, p.ra + p.rb, "R1 + R2");
  CheckCapacitor(out, "C1", p.c);
  // What follows divides by the frequency or compares against it, so a circuit that does not run
  // stops here.
  if (!f.oscillates) return out;
  CheckParasiticMoveOf(out, p, DeliveredDatasheetAstable, f.frequency, asked);
  const DiodeData& diode = Diode(p.diode);
  if (DiodeTooSlow(p.diode, 1 / f.frequency))
    out.push_back({WarningCode::SlowDiode,
                   "The " + std::string(diode.name) + " across R2 recovers slowly (about " +
                       FigureText(RecoveryFigure(diode.kind), "s") +
                       "): the charge it stored while C1 charged comes out of C1 as pin 7 falls and cuts the "
                       "low time short; a fast diode such as the 1N4148 does not."});
  AddLeakageWarnings(out, p, DatasheetAstableRows(p), "C1", p.timer, p.supply, DatasheetAstableLeakage);
  return out;
}

// The charge runs through RA and RB, or through RA alone past D1.
Leakage DatasheetAstableLeakage(const DatasheetAstableParts& p, CapacitorKind kind, double ratedVolts) {
  // With D1 conducting, RB hardly carries the charge, so RA alone counts as the charging
  // resistance.
  const double charging = p.diode == DiodeKind::None ? p.ra + p.rb : p.ra;
  const AstableFigures f = DeliveredDatasheetAstable(p);
  // A charge from a third to two-thirds of the supply lasts RC ln 2, so dividing the modelled high
  // time by ln 2 gives the effective time constant: 693 µs becomes about 1 ms. Without oscillation
  // the plain product R C takes its place.
  return ChargingLeakage(kind, p.c, ratedVolts, p.timer, p.supply, charging,
                         f.oscillates ? f.high / std::log(2.0) : charging * p.c);
}

// The model is handed over as a function to be evaluated on varied parts; each pair ties a field
// of the parts to its slot in the build. The names follow the slots, with the third left empty
// because the circuit has just two timing resistors.
Spread DatasheetAstableSpread(const DatasheetAstableParts& p, const SpreadParts& kinds, const SpreadBands& bands) {
  return ToolSpreadOf(p, DeliveredDatasheetAstable,
                      {{&DatasheetAstableParts::ra, &SpreadBuild::r1},
                       {&DatasheetAstableParts::rb, &SpreadBuild::r2},
                       {&DatasheetAstableParts::c, &SpreadBuild::c}},
                      {"R1", "R2", "", "C1"}, kinds, bands);
}

}  // namespace trilloben
