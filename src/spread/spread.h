// What every build of a design delivers: the worst case and the ±3σ band of
// its frequency and duty, or of its pulse, over the parts' tolerances and
// temperature coefficients, the timer's initial accuracy and drifts, the
// supply and the temperature.
//
// Every source is a band ±t around its nominal, taken as normal with
// σ = t / 3, so that the ±3σ band and a Monte Carlo's 0.135 and 99.865
// percentiles mean the same. The temperature coefficients are referred to
// 25 °C; the temperature's nominal is its band's midpoint, and so is the
// supply's.
//
// Worst case: the slope of each source by central differences over its band
// at nominal; the max corner puts each source at the edge that raises the
// result, the min corner at the other, and the model is evaluated at both.
// A coefficient acts as a product with the temperature or the supply, whose
// sign it flips, so the corners are sought at each of the four corners of
// temperature and supply, the other sources' edges chosen there.
//
// ±3σ: on ln f, where the sources' factors add, from each source's own
// cumulants and each coefficient's product term with its temperature or
// supply (which a linearisation at a nominal coefficient of 0 would drop),
// turned into the 0.135 and 99.865 percentiles by Cornish and Fisher's
// expansion: 1/C's skew puts them unevenly about typical.
//
// Each circuit hands in its model as a function of the build, so the
// spread follows the model whatever it comes to hold.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/parts.h"

namespace trilloben {

// The data sheets give a timer's accuracy for each way it runs: timing a
// rate over and over, or one time once.
enum class TimerMode { Oscillating, OneShot };

// The timing capacitor's dielectric, as the bill of materials names it.
enum class CapacitorKind { C0G, PolyesterFilm, AluminiumElectrolytic, Tantalum };

// "C0G (NP0) ceramic", "polyester film", "aluminium electrolytic",
// "tantalum": the bill of materials' type texts.
std::optional<CapacitorKind> CapacitorKindNamed(std::string_view bomType);

// What the spread knows of the parts: the bill of materials' tolerances and
// types.
struct SpreadParts {
  double resistorTolerance = 0.01;  // a fraction
  std::string resistorType = "metal film";  // the BOM's: "metal film" or "carbon film"
  double trimmerTolerance = 0.10;
  double capacitorTolerance = 0.10;
  CapacitorKind capacitor = CapacitorKind::PolyesterFilm;
};

struct SpreadBands {
  double supplyLow = 8.1, supplyHigh = 9.9;             // V
  double temperatureLow = 0, temperatureHigh = 70;      // °C
};

// The default supply band: the supply ±10 %.
SpreadBands DefaultBands(double supply);

struct SpreadSource {
  std::string name;  // for a person: the part, the band, and where the figure comes from
  // The band's half width: a fraction of the value for parts and the
  // timer's initial accuracy, per °C for temperature coefficients, per volt
  // for the timer's drift with supply, volts for the supply, °C for the
  // temperature.
  double tolerance = 0;
};

struct SpreadRun {
  double pot = 0;
  bool works = false;  // every corner oscillates, or times normally
  double min = 0, typical = 0, max = 0;  // Hz or s
  double sigmaLow = 0, sigmaHigh = 0;    // typical ∓ 3σ
  double dutyMin = 0, dutyMax = 0;       // astable
};

struct Spread {
  SpreadBands bands;
  std::vector<SpreadSource> sources;
  std::vector<SpreadRun> runs;
  // Whether R3's track reaches the ask from both worst-case builds at the
  // aimed setting; nothing where nothing was asked.
  std::optional<bool> trimCovers;
};

// Which sources count: all of them; only the tolerances every build is made
// with (the parts' and the timer's initial accuracy, at nominal supply and
// temperature), which a trim takes out; or only the drifts with temperature
// and supply, which it does not.
enum class SpreadScope { Everything, Tolerances, Drifts };

// Any circuit's spread from its own model, with the same sources: the
// parts they act on named by reference (empty: the circuit has none; r3 is
// a pot's track), the model handed each build as factors on the parts'
// nominal values and the supply it runs on. The timer's own error is
// applied to what the model gives.
struct SpreadPartNames {
  std::string r1, r2, r3, c;
  std::string r3Type = "cermet trimmer";
};
enum class SpreadPart { R1, R2, R3, C };
struct SpreadBuild {
  double r1 = 1, r2 = 1, r3 = 1, c = 1;  // factors
  double supply = 9;                      // V
  // What the factors are made of, for a model that drifts its own values:
  // each part's tolerance and temperature coefficient as drawn, and the
  // temperature.
  std::array<double, 4> tolerance{}, coefficient{};
  double temperature = 25;  // °C
  // `value` with its part's tolerance and drift at this temperature.
  double Drifted(double value, SpreadPart part) const;
};
struct SpreadValue {
  bool ok = false;  // oscillates, or times normally
  double value = 0;  // Hz or s
  double duty = 0;
};
using SpreadModel = std::function<SpreadValue(const SpreadBuild&, double pot)>;
// `asked` is the frequency or pulse designed for, or nothing for given
// parts; `aimPot` the setting the design aims at.
Spread CircuitSpread(const SpreadModel& model, const SpreadPartNames& names, TimerMode mode, TimerFamily timer,
                     const SpreadParts& kinds, const SpreadBands& bands, std::span<const double> pots,
                     std::optional<double> asked, double aimPot = 0.5, SpreadScope scope = SpreadScope::Everything);

// Builds drawn at random from the same distributions, for a Monte Carlo in
// the simulator: each the factors on the parts and the supply, at its
// temperature, and the timer's own error as a factor on its timing. The
// same seed draws the same builds.
struct CircuitBuild {
  SpreadBuild build;
  double timerFactor = 1;
};
std::vector<CircuitBuild> CircuitBuilds(const SpreadPartNames& names, TimerMode mode, TimerFamily timer,
                                        const SpreadParts& kinds, const SpreadBands& bands, int count,
                                        std::uint64_t seed);

// The builds at the worst case's two corners with R3 at `pot`, the min's
// then the max's, for checking them in the simulator; nothing where a
// corner fails.
std::optional<std::array<CircuitBuild, 2>> CircuitWorstBuilds(const SpreadModel& model, const SpreadPartNames& names,
                                                              TimerMode mode, TimerFamily timer,
                                                              const SpreadParts& kinds, const SpreadBands& bands,
                                                              double pot);

// How far from the ask every build can stray once R3 has trimmed it onto
// the ask at nominal supply and temperature: nothing when the trim cannot
// bring every build onto it; else the drifts' worst case at the aimed
// setting, the larger of its two sides, as a fraction.
std::optional<double> TrimmedCircuitWorst(const SpreadModel& model, const SpreadPartNames& names, TimerMode mode,
                                          TimerFamily timer, const SpreadParts& kinds, const SpreadBands& bands,
                                          double asked, double aimPot);

}  // namespace trilloben
