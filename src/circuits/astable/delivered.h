// What the parts of the drawn astable deliver: its frequency and duty, and
// how its diode and the timer's parasitics disturb the switching. Pure
// functions of the parts, cheap enough to score thousands of candidates (no
// allocation, a few dozen logarithms a call).
#pragma once

#include <optional>

#include "analysis/parts.h"
#include "circuits/drawn/delivered.h"

namespace trilloben {

// The astable as drawn: R1 from the rail to pin 7, R2 from pin 7 to pins 2
// and 6, the potentiometer R3 (wiper on its lower end, so a setting x puts
// x R3 in circuit) from there to C1, C1 to ground; the diode across R2,
// anode on pin 7. Ohms, farads, volts.
struct AstableParts {
  double r1 = 0;
  double r2 = 0;
  double r3 = 0;  // the potentiometer's whole track
  double c1 = 0;
  double supply = 9;
  TimerFamily timer = TimerFamily::NE555;
  DiodeKind diode = DiodeKind::D1N4001;
  // The timer's and the diode's figures; none: the family's typical ones.
  std::optional<ModelFigures> figures = std::nullopt;
};

struct AstableDelivery {
  // False when the timing chain cannot swing pins 2 and 6 from one trip
  // point to the other (the timer then hangs or runs on its own delays);
  // the figures below are then 0.
  bool oscillates = false;
  double frequency = 0;  // Hz
  double duty = 0;       // fraction of the period the output is high, 0 to 1
  double high = 0;       // s the output is high (C1 charging)
  double low = 0;        // s the output is low (C1 discharging)
};

AstableDelivery DeliveredAstable(const AstableParts& parts, double potSetting);
// The same, and the diode's recovery (DiodeRecoveryTime) from the one
// working-through: all a fit's search asks of a candidate.
AstableDelivery DeliveredAstable(const AstableParts& parts, double potSetting, double& recovery);

// How long the diode goes on conducting backwards once pin 7 switches low:
// the storage time of the charge the forward current left in it,
// TT ln(1 + IF / IR), with IF its current as the charge ends and IR what C1
// drives back through R3 into pin 7. 0 without a diode or an oscillation.
double DiodeRecoveryTime(const AstableParts& parts, double potSetting);

// True when that lasts long enough for the timer to see it (half its
// response time): pins 2 and 6 are dragged down to pin 7 and the trigger
// fires again, so the output shows a spike after each fall, or keeps
// switching instead of letting C1 discharge.
bool DiodeRecoveryTrips(const AstableParts& parts, double potSetting);

// How long pins 2 and 6 stay dragged down when pin 7 switches low: the
// longer of the recovery above and the time their only paths, R3 and R2,
// take to recharge the diode's own capacitance, which carries pin 7's fall
// across to them. When it passes half the timer's response time the
// trigger fires again.
double DiodeKnockTime(const AstableParts& parts, double potSetting);
bool DiodeKnocksTimer(const AstableParts& parts, double potSetting);
// The capacitance's share alone: (r || R2) times the diode's capacitance.
// A fast diode does not help when this is what knocks the timer.
double DiodeCouplingTime(const AstableParts& parts, double potSetting);

// How long the output's first high lasts, C1 charging from empty, until pins
// 2 and 6 first reach the threshold (whether or not a normal oscillation
// follows); sizes simulations. 0 for parts that cannot work at all.
double AstableFirstHigh(const AstableParts& parts, double potSetting);

// The figures an evaluation runs on: the parts' own, else the typical ones.
ModelFigures FiguresOf(const AstableParts& parts);

// A knock of pins 2 and 6 longer than this keeps the timer switching
// instead of timing (the program's ngspice runs of fitted 1N4001 astables
// kept switching from 0.93 us on and ran within 3 % up to 0.64 us); a
// shorter one that still outlasts half the response gives a spike after
// each fall, which the slow-diode warning tells.
inline constexpr double kLockingKnock = 0.75e-6;  // s
// Locks up or times nothing: no figure can be told.
TimingCause AstableTiming(const AstableParts& parts, double potSetting);
// The stricter judgement: not even a spike.
TimingCause AstableSpikes(const AstableParts& parts, double potSetting);
// Clean at typical figures and at every corner of the spread.
bool AstableCleanAcrossSpread(const AstableParts& parts, double potSetting);

// All of the above for one setting, from one working-through of the
// circuit: what the checks that judge many figures at once are made of.
struct AstableJudgement {
  AstableDelivery delivery;
  TimingCause timing = TimingCause::PotTooLarge;  // as AstableTiming
  TimingCause spikes = TimingCause::PotTooLarge;  // as AstableSpikes
  double recovery = 0;                            // as DiodeRecoveryTime
};
AstableJudgement JudgeAstable(const AstableParts& parts, double potSetting);

}  // namespace trilloben
