// A drawn circuit's Monte Carlo builds as the table's parts: each build's
// values put in the parts, at its supply and with its timer's figures.
#pragma once

#include <utility>
#include <vector>

#include "circuits/circuit.h"

namespace trilloben {

// `values(build.parts)`: the build's values by part, {{"R1", ohms}, ...}.
template <typename Build, typename Values>
std::vector<DrawnBuild> DrawnBuildsOf(const CircuitParts& parts, const std::vector<Build>& builds, Values values) {
  std::vector<DrawnBuild> out;
  for (const Build& b : builds) {
    CircuitParts built = WithPartValues(parts, values(b.parts));
    built.supply = b.parts.supply;
    built.figures = b.parts.figures;
    out.push_back({std::move(built), b.timerFactor});
  }
  return out;
}

}  // namespace trilloben
