// How the drawn astable times, derived from the parts.
//
// Both circuits: the timer's comparators trip at Vth = 2/3 Vs (pin 6,
// threshold) and Vtr = 1/3 Vs (pin 2, trigger); the pins draw no current;
// pin 7 is open while the output is high and a resistance Rd to ground
// while it is low; each switching lags its comparator crossing by the
// timer's response time td, during which the capacitor runs on.
//
// Astable. Nodes: A (pin 7) between R1 and R2, B (pins 2 and 6) between R2
// and r = x R3, C on C1.
//
// Charging (output high, pin 7 open). One current i flows down the chain:
// VA = Vs - i R1, VB = VA - v, Vc = VB - i r, where v is the voltage across
// R2 and the diode in parallel: with the diode's junction voltage n Vt u
// (u a free parameter), its current is j = Is (e^u - 1), v = n Vt u + j Rs
// and i = j + v / R2. Every quantity is explicit in u, and u falls as C1
// charges. With C dVc/dt = i and Vc = Vs - i (R1 + r) - v:
//   t = C ∫ dVc / i = C [ (R1 + r) ln(i_start / i_end) + ∫ (dv/du) / i du ],
// the second integral over u from u_end to u_start (Gauss-Legendre; the
// integrand is smooth and the range short). The charge ends where VB
// reaches Vth, i R1 + v = Vs / 3, and starts where Vc is what the discharge
// left, i (R1 + r) + v = Vs - Vc_low; both grow convexly with u and are
// solved by Newton's steps from above. Without a diode v = i R2 and the whole is
// t = C (R1 + R2 + r) ln(i_start / i_end).
//
// Discharging (output low). The diode is reversed (VA < VB). Node A is
// then fed by R1 from the rail and held by Rd: a source V0 = Vs Rd / (R1 + Rd)
// behind R0 = R1 Rd / (R1 + Rd). C1 discharges towards V0 through
// Rt = r + R2 + R0, and VB = V0 + (Vc - V0) (R2 + R0) / Rt; the trigger trips at
//   Vc_low = V0 + (Vtr - V0) Rt / (R2 + R0),  t = Rt C ln((Vc_high - V0) / (Vc_low - V0)).
//
// Pin 6 takes its input current throughout; pin 2 gives its own only
// while it is near or under the trigger level, and half of it at the trip
// point, where its comparator's input pair is balanced: the discharge ends
// with Vc lower by r times that half.
//
// Pins 2 and 6 sit above r, so they see Vc plus the drop across r: the
// charge ends with Vc below Vth and the discharge with Vc above Vtr, and a
// larger r shortens both. The response time adds td to each half and moves
// each start by the current at the end of the other half times td / C.
// The circuit oscillates normally only when the charge starts below its end
// (Vc_low < Vc_high) and the discharge can reach the trigger (Vtr > V0).
//
// The diode's recovery. While C1 charges, the diode carries IF and holds a
// charge q of about IF TT (StoredCharge works it out as the current falls
// through the charge). When pin 7 switches low the charge is swept out
// backwards, and C1 pays for it: the discharge starts from Vc_high - q / C.
// C1 drives that reverse current, IR = (Vc_high - V0) / (r + Rd + Rs),
// back through the diode, and the diode goes on
// conducting for its storage time TT ln(1 + IF / IR), dragging pins 2 and 6
// down to pin 7 meanwhile. A 1N4148 (TT 11.5 ns) never lasts long enough
// for the timer to notice; a 1N4001 (TT 5.7 us) does once r is large
// enough to keep IR small: the trigger fires again, the output spikes, and
// at worst the timer keeps switching instead of discharging C1. The
// diode's junction capacitance does the same on its own when R3 and R2 are
// large: it carries pin 7's fall across to pins 2 and 6, which recover only
// through them, in (r || R2) Cj.
#include "circuits/astable/delivered.h"

#include <algorithm>
#include <cmath>

