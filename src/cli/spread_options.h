// The spread's and the Monte Carlo's options, and the Monte Carlo's stop.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "study/study.h"

namespace trilloben {

// The bands of --supply-range LO:HI and --temp LO:HI, the defaults where not
// given. Throws UsageError.
SpreadBands SpreadBandsOf(const std::optional<std::string>& supplyRange,
                          const std::optional<std::string>& temperature, double supply);

// --monte-carlo N (1 to 100000, with --simulate) and --seed N (with
// --monte-carlo). Throws UsageError.
void ParseMonteCarlo(const std::optional<std::string>& runs, const std::optional<std::string>& seed, bool simulate,
                     std::optional<int>& monteCarlo, std::uint64_t& seedValue);
// A Monte Carlo a signal stopped: its report is printed; the line says so, status 1.
int MonteCarloStopped(const MonteCarlo& mc, std::string_view command, std::string& err);

}  // namespace trilloben
