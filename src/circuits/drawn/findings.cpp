/*
 * Divides the measured figure of each run that worked by the figure asked, and gathers the span of
 * those ratios, their trend along the runs and a two-decimal text.
 */
#include "circuits/drawn/findings.h"

#include <algorithm>
#include <cstdio>

namespace trilloben {
namespace {

std::string Ratio(double ratio) {
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", ratio);
  return text;
}

}  // namespace

RunsAgainstAsk AgainstAsk(const FindingsAsk& ask, const std::vector<const SimulationRow*>& worked) {
  RunsAgainstAsk r;
  r.lo = r.hi = worked.front()->measured / ask.asked;
  for (const SimulationRow* row : worked) {
    r.lo = std::min(r.lo, row->measured / ask.asked);
    r.hi = std::max(r.hi, row->measured / ask.asked);
  }
  // A lone run shows no trend, so both start false for it.
  r.rises = r.falls = worked.size() > 1;
  for (std::size_t i = 1; i < worked.size(); ++i) {
    // A step must pass half a percent to count: 1.000 then 1.004 neither rises nor falls.
    r.rises = r.rises && worked[i]->measured > worked[i - 1]->measured * 1.005;
    r.falls = r.falls && worked[i]->measured < worked[i - 1]->measured * 0.995;
  }
  // Compared as text, so 0.981 and 0.984 read as the single ratio 0.98.
  r.range = Ratio(r.lo) == Ratio(r.hi) ? Ratio(r.lo) : Ratio(r.lo) + " to " + Ratio(r.hi);
  return r;
}

}  // namespace trilloben
