// What the parts of the drawn monostable deliver: its pulse, and what its
// trigger network does with a press of a given length. Pure functions of
// the parts.
#pragma once

#include <optional>

#include "analysis/parts.h"
#include "circuits/drawn/delivered.h"

namespace trilloben {

// The monostable as drawn: R1 from the rail to pins 6 and 7, the
// potentiometer R3 (wiper on its lower end) from there to C2, C2 to ground;
// the pull-up R2 from the rail to pin 2 and C1 from the Trigger terminal to
// pin 2. The Trigger terminal rests at the supply; a press pulls it to ground.
struct MonostableParts {
  double r1 = 0;
  double r3 = 0;  // the potentiometer's whole track
  double c2 = 0;
  double supply = 9;
  double r2 = 0;     // trigger pull-up
  double c1 = 1e-6;  // trigger coupling, as drawn
  TimerFamily timer = TimerFamily::NE555;
  std::optional<ModelFigures> figures = std::nullopt;
};

struct MonostableDelivery {
  // False when pins 6 and 7 start at or above the threshold, so the output
  // only flickers for the timer's own delay; the pulse is then 0.
  bool normal = false;
  double pulse = 0;  // s, for a press shorter than the pulse
};

MonostableDelivery DeliveredMonostable(const MonostableParts& parts, double potSetting);

// Where pin 7 holds pins 6 and 7, and C2 with them, between pulses: R1 from
// the rail against the switch's saturation and on-resistance. A pulse
// starts from there.
double MonostableRest(const MonostableParts& parts);

// The longest the coupling network holds pin 2 under the trigger level,
// however long the press: R2 C1 ln(3/2).
double LongestTriggerLow(const MonostableParts& parts);

struct TriggerResponse {
  double pin2Low = 0;        // s pin 2 stays under the trigger level
  double pulse = 0;          // s the output is high; 0 when the timing is not normal
  bool stretched = false;    // the press, not the timing, ended the pulse
  double pin2OnRelease = 0;  // V pin 2 is kicked to when the press ends
};

// What a press of `pressWidth` seconds on the Trigger terminal gives.
TriggerResponse PressedTrigger(const MonostableParts& parts, double potSetting, double pressWidth);

// The figures an evaluation runs on: the parts' own, else the typical ones.
ModelFigures FiguresOf(const MonostableParts& parts);

// Clean, or NoPulse.
TimingCause MonostableTiming(const MonostableParts& parts, double potSetting);

}  // namespace trilloben
