// The CMOS astable's warnings and spread.
#include <cmath>

#include "circuits/cmos_astable/cmos_astable.h"
#include "circuits/tool/account.h"

namespace trilloben {

std::vector<Warning> CmosAstableWarnings(const CmosAstableParts& p, double asked) {
  std::vector<Warning> out;
  const TimerData& timer = Timer(p.timer);
  CheckSupply(out, timer, p.supply);
  if (!timer.cmos)
    out.push_back({WarningCode::SensitiveTiming,
                   "The " + std::string(timer.name) + "'s output stops well under the supply, so C1 charges "
                       "towards less than it discharges from: the duty is far from 50 % and moves with the "
                       "supply and the load. The circuit is a CMOS timer's."});
  const AstableFigures f = DeliveredCmosAstable(p);
  // From here the checks use the modelled cycle; a circuit that does not oscillate still gets the
  // resistor and capacitor checks below it.
  CheckTimed(out, TimedOf(f), p.timer, true,
             "C1 cannot swing between a third and two-thirds of the supply through R1 from the output, "
             "so the circuit does not oscillate.");
  // The limit moves with the supply despite the code's name: 6 kΩ at 9 V, about 3.3 kΩ at 5 V. The
  // design's search takes the same function as its lower bound for R1.
  if (p.r < CmosAstableLeastOhms(p.supply))
    out.push_back({WarningCode::ResistorBelow1k,
                   "R1 is below " + PartValueText(CmosAstableLeastOhms(p.supply), "ohm") +
                       ": the output then sources more than a milliampere into it, its high level sags and the "
                       "duty moves off 50 %."});
  CheckLargeTiming(out, timer, p.supply, p.r, "R1");
  CheckCapacitor(out, "C1", p.c);
  // Without oscillation there is no frequency to compare with, so the checks that need one are
  // left out.
  if (!f.oscillates) return out;
  CheckParasiticMoveOf(out, p, DeliveredCmosAstable, f.frequency, asked);
  AddLeakageWarnings(out, p, CmosAstableRows(p), "C1", p.timer, p.supply, CmosAstableLeakage);
  return out;
}

// The output charges C1 through R1.
Leakage CmosAstableLeakage(const CmosAstableParts& p, CapacitorKind kind, double ratedVolts) {
  const AstableFigures f = DeliveredCmosAstable(p);
  // An ideal half cycle lasts R C ln 2, so the high time over ln 2 is the time constant the charge
  // really shows. A high half of 506 µs gives 730 µs, against 694 µs for 102 kΩ times 6.8 nF.
  // Parts that do not oscillate have no high time and use the plain product.
  return ChargingLeakage(kind, p.c, ratedVolts, p.timer, p.supply, p.r,
                         f.oscillates ? f.high / std::log(2.0) : p.r * p.c);
}

// Each pair ties a member of the parts to the field of a build that replaces it. C2 has no pair,
// as the model does not read it.
Spread CmosAstableSpread(const CmosAstableParts& p, const SpreadParts& kinds, const SpreadBands& bands) {
  return ToolSpreadOf(p, DeliveredCmosAstable,
                      {{&CmosAstableParts::r, &SpreadBuild::r1}, {&CmosAstableParts::c, &SpreadBuild::c}},
                      {"R1", "", "", "C1"}, kinds, bands);
}

}  // namespace trilloben
