/*
 * Finds standard part values near a calculated ideal, orders candidate designs and builds parts
 * rows. Ranking in the header calls RankIn with a candidate's Standing and inserts the parts at
 * the slot returned, which keeps its two lists in step. Standing's operator< sets that order, so
 * changing it changes which designs survive.
 */
#include "circuits/tool/stock.h"

#include <algorithm>
#include <cmath>

#include "text/notation.h"

namespace trilloben {

namespace {
constexpr double kComfortableOhms = 47e3;
constexpr double kStepDecades = 0.5;
}  // namespace

double MostTimingOhms(const TimerData& timer, double supply) {
  // A zero, negative or NaN current leaves just the cap. At 9 V and 0.25 uA the limit is 0.05 * 3
  // V / 0.25 uA = 600 kOhm.
  if (!(timer.thresholdCurrentMax > 0)) return kMostOhms;
  return std::min(kMostOhms, kThresholdCurrentShare * supply * (1.0 / 3.0) / timer.thresholdCurrentMax);
}

std::vector<double> Around(Series series, double ideal, double lowest, double highest, int each) {
  std::vector<double> out;
  if (!(ideal > 0) || !std::isfinite(ideal)) return out;
  // For one value each side the window is a factor 10^0.4 = 2.5, wider than E3's step of about
  // 2.2.
  const double reach = std::pow(10.0, 0.4 * each);  // E3's steps, each of them
  const std::vector<double> values = SeriesValues(series, ideal / reach, ideal * reach);
  const auto above = std::upper_bound(values.begin(), values.end(), ideal * (1 + 1e-9));
  const auto first = above - std::min<std::ptrdiff_t>(each, above - values.begin());
  const auto last = above + std::min<std::ptrdiff_t>(each, values.end() - above);
  out.assign(first, last);
  // Filtering comes after the picking, so a value out of range is dropped without a replacement
  // and the result may be short or empty.
  std::erase_if(out, [&](double v) { return v < lowest * (1 - 1e-9) || v > highest * (1 + 1e-9); });
  return out;
}

double Nearest(Series series, double ideal) {
  const std::vector<double> values = SeriesValues(series, ideal / 1.6, ideal * 1.6);
  double best = ideal;
  for (const double v : values)
    if (best == ideal || std::abs(std::log(v / ideal)) < std::abs(std::log(best / ideal))) best = v;
  return best;
}

std::vector<double> Capacitors(const ToolStock& stock) {
  return SeriesValues(stock.capacitors, stock.minCapacitor, stock.maxCapacitor);
}

ToolStock FinerCapacitors(ToolStock stock) {
  if (stock.capacitors == Series::E3 || stock.capacitors == Series::E6) stock.capacitors = Series::E12;
  return stock;
}

std::optional<std::size_t> RankIn(std::vector<Standing>& standings, const Standing& standing, std::size_t keep) {
  // Needs `standings` already sorted; upper_bound puts a newcomer after its equals.
  const auto at = std::upper_bound(standings.begin(), standings.end(), standing);
  const auto slot = static_cast<std::size_t>(at - standings.begin());
  if (slot >= keep) return std::nullopt;
  standings.insert(at, standing);
  if (standings.size() > keep) standings.pop_back();
  return slot;
}

bool Standing::operator<(const Standing& o) const {
  if (Meets() != o.Meets()) return Meets();
  // A miss is judged by error alone. Among designs that meet the ask, error 0.9 at awkwardness 0
  // beats error 0.1 at awkwardness 1.
  if (!Meets()) return error < o.error;
  if (awkwardness != o.awkwardness) return awkwardness < o.awkwardness;
  return error < o.error;
}

int Awkwardness(const std::vector<double>& ohms) {
  double logSum = 0;
  for (const double r : ohms) logSum += std::log10(r);
  const double mean = logSum / static_cast<double>(std::max<std::size_t>(ohms.size(), 1));
  // The cast truncates: 10 kOhm with 1 MOhm averages 100 kOhm, 0.33 decades off, which gives 0.
  return static_cast<int>(std::abs(mean - std::log10(kComfortableOhms)) / kStepDecades);
}

BomPart ResistorRow(const std::string& reference, PartRole role, double ohms) {
  return {reference, role, ohms, "ohm", PartValueText(ohms, "ohm")};
}

BomPart CapacitorRow(const std::string& reference, PartRole role, double farads) {
  return {reference, role, farads, "F", PartValueText(farads, "F")};
}

BomPart DiodeRow(const std::string& reference, DiodeKind diode, PartRole role) {
  return {reference, role, std::nullopt, "", std::string(Diode(diode).name)};
}

BomPart PushButtonRow(const std::string& reference) {
  return {reference, PartRole::PushButton, std::nullopt, "", "push button"};
}

BomPart TimerRow(TimerFamily timer) {
  return {"IC1", PartRole::Timer, std::nullopt, "", std::string(Timer(timer).name)};
}

BomPart SupplyRow(double volts) { return {"Vcc", PartRole::Figure, volts, "V", FigureText(volts, "V")}; }

}  // namespace trilloben
