// What the table's oscillators say of themselves, written once: their
// figure, and the words for a run that does not oscillate.
#pragma once

#include "circuits/circuit.h"

namespace trilloben {

inline constexpr CircuitFigure kOscillatorFigure{"frequency", "Hz", true, "period", true};
// The circuit fills in the rest; one with a pot words noneOnTrack by its
// track.
inline constexpr CircuitWords kOscillatorWords{
    .noFigure = "no clean oscillation",
    .noneOnTrack = "These parts do not oscillate.",
    .notSimulated = "no oscillation",
    .notSimulatedFinding = "the circuit did not oscillate in the simulation.",
    .someBuildsFail = "some builds do not oscillate",
    .diodeAcross = "",
    .timingCapacitor = "C1",
    .triggerNetwork = "",
    .analyseTitle = "",
    .analyseUsage = "",
    .analyseAbout = "",
};
inline constexpr std::string_view kNoneOnTrack = "These parts do not oscillate anywhere on R3's track.";

}  // namespace trilloben
