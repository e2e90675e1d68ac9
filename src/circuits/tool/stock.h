// Standard values for the tool's circuits: the series' values on either
// side of an ideal, the capacitors a design may take, the largest timing
// resistance the timer's input current allows, and parts rows.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/parts.h"
#include "bom/bom.h"
#include "fit/series.h"

namespace trilloben {

// The series a design is built from, and the range each place may take.
// 1 % resistors (E96) unless asked otherwise: a circuit timed by one R and
// one C meets an ask only to within half the series' step, which is 2 %
// for E96 and up to 4.5 % for E24.
struct ToolStock {
  Series resistors = Series::E96;
  Series capacitors = Series::E6;
  // F; a timing capacitor below 1 nF meets the pins' and a diode's own
  // picofarads at a percent and more.
  double minCapacitor = 1e-9;
  double maxCapacitor = 1000e-6;  // F
};

// The least fixed resistor on a timing node: below it pin 7 or the output
// carries more than the datasheets' 10 mA test current at a 9 V supply.
inline constexpr double kLeastTimingOhms = 1e3;
// The most: the timer's threshold current through it may move the trip
// point by at most this share of a third of the supply (the current differs
// from part to part, so it must stay small: the datasheet's maximum is the
// one bounded), and never above 10 MOhm.
inline constexpr double kThresholdCurrentShare = 0.05;
inline constexpr double kMostOhms = 10e6;
double MostTimingOhms(const TimerData& timer, double supply);

// The `each` series values just below and just above `ideal` (below
// counting `ideal` itself when it is one), within [lowest, highest].
std::vector<double> Around(Series series, double ideal, double lowest, double highest, int each = 1);
// The nearest series value to `ideal`.
double Nearest(Series series, double ideal);
std::vector<double> Capacitors(const ToolStock& stock);
// The same stock with capacitors of E12 where it had a coarser series.
ToolStock FinerCapacitors(ToolStock stock);

// How a candidate stands against an ask: its error as a share of the
// tolerance (1 at the edge), and how far its resistors sit from the middle
// of their comfortable range (decades, in half-decade steps), which orders
// designs that both meet the ask.
struct Standing {
  double error = 0;
  int awkwardness = 0;
  bool Meets() const { return error <= 1; }
  bool operator<(const Standing& o) const;
};
// Where a candidate standing so stands among `standings` (best first), of
// equals after those offered before it, inserted there; nothing, and left
// as it was, when it stands past the `keep`th. The last beyond `keep` falls.
std::optional<std::size_t> RankIn(std::vector<Standing>& standings, const Standing& standing, std::size_t keep);

// A search's best candidates under Standing's order, best first, `keep` of
// them at most; of equals, the one offered first stands first.
template <typename Parts>
struct Ranking {
  std::size_t keep = 1;
  std::vector<Parts> parts = {};
  std::vector<Standing> standings = {};
  void Offer(const Parts& p, const Standing& standing) {
    const std::optional<std::size_t> at = RankIn(standings, standing, keep);
    if (!at) return;
    parts.insert(parts.begin() + static_cast<std::ptrdiff_t>(*at), p);
    parts.resize(standings.size());
  }
};
// A coarse search's ranking when its best meets the ask; else the finer
// search's, where it stands better.
template <typename Parts, typename Finer>
std::vector<Parts> CoarseOrFiner(Ranking<Parts> coarse, const Finer& finer) {
  if (!coarse.standings.empty() && coarse.standings.front().Meets()) return std::move(coarse.parts);
  Ranking<Parts> fine = finer();
  const bool better = !fine.standings.empty() &&
                      (coarse.standings.empty() || fine.standings.front() < coarse.standings.front());
  return std::move(better ? fine.parts : coarse.parts);
}

// Half-decade steps of the resistances' mean from 47 kOhm.
int Awkwardness(const std::vector<double>& ohms);

// A timing capacitor above this is an electrolytic (as the bill of
// materials types it): polarised on the drawing.
inline constexpr double kLargestUnpolarised = 4.7e-6;

// Parts rows in the tool's notation.
BomPart ResistorRow(const std::string& reference, PartRole role, double ohms);
BomPart CapacitorRow(const std::string& reference, PartRole role, double farads);
BomPart DiodeRow(const std::string& reference, DiodeKind diode, PartRole role = PartRole::Diode);
BomPart PushButtonRow(const std::string& reference);
BomPart TimerRow(TimerFamily timer);
BomPart SupplyRow(double volts);

}  // namespace trilloben