namespace trilloben {

namespace {

// The trip points, as the relations name them.
constexpr double kThreshold = kDrawnThreshold;  // of the supply
constexpr double kTrigger = kDrawnTrigger;

// The voltage across R2 in parallel with the diode, as functions of the
// junction parameter u.
struct Branch {
  double r2;
  double is, nvt, rs;
  // the junction's recombination current, ISR (e^(k u) - 1) with k = N / NR
  double isr = 0, k = 0.5;
  // Everything at one u, each exponential taken once.
  struct At {
    double diode, diodeSlope, volts, voltsSlope, amps, ampsSlope;
  };
  At Eval(double u) const {
    const double grown = std::expm1(u);
    const double recombined = isr > 0 ? std::expm1(k * u) : 0;
    At a{};
    a.diode = is * grown + isr * recombined;
    a.diodeSlope = is * (grown + 1) + isr * k * (recombined + 1);
    a.volts = nvt * u + a.diode * rs;
    a.voltsSlope = nvt + a.diodeSlope * rs;
    a.amps = a.diode + a.volts / r2;
    a.ampsSlope = a.diodeSlope + a.voltsSlope / r2;
    return a;
  }
  double Diode(double u) const { return Eval(u).diode; }
  double Volts(double u) const { return Eval(u).volts; }
  double Amps(double u) const { return Eval(u).amps; }
};

// The u where i(u) * rSeries + v(u) = target; both terms grow with u, and
// convexly, so Newton's steps from above come down onto it without
// overshooting. Two starts lie above it: the diode carrying the whole
// current through rSeries alone, and R2 carrying it all with the diode's
// drop nvt u (f then counts the diode's current twice over). The lower of
// them, or one step from a `near` guess (a tangent of a convex f meets zero
// past the root), saves most of the steps.
double SolveBranch(const Branch& b, double rSeries, double target, double near = -1) {
  const auto step = [&](double u) {
    const Branch::At a = b.Eval(u);
    return u - (a.amps * rSeries + a.volts - target) / (a.ampsSlope * rSeries + a.voltsSlope);
  };
  double u = std::min(std::log1p(target / (rSeries * b.is)),
                      target / (b.nvt * (1 + rSeries / b.r2)));
  if (near >= 0) u = std::min(u, step(near));
  for (int i = 0; i < 60; ++i) {
    const double next = step(u);
    if (!(next < u) || u - next <= 1e-10 * u) return std::max(next, 0.0);
    u = next;
  }
  return u;
}

// Eight-point Gauss-Legendre on [a, b].
template <typename F>
double Integrate(F f, double a, double b) {
  static constexpr double kNodes[] = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267,
                                      0.9602898564975363};
  static constexpr double kWeights[] = {0.3626837833783620, 0.3137066458778873,
                                        0.2223810344533745, 0.1012285362903763};
  const double mid = (a + b) / 2, half = (b - a) / 2;
  double sum = 0;
  for (int i = 0; i < 4; ++i)
    sum += kWeights[i] * (f(mid + half * kNodes[i]) + f(mid - half * kNodes[i]));
  return sum * half;
}

// Pins 2 and 6 carry their capacitance cp behind r, away from C1. To first
// order in cp / C1 that node follows its place on the one-node relations
// with a lag of its own time constant, (Rdrive || r) cp, Rdrive being what
// drives it from the far side (R1 and the diode's branch while charging,
// R2 and pin 7 while discharging): each trip comes that much later; C1
// charges as if by C1 + cp w^2, w = Rdrive / (Rdrive + r) the share of a
// change at C1 that pins 2 and 6 see; and when a half begins, the pins'
// jump to their new place draws cp times it from C1 through r, in the
// share w. Behind a small r the pins simply sit on C1 (w = 1, no lag).
struct PinsBehind {
  double cp;  // both pins together
  double r;
  double Share(double drive) const { return drive / (drive + r); }
  double Lag(double drive) const { return cp * drive * r / (drive + r); }
};

// Where a charging half starts, and the pins: the current into C1 at `vc`
// and the resistance the chain drives pins 2 and 6 through.
struct ChargeStart {
  double amps;   // into C1
  double drive;  // ohms
  double u = 0;  // the diode's junction parameter there
};
ChargeStart ChargeStartAt(const AstableParts& p, double r, double ith, const Branch* b,
                          double vc) {
  if (b == nullptr) {
    const double chain = p.r1 + p.r2;
    return {(p.supply - ith * chain - vc) / (chain + r), chain};
  }
  const double u = SolveBranch(*b, p.r1 + r, p.supply - vc + ith * r);
  const Branch::At a = b->Eval(u);
  return {a.amps - ith, p.r1 + a.voltsSlope / a.ampsSlope, u};
}

// C1 at the start of a charge from `vc`, pins 2 and 6 having been at
// `pins` when pin 7 let go; `u` the diode's junction parameter near there.
double ChargeFrom(const AstableParts& p, const PinsBehind& at, double ith, const Branch* b,
                  double vc, double pins, double& u) {
  const ChargeStart s = ChargeStartAt(p, at.r, ith, b, vc);
  u = s.u;
  return vc + at.cp * at.Share(s.drive) * (pins - (vc + s.amps * at.r)) / p.c1;
}

// The charging half with the diode: from C1 at `vcStart` until pins 2 and 6
// reach the threshold. Gives the time and the current into C1 at its end;
// false when it starts at or above its end. `ith` is what pin 6 takes from
// the chain. `uEnd` is where pins 2 and 6 reach the threshold
// (ThresholdJunction); `drive` gives what drives them there.
bool ChargeWithDiode(const AstableParts& p, const PinsBehind& at, double ith, const Branch& b,
                     double uEnd, const Branch::At& atEnd, double vcStart, double near,
                     double& time, double& endCurrent, double& diodeStart, double& diodeEnd,
                     double& drive) {
  const double vs = p.supply, r = at.r;
  const double uStart = SolveBranch(b, p.r1 + r, vs - vcStart + ith * r, near);
  if (!(uStart > uEnd)) return false;
  const Branch::At atStart = b.Eval(uStart);
  const double iStart = atStart.amps - ith, iEnd = atEnd.amps - ith;
  if (!(iEnd > 0)) return false;
  diodeStart = atStart.diode;
  diodeEnd = atEnd.diode;
  drive = p.r1 + atEnd.voltsSlope / atEnd.ampsSlope;
  // The junction's part of C1's swing, and the pins' own charge (none
  // without them: the same integral as ever).
  const double rest = Integrate(
      [&](double u) {
        const Branch::At a = b.Eval(u);
        double c = p.c1 * a.voltsSlope;
        if (at.cp > 0) {
          const double w = at.Share(p.r1 + a.voltsSlope / a.ampsSlope);
          c += at.cp * w * w * (a.ampsSlope * (p.r1 + r) + a.voltsSlope);
        }
        return c / (a.amps - ith);
      },
      uEnd, uStart);
  time = p.c1 * (p.r1 + r) * std::log(iStart / iEnd) + rest;
  endCurrent = iEnd;
  return true;
}

// Without the diode the chain charges C1 towards the supply less what pin
// 6's current drops across R1 and R2.
bool ChargeWithoutDiode(const AstableParts& p, const PinsBehind& at, double ith, double vcStart,
                        double& time, double& endCurrent, double& drive) {
  const double vs = p.supply, chain = p.r1 + p.r2, r = at.r;
  const double iEnd = vs * (1 - kThreshold) / chain - ith;
  const double iStart = (vs - ith * chain - vcStart) / (chain + r);
  if (!(iEnd > 0 && iStart > iEnd)) return false;
  const double w = at.Share(chain);
  time = (p.c1 + at.cp * w * w) * (chain + r) * std::log(iStart / iEnd);
  endCurrent = iEnd;
  drive = chain;
  return true;
}

// What the diode holds at the end of a charge of `time` seconds that began
// with it empty (the discharge before swept it out) and its current falling
// from `start` to `end`, taken as a straight line: with the charge-control
// relation dq/dt = i - q / TT,
//   q = TT [start E + (end - start)(1 - TT E / time)],  E = 1 - e^(-time / TT),
// which is end TT for a long charge and the mean current times `time` for
// a short one.
double StoredCharge(double tt, double time, double start, double end) {
  if (!(tt > 0 && time > 0)) return 0;
  const double e = -std::expm1(-time / tt);
  return tt * (start * e + (end - start) * (1 - tt * e / time));
}

// The junction parameter at which the charge brings pins 2 and 6 to the
// threshold: i R1 + v = Vs / 3.
double ThresholdJunction(const AstableParts& p, const Branch& b) {
  return SolveBranch(b, p.r1, p.supply * (1 - kThreshold));
}

// Where C1 stands when pins 2 and 6 reach the threshold.
double ChargeEndVolts(const AstableParts& p, double r, double ith, const Branch::At* end) {
  const double vs = p.supply;
  if (end == nullptr) {
    const double chain = p.r1 + p.r2;
    const double i = vs * (1 - kThreshold) / chain - ith;
    return vs - ith * chain - i * (chain + r);
  }
  return vs - end->amps * (p.r1 + r) - end->volts + ith * r;
}

// One astable at one setting of R3, worked through.
struct AstableWork {
  TimingCause cause = TimingCause::PotTooLarge;
  bool oscillates = false;
  double r = 0;            // R3's share in circuit
  double v0 = 0;           // what pin 7 holds node A at
  double vcHigh = 0;       // C1 where the charge reaches the threshold
  double highEndCurrent = 0;
  double diodeEnd = 0;
  double high = 0, low = 0;
  double firstHigh = 0;
};

Branch BranchOf(const AstableParts& p, const ModelFigures& f) {
  const DiodeData& diode = Diode(p.diode);
  return {p.r2, ShiftedSaturation(diode, f.dropShift), diode.emission * kThermalVoltage,
          diode.seriesResistance, ShiftedRecombination(diode, f.dropShift),
          diode.emission / diode.recombinationEmission};
}

// `first`: also the first charge, from an empty C1.
AstableWork WorkAstable(const AstableParts& p, double potSetting, bool first = false) {
  AstableWork w;
  const TimerData& timer = Timer(p.timer);
  const DiodeData& diode = Diode(p.diode);
  if (!(p.r1 > 0 && p.r2 > 0 && p.c1 > 0 && p.supply > 0 && p.r3 >= 0)) return w;
  const ModelFigures f = FiguresOf(p);
  const double vs = p.supply, td = f.response, ith = f.thresholdCurrent;
  const double c1 = p.c1;
  const double r = InCircuit(p.r3, potSetting);
  const PinsBehind pins{2 * f.pinCapacitance, r};
  const Branch branch = BranchOf(p, f);
  const Branch* b = diode.kind == DiodeKind::None ? nullptr : &branch;
  double diodeStart = 0, diodeEnd = 0;  // the diode's own current as the charge starts and ends
  double chargeDrive = 0;               // what drives pins 2 and 6 as the charge ends
  const double uEnd = b ? ThresholdJunction(p, *b) : 0;
  const Branch::At atEnd = b ? branch.Eval(uEnd) : Branch::At{};
  const auto charge = [&](double from, double near, double& time, double& endCurrent) {
    return b ? ChargeWithDiode(p, pins, ith, *b, uEnd, atEnd, from, near, time, endCurrent,
                               diodeStart, diodeEnd, chargeDrive)
             : ChargeWithoutDiode(p, pins, ith, from, time, endCurrent, chargeDrive);
  };

  // The first charge, from an empty C1, ends at the threshold whether or not
  // a normal oscillation follows.
  if (first) {
    double firstCharge = 0, unused = 0, near = 0;
    const double from = ChargeFrom(p, pins, ith, b, 0, 0, near);
    charge(from, near, firstCharge, unused);
    w.firstHigh = firstCharge + pins.Lag(chargeDrive) + td;
  }

  // Discharge: C1 towards V0 less what pin 6 takes through R2, through Rt.
  double v0 = 0, r0 = 0;
  DrawnDischargeSource(timer, p.r1, vs, v0, r0);
  const double rt = r + p.r2 + r0;
  const double vtr = vs * kTrigger, vth = vs * kThreshold;
  const double floor = v0 - (p.r2 + r0) * ith;  // where C1 would come to rest
  if (!(vtr > v0)) {
    w.cause = TimingCause::NoDischarge;
    return w;
  }
  if (b ? !(atEnd.amps > ith) : !(vs * (1 - kThreshold) / (p.r1 + p.r2) > ith)) {
    w.cause = TimingCause::InputCurrent;
    return w;
  }
  // At the trip the trigger comparator's input pair is balanced, so pin 2
  // gives half its current into pins 2 and 6: C1 must come down that much
  // further through r. (Above the level it gives none, so the discharge
  // itself runs on towards the same floor.)
  const double itrAtTrip = f.triggerCurrent / 2;
  const double vcLow = v0 + r * (ith - itrAtTrip) + (vtr - v0) * rt / (p.r2 + r0);
  const double vcHigh = ChargeEndVolts(p, r, ith, b ? &atEnd : nullptr);

  // Each half runs on for td past its trip point, and for the pins' lag
  // before it; the pins themselves run on for td alone. While pin 7 holds
  // node A the diode's capacitance is the pins' too; when it lets go, A
  // climbs until the diode conducts, and the charge that takes passes
  // through the diode's capacitance into pins 2 and 6 from the chain's side.
  const double cj = b ? DiodeCapacitance(diode, (vth - v0) / 2) : 0;
  const double drop = b ? atEnd.volts : 0;  // across the diode as the charge ends
  const PinsBehind held{pins.cp + cj, r};
  const double dischargeDrive = p.r2 + r0, dischargeShare = held.Share(dischargeDrive);
  const double lowEndCurrent = (vcLow - floor) / rt;
  // Once pin 2 passes the trigger level its current holds it there while
  // C1 comes down the r times half of it above: the pins' lag is spent
  // meanwhile, as far as that hold lasts.
  const double dischargeLag = std::max(
      held.Lag(dischargeDrive) - r * itrAtTrip * c1 / std::max(lowEndCurrent, 1e-300), 0.0);
  const double pinsSet = vtr - dischargeShare * lowEndCurrent * td / c1;
  const double throughDiode = b ? cj * (pinsSet - v0 + drop) : 0;
  double near = 0;
  const double chargeFrom =
      ChargeFrom(p, pins, ith, b, vcLow - lowEndCurrent * (td + dischargeLag) / c1,
                 pinsSet + (pins.cp > 0 ? throughDiode / pins.cp : 0), near);
  double charging = 0, highEndCurrent = 0;
  if (!charge(chargeFrom, near, charging, highEndCurrent)) return w;
  const double chargeLag = pins.Lag(chargeDrive);
  // The charge the diode stores is swept out of it backwards when pin 7
  // falls: C1 pays for it. Pin 7's fall itself reaches pins 2 and 6 through
  // the diode's capacitance.
  const double stored =
      StoredCharge(diode.transitTime * f.transitScale, charging, diodeStart, diodeEnd);
  const double released = vcHigh + (highEndCurrent * (td + chargeLag) - stored) / c1;
  const double pinsAtRelease = vth + pins.Share(chargeDrive) * highEndCurrent * td / c1;
  const double fall = b ? pinsAtRelease + drop - v0 : 0;
  const double pinsReleased = pinsAtRelease - (held.cp > 0 ? fall * cj / held.cp : 0);
  const double pinsDischarging = released - r * (released - floor) / rt;
  const double dischargeFrom =
      released + held.cp * dischargeShare * (pinsReleased - pinsDischarging) / c1;
  if (!(dischargeFrom > vcLow)) return w;
  const double discharge = (c1 + held.cp * dischargeShare * dischargeShare) * rt *
                           std::log((dischargeFrom - floor) / (vcLow - floor));
  w.cause = TimingCause::Clean;
  w.oscillates = true;
  w.r = r;
  w.v0 = v0;
  w.vcHigh = vcHigh;
  w.highEndCurrent = highEndCurrent;
  w.diodeEnd = diodeEnd;
  w.high = charging + chargeLag + td;
  w.low = discharge + dischargeLag + td;
  return w;
}

AstableDelivery DeliveryOf(const AstableWork& w) {
  if (!w.oscillates) return {};
  return {true, 1 / (w.high + w.low), w.high / (w.high + w.low), w.high, w.low};
}

double RecoveryOf(const AstableParts& p, const AstableWork& w) {
  const DiodeData& diode = Diode(p.diode);
  if (diode.kind == DiodeKind::None || !w.oscillates) return 0;
  const double reverse = (w.vcHigh - w.v0) /
                         (w.r + Timer(p.timer).dischargeOn + diode.seriesResistance);
  if (!(reverse > 0)) return 0;
  return diode.transitTime * FiguresOf(p).transitScale * std::log1p(w.diodeEnd / reverse);
}

// Pin 7's fall reaches pins 2 and 6 through the diode's capacitance, shared
// with the pins' own: they dip by that share of the fall, from the
// threshold, and climb back through R3 and R2 in (r || R2)(Cj + Cp). Past
// the trigger level for as long as that takes to come back above it.
double CouplingOf(const AstableParts& p, const AstableWork& w) {
  const DiodeData& diode = Diode(p.diode);
  if (diode.kind == DiodeKind::None || !w.oscillates) return 0;
  const ModelFigures f = FiguresOf(p);
  const double vth = p.supply * kThreshold, margin = p.supply * (kThreshold - kTrigger);
  const double fall = std::max(vth + DiodeDrop(diode, w.diodeEnd) - w.v0, 0.0);
  // The junction's mean capacitance over the swing from forward to reversed.
  const double cj = DiodeCapacitance(diode, (vth - w.v0) / 2);
  const double pins = 2 * f.pinCapacitance;
  const double dip = fall * cj / (cj + pins);
  if (!(dip > margin)) return 0;
  const double paths = w.r * p.r2 / (w.r + p.r2);
  return paths * (cj + pins) * std::log(dip / margin);
}

}  // namespace

