#include "cli/spread_options.h"

#include <cmath>

#include "cli/options.h"
#include "cli/report.h"
#include "files/printable.h"
#include "host/error_line.h"
#include "host/exit_status.h"

namespace trilloben {
namespace {

// "LO:HI", each a number in `unit`.
std::pair<double, double> Band(const std::string& text, Unit unit, const std::string& option) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos || text.find(':', colon + 1) != std::string::npos)
    throw UsageError{option + " takes LO:HI (got " + PrintableText(text, 200) + ")"};
  const double low = Number(text.substr(0, colon), unit, option);
  const double high = Number(text.substr(colon + 1), unit, option);
  if (!(low <= high)) throw UsageError{option + " takes LO:HI with LO not above HI (got " + PrintableText(text, 200) + ")"};
  return {low, high};
}

}  // namespace

SpreadBands SpreadBandsOf(const std::optional<std::string>& supplyRange,
                          const std::optional<std::string>& temperature, double supply) {
  SpreadBands bands = DefaultBands(supply);
  if (supplyRange) {
    const auto [low, high] = Band(*supplyRange, Unit::Volts, "--supply-range");
    if (!(low > 0) || !std::isfinite(high)) throw UsageError{"--supply-range must be above 0 V"};
    bands.supplyLow = low;
    bands.supplyHigh = high;
  }
  if (temperature) {
    const auto [low, high] = Band(*temperature, Unit::None, "--temp");
    if (!(low >= -273.15) || !(high <= 1000)) throw UsageError{"--temp must be in degrees C, from -273.15 to 1000"};
    bands.temperatureLow = low;
    bands.temperatureHigh = high;
  }
  return bands;
}

void ParseMonteCarlo(const std::optional<std::string>& runs, const std::optional<std::string>& seed, bool simulate,
                     std::optional<int>& monteCarlo, std::uint64_t& seedValue) {
  if (runs) {
    if (!simulate) throw UsageError{"--monte-carlo goes with --simulate"};
    const double n = Number(*runs, Unit::None, "--monte-carlo");
    if (!(n >= 1 && n <= 100000) || n != std::floor(n))
      throw UsageError{"--monte-carlo must be a whole number from 1 to 100000"};
    monteCarlo = static_cast<int>(n);
  }
  if (seed) {
    if (!runs) throw UsageError{"--seed goes with --monte-carlo"};
    const double n = Number(*seed, Unit::None, "--seed");
    if (!(n >= 0 && n <= 9007199254740992.0) || n != std::floor(n))
      throw UsageError{"--seed must be a whole number from 0 to 2^53"};
    seedValue = static_cast<std::uint64_t>(n);
  }
}

int MonteCarloStopped(const MonteCarlo& mc, std::string_view command, std::string& err) {
  err += ErrorLine(command, "the Monte Carlo was stopped after " + std::to_string(mc.done) + " of its " +
                                std::to_string(mc.runs) + " runs; the report has those");
  return kExitFailed;
}

}  // namespace trilloben
