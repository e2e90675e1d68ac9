// The Monte Carlo check: builds drawn from the spread's distributions, each
// run through ngspice, on every core, with the percentiles the analytic
// ±3σ band stands for.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/design_command.h"
#include "sim/ngspice.h"
#include "spread/spread.h"

namespace trilloben {

inline constexpr std::uint64_t kDefaultSeed = 1;

struct MonteCarlo {
  int runs = 0;   // asked for
  int done = 0;   // finished, worked or not
  int failed = 0;  // finished without a figure
  std::uint64_t seed = kDefaultSeed;
  double pot = 0.5;
  bool stopped = false;  // a signal stopped it; the figures are of the runs done
  // The 0.135th, 50th and 99.865th percentiles, Hz or s; nothing below two
  // figures.
  std::optional<std::array<double, 3>> percentiles;
};

// Runs `runs` builds with R3 at `pot`; the progress bar goes to stderr only
// when it is a terminal. A stop signal (Ctrl+C) ends the runs under way and
// leaves the result of those done.
MonteCarlo RunMonteCarlo(const DesignResult& r, const SpreadBands& bands, int runs, std::uint64_t seed,
                         double pot, SimDeadline deadline);

// The percentile `p` (0 to 100) of `sorted`, between its neighbours.
double Percentile(const std::vector<double>& sorted, double p);

}  // namespace trilloben