ModelFigures FiguresOf(const AstableParts& p) { return p.figures.value_or(TypicalFigures(p.timer)); }

AstableDelivery DeliveredAstable(const AstableParts& p, double potSetting) {
  return DeliveryOf(WorkAstable(p, potSetting));
}

AstableDelivery DeliveredAstable(const AstableParts& p, double potSetting, double& recovery) {
  const AstableWork w = WorkAstable(p, potSetting);
  recovery = RecoveryOf(p, w);
  return DeliveryOf(w);
}

double DiodeRecoveryTime(const AstableParts& p, double potSetting) {
  return RecoveryOf(p, WorkAstable(p, potSetting));
}

bool DiodeRecoveryTrips(const AstableParts& p, double potSetting) {
  return DiodeRecoveryTime(p, potSetting) > 0.5 * FiguresOf(p).response;
}

double DiodeCouplingTime(const AstableParts& p, double potSetting) {
  return CouplingOf(p, WorkAstable(p, potSetting));
}

double DiodeKnockTime(const AstableParts& p, double potSetting) {
  return std::max(DiodeRecoveryTime(p, potSetting), DiodeCouplingTime(p, potSetting));
}

bool DiodeKnocksTimer(const AstableParts& p, double potSetting) {
  return DiodeKnockTime(p, potSetting) > 0.5 * FiguresOf(p).response;
}

