#include "circuits/drawn/delivered.h"

namespace trilloben {

std::string TimingCauseText(TimingCause cause, DiodeKind diode) {
  const std::string name(Diode(diode).name);
  switch (cause) {
    case TimingCause::Clean: return "it times cleanly.";
    case TimingCause::PotTooLarge:
      return "R3 is so large against R2 that pins 2 and 6 jump past both trip points at each "
             "switching, so the timer runs on its own delays; turn R3 down or choose a larger R2.";
    case TimingCause::NoDischarge:
      return "pin 7 cannot pull pins 2 and 6 down to the trigger level against R1; choose a "
             "larger R1.";
    case TimingCause::DiodeRecovery:
      return "the " + name + "'s slow recovery drags pins 2 and 6 down each time pin 7 falls, so "
             "the output spikes or keeps switching; a fast diode such as the 1N4148 does not.";
    case TimingCause::DiodeCapacitance:
      return "the " + name + "'s own capacitance carries each fall of pin 7 across to pins 2 and "
             "6, and R3 and R2 are too large to pull them back before the timer answers; turn R3 "
             "down or use a diode of less capacitance such as the 1N4148.";
    case TimingCause::InputCurrent:
      return "the timing resistors carry less current than pin 6 takes, so the threshold is "
             "never reached; choose smaller resistors or a CMOS timer.";
    case TimingCause::NoPulse:
      return "pins 6 and 7 start at or above the threshold, so the output only flickers; turn R3 "
             "down.";
  }
  return "";
}

}  // namespace trilloben
