// How a drawn circuit's simulated runs that worked (in the order of R3's
// settings) stand against the figure asked, for its own findings.
#pragma once

#include <string>
#include <vector>

#include "circuits/circuit.h"

namespace trilloben {

struct RunsAgainstAsk {
  double lo = 0, hi = 0;  // the least and most measured / asked
  bool rises = false;     // each setting's figure above the last's, over two or more
  bool falls = false;
  std::string range;  // the ratios as the findings say them: "0.98" or "0.95 to 1.02"
};
// `worked` must hold at least one run.
RunsAgainstAsk AgainstAsk(const FindingsAsk& ask, const std::vector<const SimulationRow*>& worked);

}  // namespace trilloben
