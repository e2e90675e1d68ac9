// What a simulated 555 does: the astable's frequency and duty cycle, the
// monostable's pulse width, read from the output trace.
#pragma once

#include <optional>
#include <vector>

#include "analysis/parts.h"

namespace trilloben {

// The times at which `v` crosses `level` going up (rising) or down, each
// placed between its two samples by straight-line interpolation.
std::vector<double> Crossings(const std::vector<double>& time, const std::vector<double>& v,
                              double level, bool rising);

// The output's edges with every pulse (high or low) shorter than
// `shortest` taken out, and how many such glitches there were.
struct Edges {
  std::vector<double> rises;
  std::vector<double> falls;
  int glitches = 0;
};
Edges OutputEdges(const std::vector<double>& time, const std::vector<double>& out, double level,
                  double shortest);

struct OscillationMeasurement {
  double frequency = 0;  // Hz
  double duty = 0;       // fraction of the period the output is high
  int periods = 0;       // whole periods measured
  int glitches = 0;      // short extra pulses left out
};

// Averages the whole periods after the first, which starts from an empty
// capacitor. Nothing when fewer than two whole periods follow it.
std::optional<OscillationMeasurement> MeasureOscillation(const std::vector<double>& time,
                                                 const std::vector<double>& out, double level,
                                                 double shortest = 0);

struct PulseMeasurement {
  double width = 0;  // s
  int glitches = 0;
};

// The first high pulse that starts after `after`; nothing when the output
// never rises or never falls again.
std::optional<PulseMeasurement> MeasurePulse(const std::vector<double>& time,
                                             const std::vector<double>& out, double level,
                                             double after, double shortest = 0);

// Where the output is measured: halfway up its swing, which ends the
// timer's output drop under the supply.
double OutputLevel(double supply, TimerFamily timer = TimerFamily::NE555);

}  // namespace trilloben
