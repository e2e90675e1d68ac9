#include "sim/model.h"

#include <algorithm>
#include <cstdio>

namespace trilloben {

namespace {

constexpr double kLongestStepShare = 4e-4;

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

}  // namespace

std::string TimerSubcircuitName(TimerFamily family) { return std::string(Timer(family).name); }

double TimerStageTime(double response, double longestStep) {
  return std::max(response, longestStep * kLongestStepShare) / kStagesToResponse;
}

// Pin 7's current while the switch is on: nothing up to its saturation
// voltage, then through its on-resistance; the knee rounded over 2 mV so
// that the solver sees no corner.
std::string DischargeCurrent(const TimerData& t) {
  if (t.dischargeSaturation <= 0) return "V(dis,gnd)/" + Number(t.dischargeOn);
  const std::string over = "(V(dis,gnd) - " + Number(t.dischargeSaturation) + ")";
  return "(max(" + over + ", 0) + 0.002*ln(1 + exp(-abs(" + over + ")/0.002)))/" +
         Number(t.dischargeOn);
}

std::string TimerSubcircuit(const TimerData& timer, const ModelFigures& f, double longestStep) {
  // The comparators are smooth (tanh) so the solver can follow them. The
  // latch holds through a hard step and the output and the discharge switch
  // follow a hard-stepped copy of it: with anything smoother, the discharge
  // switch and the threshold comparator settle into a linear regulator that
  // parks the capacitor just under two thirds of the supply instead of
  // switching. The RC stages keep every step out of the node equations (the
  // solver only sees slopes change) and give the latch its response time:
  // the set and reset stages, then the latch stage, each of tdelay, and the
  // output copy of a tenth of it lag a crossing by about 2 tdelay in all.
  // Netlists integrate with Gear's method: the trapezoidal rule rings on
  // such fast stages when it takes long steps.
  const std::string name = TimerSubcircuitName(timer.family);
  return ".subckt " + name + " gnd trig out reset ctrl thres dis vcc params: tdelay=" +
         Number(TimerStageTime(f.response, longestStep)) + "\n" +
         "* pins 2 and 6: " + Number(f.pinCapacitance) + " F each to ground; pin 6 takes " +
         Number(f.thresholdCurrent) + " A, pin 2 gives " + Number(f.triggerCurrent) +
         " A while under the trigger level\n"
         "Cpin2 trig gnd " + Number(f.pinCapacitance) + "\n"
         "Cpin6 thres gnd " + Number(f.pinCapacitance) + "\n"
         "Ipin6 thres gnd " + Number(f.thresholdCurrent) + "\n"
         "Bpin2 gnd trig I = " + Number(f.triggerCurrent) + "*V(setd,gnd)\n" +
         R"(* internal divider: pin 5 at two thirds of the supply, `low` at one third
Rdiv1 vcc ctrl 5k
Rdiv2 ctrl low 5k
Rdiv3 low gnd 5k
* trigger comparator sets, threshold comparator resets, pin 4 clears
Bset setd gnd V = 0.5*(1 + tanh((V(low,gnd) - V(trig,gnd))/0.002))
Brst rstd gnd V = 0.5*(1 + tanh((V(thres,gnd) - V(ctrl,gnd))/0.002))
* the comparators answer in about tdelay, so nanosecond spikes pass them by
Rset setd set 1k
Cset set gnd {tdelay/1000} IC=0
Rrst rstd rst 1k
Crst rst gnd {tdelay/1000} IC=0
Bclr clr gnd V = 0.5*(1 + tanh((0.7 - V(reset,gnd))/0.05))
* latch: next = not clear and (set or (not reset and held))
Blatch qd gnd V = (1 - V(clr,gnd))*(V(set,gnd) + (1 - V(set,gnd))*(1 - V(rst,gnd))*u(V(q,gnd) - 0.5))
Rq qd q 1k
Cq q gnd {tdelay/1000} IC=0
Bqs qsd gnd V = u(V(q,gnd) - 0.5)
Rqs qsd qs 1k
Cqs qs gnd {tdelay/10000} IC=0
* the output and pin 7 follow that copy held to 0 ... 1: Gear's method may
* carry it a little past 1 in one long step, and pin 7 would then be a
* negative resistance that throws C1's charge about
Bon on gnd V = min(max(V(qs,gnd), 0), 1)
)" + "* output stage: high is " + Number(timer.outputHighDrop) +
         " V under the supply, low " + Number(timer.outputLow) + " V, 10 ohms out\n"
         "Bout outi gnd V = V(on,gnd)*max(V(vcc,gnd) - " + Number(timer.outputHighDrop) +
         ", 0) + (1 - V(on,gnd))*" + Number(timer.outputLow) + "\n"
         "Rout outi out 10\n"
         "* discharge switch: " + Number(timer.dischargeSaturation) + " V and " +
         Number(timer.dischargeOn) + " ohms to ground while the output is low\n"
         "Bdis dis gnd I = (1 - V(on,gnd))*" + DischargeCurrent(timer) + "\n" +
         ".ends " + name + "\n";
}

std::string DiodeModel(const DiodeData& d, const ModelFigures& f) {
  if (d.kind == DiodeKind::None) return "";
  return ".model " + std::string(d.model) + " D(IS=" + Number(ShiftedSaturation(d, f.dropShift)) +
         " N=" + Number(d.emission) + " RS=" + Number(d.seriesResistance) + " TT=" +
         Number(d.transitTime * f.transitScale) + " CJO=" + Number(d.junctionCapacitance) + " VJ=" +
         Number(d.junctionPotential) + " M=" + Number(d.gradingExponent) +
         (d.recombinationCurrent > 0 ? " ISR=" + Number(ShiftedRecombination(d, f.dropShift)) +
                                           " NR=" + Number(d.recombinationEmission)
                                     : std::string()) +
         " " +
         std::string(d.spiceRest) + ")\n";
}

}  // namespace trilloben
