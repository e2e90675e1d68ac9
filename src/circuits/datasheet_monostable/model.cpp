// How the datasheet monostable times.
//
// At rest the output is low and pin 7's switch (its saturation Vsat and its
// on-resistance Rd) holds C, fed by R from the rail, at
// V0 = (Vs / R - Ith + Vsat / Rd) (R || Rd), a few millivolts over Vsat. When pin 2
// falls under Vtr = Vs / 3 the output rises and the switch opens, both a
// response time td after the crossing; C then charges through R towards
// Vs - Ith R (pin 6 draws the threshold current Ith) until it reaches
// Vth = 2 Vs / 3, and the output falls td after that:
//   T = R C ln((Vs - Ith R - V0) / (Vs - Ith R - Vth)) + td,
// which is R C ln 3 = 1.0986 R C, the datasheet's 1.1 R C, when Ith, Rd and
// td are nothing. The figures are the parts' (the family's typical ones unless they carry others), as the
// netlist's: Ith, the response time, and pin 6's capacitance Cp and pin 7's
// picofarad (the netlist's, circuits/tool/spice.cpp) on C's node, so the
// capacitor that times is C + Cp + 1 pF. Pin 2 must be back above Vtr by the time C reaches Vth,
// or the trigger holds the output high: a button held longer stretches the
// pulse to the press.
//
// The pulse trigger: R2 holds pin 2 at the rail and C2 couples the Trigger
// terminal to it. A falling edge of the terminal from Vs to 0 takes pin 2
// down with it; pin 2 then climbs back through R2 as Vs (1 - e^(-t / R2 C2))
// and stays under Vtr for R2 C2 ln(3 / 2), however long the input stays
// low. The rising edge at the input's end kicks pin 2 above the rail for a
// moment, which the pin's input protection takes.
#include "circuits/datasheet_monostable/datasheet_monostable.h"

#include <algorithm>
#include <cmath>

#include "circuits/tool/timing.h"

namespace trilloben {

namespace {
constexpr double kPin7Farads = 1e-12;
}  // namespace

MonostableFigures DeliveredDatasheetMonostable(const DatasheetMonostableParts& p) {
  MonostableFigures f;
  if (!(p.r > 0 && p.c > 0 && p.supply > 0)) return f;
  const TimerData& timer = Timer(p.timer);
  const ModelFigures figures = p.figures.value_or(TypicalFigures(p.timer));
  const double vs = p.supply, ith = figures.thresholdCurrent, rd = timer.dischargeOn;
  const double v0 = (vs / p.r - ith + timer.dischargeSaturation / rd) * (p.r * rd / (p.r + rd));
  const double c = TimingFarads(p.c, 1, figures) + kPin7Farads;
  const double towards = vs - ith * p.r, vth = vs * kThresholdShare;
  if (!(towards > vth && v0 < vth)) return f;
  f.normal = true;
  f.pulse = p.r * c * std::log((towards - v0) / (towards - vth)) + figures.response;
  if (p.trigger == MonostableTrigger::Pulse)
    f.triggerLow = p.pullUp * p.coupling * std::log(1 / (1 - kTriggerShare));
  return f;
}

double PressedDatasheetMonostable(const DatasheetMonostableParts& p, double press) {
  const MonostableFigures f = DeliveredDatasheetMonostable(p);
  if (!f.normal) return 0;
  const double low = p.trigger == MonostableTrigger::Pulse ? std::min(press, f.triggerLow) : press;
  return std::max(f.pulse, low);
}

}  // namespace trilloben
