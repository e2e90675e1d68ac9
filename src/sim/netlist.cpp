#include "sim/netlist.h"

#include <algorithm>
#include <cstdio>

namespace trilloben {

namespace {

// The astable needs the finer steps: with 500 a period, the switching of a
// circuit without a diode lands a few percent off.
constexpr double kStepsPerPeriod = 2000;
constexpr double kStepsPerPulse = 500;
// A run for its figure alone: the start-up and four whole periods at half
// the steps land within 0.1 % of the shown run's figure (tests/spread), in a
// third of its time.
constexpr double kFigureStepsPerPeriod = 1000;
constexpr double kOscillationPeriodsForFigure = 6;
// The pulse ends well before this: the expected pulse is the build's own,
// and the simulator differs from the model by far less.
constexpr double kPulsesForFigure = 1.5;
constexpr double kPulsesShown = 2.5;

}  // namespace

std::string SpiceNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

double PotentiometerInCircuit(double track, double setting) {
  return std::max(track * std::clamp(setting, 0.0, 1.0), kLeastPotentiometer);
}

Transient OscillationTransient(double expectedPeriod, RunDetail detail) {
  const bool shown = detail == RunDetail::Shown;
  Transient t;
  t.expected = expectedPeriod;
  t.stop = expectedPeriod * (shown ? kOscillationPeriodsShown : kOscillationPeriodsForFigure);
  t.maxStep = expectedPeriod / (shown ? kStepsPerPeriod : kFigureStepsPerPeriod);
  return t;
}

Transient PulseTransient(double expectedPulse, RunDetail detail) {
  Transient t;
  t.expected = expectedPulse;
  t.triggerAt = expectedPulse * 0.2;
  t.triggerWidth = std::max(expectedPulse * 0.1, kShortestTrigger);
  t.stop = t.triggerAt + expectedPulse * (detail == RunDetail::Shown ? kPulsesShown : kPulsesForFigure);
  t.maxStep = expectedPulse / kStepsPerPulse;
  return t;
}

}  // namespace trilloben
