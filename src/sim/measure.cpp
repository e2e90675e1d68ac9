#include "sim/measure.h"

#include <algorithm>

namespace trilloben {

double OutputLevel(double supply, TimerFamily timer) {
  return std::max(supply - Timer(timer).outputHighDrop, 0.0) / 2;
}

std::vector<double> Crossings(const std::vector<double>& time, const std::vector<double>& v,
                              double level, bool rising) {
  std::vector<double> at;
  const std::size_t n = std::min(time.size(), v.size());
  for (std::size_t i = 1; i < n; ++i) {
    const double a = v[i - 1], b = v[i];
    const bool crosses = rising ? (a < level && b >= level) : (a >= level && b < level);
    if (!crosses) continue;
    const double fraction = (level - a) / (b - a);
    at.push_back(time[i - 1] + fraction * (time[i] - time[i - 1]));
  }
  return at;
}

Edges OutputEdges(const std::vector<double>& time, const std::vector<double>& out, double level,
                  double shortest) {
  const std::vector<double> rises = Crossings(time, out, level, true);
  const std::vector<double> falls = Crossings(time, out, level, false);
  // Crossings alternate, so taking out the two edges of a short pulse keeps
  // them alternating; taking them off the end of the kept edges lets the
  // edge before meet the one after, as the pulse between them grew.
  struct Edge {
    double at;
    bool rising;
  };
  std::vector<Edge> kept;
  kept.reserve(rises.size() + falls.size());
  Edges result;
  std::size_t r = 0, f = 0;
  while (r < rises.size() || f < falls.size()) {
    const bool rising = f == falls.size() || (r < rises.size() && rises[r] < falls[f]);
    const Edge next{rising ? rises[r++] : falls[f++], rising};
    if (!kept.empty() && next.at - kept.back().at < shortest) {
      kept.pop_back();
      ++result.glitches;
    } else {
      kept.push_back(next);
    }
  }
  for (const Edge& e : kept) (e.rising ? result.rises : result.falls).push_back(e.at);
  return result;
}

std::optional<OscillationMeasurement> MeasureOscillation(const std::vector<double>& time,
                                                 const std::vector<double>& out, double level,
                                                 double shortest) {
  const Edges edges = OutputEdges(time, out, level, shortest);
  const std::vector<double>& rises = edges.rises;
  const std::vector<double>& falls = edges.falls;
  // rises[0] is the start-up; rises[1] begins the first steady period.
  if (rises.size() < 4) return std::nullopt;
  const std::size_t first = 1, last = rises.size() - 1;
  double high = 0;
  for (std::size_t i = first; i < last; ++i) {
    const auto fall = std::upper_bound(falls.begin(), falls.end(), rises[i]);
    if (fall == falls.end() || *fall > rises[i + 1]) return std::nullopt;
    high += *fall - rises[i];
  }
  const double span = rises[last] - rises[first];
  if (span <= 0) return std::nullopt;
  OscillationMeasurement m;
  m.periods = static_cast<int>(last - first);
  m.frequency = m.periods / span;
  m.duty = high / span;
  m.glitches = edges.glitches;
  return m;
}

std::optional<PulseMeasurement> MeasurePulse(const std::vector<double>& time,
                                             const std::vector<double>& out, double level,
                                             double after, double shortest) {
  const Edges edges = OutputEdges(time, out, level, shortest);
  const auto rise = std::lower_bound(edges.rises.begin(), edges.rises.end(), after);
  if (rise == edges.rises.end()) return std::nullopt;
  const auto fall = std::upper_bound(edges.falls.begin(), edges.falls.end(), *rise);
  if (fall == edges.falls.end()) return std::nullopt;
  return PulseMeasurement{*fall - *rise, edges.glitches};
}

}  // namespace trilloben
