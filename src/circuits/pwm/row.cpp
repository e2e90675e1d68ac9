// The PWM circuit's row of the circuits' table: R3's setting is the pot's.
#include "circuits/oscillator.h"
#include "circuits/pwm/pwm.h"
#include "circuits/tool/kind.h"

namespace trilloben {
namespace {

// AskOf looks the values up by these same flags, so a renamed flag must change in both places. The
// duties are in percent here and become shares there.
constexpr CircuitInput kInputs[] = {
    {"--frequency", "HZ", "output frequency with R3 halfway, 1 Hz to 100 kHz", nullptr, nullptr, Unit::Hertz, 1, "1 Hz",
     "100 kHz", 1e3},
    {"--least-duty", "PERCENT", "the duty with R3 at 0, 5 to 95 %", nullptr, nullptr, Unit::Percent, 5, "5 %", "95 %",
     10},
    {"--most-duty", "PERCENT", "the duty with R3 at 1, above the least, to 95 %", nullptr, nullptr, Unit::Percent, 5,
     "5 %", "95 %", 90},
};

constexpr ReferenceRole kRoles[] = {
    {"R1", PartRole::TimingResistor},  {"R2", PartRole::TimingResistor},   {"R3", PartRole::Potentiometer},
    {"C1", PartRole::TimingCapacitor}, {"C2", PartRole::ControlCapacitor}, {"D1", PartRole::SteeringDiode},
    {"D2", PartRole::SteeringDiode},   {"IC1", PartRole::Timer},
};

// The entry with no reference is the wiper's setting, which belongs to no part. D1 stands for both
// diodes, since PwmParts holds one kind for the pair.
constexpr ReferenceOption kAnalyseOptions[] = {
    {"R1", "--r1", "OHMS", "R1, from the supply to pin 7 and R3's wiper", Unit::Ohms},
    {"R2", "--r2", "OHMS", "R2, in the discharge path", Unit::Ohms},
    {"R3", "--r3", "OHMS", "the pot R3's whole track", Unit::Ohms},
    {"", "--pot", "SETTING", "R3's setting, 0 to 1 (default: 0, 0.5 and 1 reported)", Unit::None},
    {"C1", "--c", "FARADS", "C1, the timing capacitor", Unit::Farads},
    {"C2", "--c2", "FARADS", "C2 on pin 5 (default 10 nF)", Unit::Farads, ToolControlCapacitor},
    {"Vcc", "--supply", "VOLTS", "the supply (default 9 V)", Unit::Volts, ToolSupply},
    {"D1", "--diode", "DIODE", "D1 and D2, the steering diodes: 1N4148 or 1N4001"},
    {"IC1", "--timer", "TIMER", "the timer: NE555 (the default), TLC555 or ICM7555"},
};

// The values go in by position, in the order of PwmParts' fields: R3 comes before R2. Swapping the
// two would still compile, as both are doubles. A missing C2 becomes 10 nF and an unset diode the
// 1N4148.
PwmParts Of(const CircuitParts& c) {
  return {ValueOf(c, "R1"),
          ValueOf(c, "R3"),
          ValueOf(c, "R2"),
          ValueOf(c, "C1"),
          ValueOr(c, "C2", 10e-9),
          c.supply,
          c.timer,
          c.diode == DiodeKind::None ? DiodeKind::D1N4148 : c.diode,
          c.figures};
}

// Percent become shares, 5 to 0.05, because DesignPwms takes only duties strictly between 0 and 1,
// with the least below the most; otherwise it returns no design.
PwmAsk AskOf(const DesignAsk& ask) {
  auto a = ToolAskOf<PwmAsk>(ask);
  a.frequency = AskedOf(ask, "--frequency");
  a.leastDuty = AskedOf(ask, "--least-duty") / 100;
  a.mostDuty = AskedOf(ask, "--most-duty") / 100;
  return a;
}

// The functions are given by position too, and the object is constexpr because ToolKindOf takes it
// as a template argument. Its part names repeat those PwmSpread uses, so the two should change
// together.
constexpr ToolCircuit kCircuit{kPwmWords, "PWM circuit",
    {"R1", "R2", "R3", "C1", "cermet potentiometer"}, Of, AskOf, PwmRows, DesignPwm, DesignPwms, DeliveredPwm,
    PwmWarnings, PwmNetlist, PwmSimulated, PwmPlot, PwmSpread, PwmLeakage};

}  // namespace

// Starts from the row ToolKindOf builds out of kCircuit, then sets what is particular to this
// circuit. The tables above have static storage, so they outlive the returned row.
CircuitKind PwmKind() {
  CircuitKind k = ToolKindOf<kCircuit>();
  k.menuLabel = "PWM dimmer.";
  k.inputs = kInputs;
  k.roles = kRoles;
  k.analyseOptions = kAnalyseOptions;
  k.figure = kOscillatorFigure;
  // Replaces the whole set of words, so it must come before the single words set below, which it
  // would otherwise wipe out.
  k.words = kOscillatorWords;
  k.words.noneOnTrack = kNoneOnTrack;
  k.words.analyseTitle = "Analysis of the PWM circuit, with the parts given";
  k.words.analyseUsage = " --r1 R --r2 R --r3 R --c C [--pot X] [--c2 C] [--supply V] [OPTIONS]";
  k.words.analyseAbout = R"(What the PWM circuit gives with these parts: R1 from the supply to pin 7 and the
wiper of the pot R3, D1 from its end 1 charging C1, D2 and R2 from C1 to its
end 2 discharging it; the duty follows the wiper, the frequency hardly moves.)";
  k.drawing = PwmDrawing;
  return k;
}

}  // namespace trilloben