double AstableFirstHigh(const AstableParts& p, double potSetting) {
  return WorkAstable(p, potSetting, true).firstHigh;
}

namespace {

TimingCause Knocked(double coupling, double recovery, double enough) {
  if (coupling > enough) return TimingCause::DiodeCapacitance;
  if (recovery > enough) return TimingCause::DiodeRecovery;
  return TimingCause::Clean;
}

}  // namespace

AstableJudgement JudgeAstable(const AstableParts& p, double potSetting) {
  const AstableWork w = WorkAstable(p, potSetting);
  AstableJudgement j;
  if (!w.oscillates) {
    j.timing = j.spikes = w.cause;
    return j;
  }
  j.delivery = DeliveryOf(w);
  const double coupling = CouplingOf(p, w);
  j.recovery = RecoveryOf(p, w);
  j.timing = Knocked(coupling, j.recovery, kLockingKnock);
  j.spikes = Knocked(coupling, j.recovery, 0.5 * FiguresOf(p).response);
  return j;
}

TimingCause AstableTiming(const AstableParts& p, double potSetting) {
  return JudgeAstable(p, potSetting).timing;
}

TimingCause AstableSpikes(const AstableParts& p, double potSetting) {
  return JudgeAstable(p, potSetting).spikes;
}

bool AstableCleanAcrossSpread(const AstableParts& p, double potSetting) {
  // the harshest corner first, where a slow diode fails soonest
  for (const ModelFigures& f : SpreadCorners(p.timer)) {
    AstableParts at = p;
    at.figures = f;
    if (AstableSpikes(at, potSetting) != TimingCause::Clean) return false;
  }
  return AstableSpikes(p, potSetting) == TimingCause::Clean;
}


}  // namespace trilloben
