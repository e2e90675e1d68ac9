/*
 * Works out how far a circuit's frequency or pulse, and its duty, move as its parts, timer, supply
 * and temperature vary. Each varying quantity is a source with a nominal and a half width, and
 * owns one slot of a Point; a model turns a Point and a pot setting into a value. The public
 * functions set the nominal supply, list the parts' sources, then the common ones, and hand both
 * to the corner search, the percentile estimate, the trim or the random draw. A build that fails
 * is carried back as a flag or an empty optional, not as an exception.
 */
#include "spread/spread.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>

#include "spread/figures.h"
#include "text/notation.h"

namespace trilloben {
namespace {

// The default 0 to 70 °C band has its midpoint at 35 °C, so a coefficient already acts over 10 °C
// in the nominal build.
constexpr double kReference = 25;  // °C the coefficients are referred to

// What a source acts on.
enum Acts : int {
  // These index a Point, so the enum is unscoped and starts at 0. kActs is both the array's size
  // and the mark for no partner.
  kR1, kR2, kR3, kC,               // tolerances, fractions
  kR1Tc, kR2Tc, kR3Tc, kCTc,       // per °C
  kTimerInitial, kTimerTc, kTimerSupply,
  kSupply, kTemperature,
  kActs
};

using Point = std::array<double, kActs>;

// The band is a half width in the slot's own unit, and a third of it is taken as σ. Two sources
// with the same slot would overwrite each other in Nominal.
struct Source {
  Acts acts;
  double nominal;
  double band;
  std::string name;
};

bool Environment(Acts a) { return a == kSupply || a == kTemperature; }

// The environment a coefficient multiplies, or kActs for none.
Acts PartnerOf(Acts a) {
  switch (a) {
    case kR1Tc: case kR2Tc: case kR3Tc: case kCTc: case kTimerTc: return kTemperature;
    case kTimerSupply: return kSupply;
    default: return kActs;
  }
}

struct Out {
  bool ok = false;
  double value = 0;
  double duty = 0;
};

// The timer's own error as a factor on its timing.
double TimerFactor(const Point& p, double nominalSupply) {
  // A factor on time, so above 1 means slower. With +1 % initial error and 50 ppm/°C at 70 °C it
  // is 1.01 * (1 + 0.00005 * 45) = 1.01227. The supply term drops out at the nominal supply.
  return (1 + p[kTimerInitial]) * (1 + p[kTimerTc] * (p[kTemperature] - kReference)) *
         (1 + p[kTimerSupply] * (p[kSupply] - nominalSupply));
}

// Called with a value of 1 this gives the bare factor: +10 % tolerance and 100 ppm/°C at 70 °C
// make 1.1 * 1.0045 = 1.10495.
double Drifted(double value, const Point& p, Acts tolerance, Acts coefficient) {
  return value * (1 + p[tolerance]) * (1 + p[coefficient] * (p[kTemperature] - kReference));
}

struct Model {
  virtual ~Model() = default;
  virtual Out At(const Point& p, double pot) const = 0;
};

// A slot without a source stays 0, which for a tolerance or coefficient means no effect. For
// supply and temperature it would mean 0 V and 0 °C, so those two must be among the sources.
Point Nominal(const std::vector<Source>& sources) {
  Point p{};
  for (const Source& s : sources) p[s.acts] = s.nominal;
  return p;
}

Point With(Point p, Acts a, double value) {
  p[a] = value;
  return p;
}

// The slopes of value and duty over each source's band at `at`, per band:
// (f(+t) - f(-t)) / 2. A build that fails leaves its slope 0.
struct Slopes {
  std::vector<double> value, duty;
};

Slopes SlopesAt(const Model& m, const std::vector<Source>& sources, const Point& at, double pot,
                bool environmentToo) {
  Slopes s{std::vector<double>(sources.size()), std::vector<double>(sources.size())};
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const Source& src = sources[i];
    // Skipping leaves a 0 in place, so the slopes keep the same indices as the sources, which
    // Corner relies on.
    if (Environment(src.acts) && !environmentToo) continue;
    const Out up = m.At(With(at, src.acts, at[src.acts] + src.band), pot);
    const Out down = m.At(With(at, src.acts, at[src.acts] - src.band), pot);
    if (!up.ok || !down.ok) continue;
    // Half the change over the full band is the change per half width. For a value that goes as
    // 1/C with ±10 %, (1/1.1 - 1/0.9) / 2 = -0.101, so Corner puts C at its low edge for the
    // maximum.
    s.value[i] = (up.value - down.value) / 2;
    s.duty[i] = (up.duty - down.duty) / 2;
  }
  return s;
}

// Each non-environment source at the edge its slope says raises (sign +1)
// or lowers (-1) the result.
Point Corner(const std::vector<Source>& sources, const Point& at, const std::vector<double>& slope,
             double sign) {
  // Slots that have no source in the list keep what `at` holds. Trimmed depends on this to keep a
  // build's tolerances fixed while only the drifts move.
  Point p = at;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const Source& s = sources[i];
    if (Environment(s.acts)) continue;
    // A slope of 0 passes the test for either sign, so a source without effect sits at its upper
    // edge in both corners.
    p[s.acts] = s.nominal + (slope[i] * sign >= 0 ? s.band : -s.band);
  }
  return p;
}

// minAt and maxAt are the builds behind min and max of the value; the duty's extremes come from
// other corners and their builds are not kept.
struct Worst {
  bool ok = true;
  double min = 0, max = 0, dutyMin = 0, dutyMax = 0;
  Point minAt{}, maxAt{};
};

constexpr std::array<double, 2> kEdges{-1.0, 1.0};

// From `base` (the sources' nominal when not given), the sources moved.
Worst WorstCase(const Model& m, const std::vector<Source>& sources, double pot,
                std::optional<Point> base = std::nullopt) {
  const Point nominal = base.value_or(Nominal(sources));
  const Source* supply = nullptr;
  const Source* temperature = nullptr;
  for (const Source& s : sources) {
    if (s.acts == kSupply) supply = &s;
    if (s.acts == kTemperature) temperature = &s;
  }
  Worst w;
  // Both are needed even when they do not move, since the loops below step through their edges;
  // InScope therefore keeps them with a band of 0.
  if (supply == nullptr || temperature == nullptr) {
    w.ok = false;
    return w;
  }
  // The fields of w start at 0, which would beat any positive minimum, so the first corner is
  // taken unconditionally.
  bool first = true;
  // A band of nothing has one edge.
  const std::span<const double> both(kEdges), one(kEdges.data(), 1);
  // With a band of 0 the single edge of -1 adds nothing and the point stays at nominal. With 8.1
  // to 9.9 V the edges are 9 - 0.9 and 9 + 0.9.
  for (const double vs : supply->band > 0 ? both : one) {
    for (const double ts : temperature->band > 0 ? both : one) {
      Point at = nominal;
      at[kSupply] += vs * supply->band;
      at[kTemperature] += ts * temperature->band;
      // The slopes are taken afresh at each environment corner because a coefficient's sign of
      // action changes there: a positive one shrinks its part at 0 °C, 25 °C below the reference,
      // and enlarges it at 70 °C, 45 °C above.
      const Slopes s = SlopesAt(m, sources, at, pot, false);
      const Point hi = Corner(sources, at, s.value, 1), lo = Corner(sources, at, s.value, -1);
      const Out high = m.At(hi, pot), low = m.At(lo, pot);
      // Duty gets its own two corners, since a source that raises the value may lower the duty.
      const Out dutyHigh = m.At(Corner(sources, at, s.duty, 1), pot);
      const Out dutyLow = m.At(Corner(sources, at, s.duty, -1), pot);
      // One failing corner build fails the whole search, so a range is not reported from only some
      // of its corners.
      if (!high.ok || !low.ok || !dutyHigh.ok || !dutyLow.ok) {
        w.ok = false;
        return w;
      }
      if (first || high.value > w.max) { w.max = high.value; w.maxAt = hi; }
      if (first || low.value < w.min) { w.min = low.value; w.minAt = lo; }
      w.dutyMax = first ? dutyHigh.duty : std::max(w.dutyMax, dutyHigh.duty);
      w.dutyMin = first ? dutyLow.duty : std::min(w.dutyMin, dutyLow.duty);
      first = false;
    }
  }
  return w;
}

// The probabilists' Gauss-Hermite rule of five points: exact for the
// moments up to the fourth of a quadratic in one normal source.
constexpr std::array<double, 5> kNodes{-2.8569700138728056, -1.3556261799742659, 0, 1.3556261799742659,
                                       2.8569700138728056};
// The weights add up to 1 and the nodes are in units of σ, so a weighted sum over the nodes is
// directly an expected value.
constexpr std::array<double, 5> kWeights{0.011257411327720691, 0.22207592200561265, 0.53333333333333333,
                                         0.22207592200561265, 0.011257411327720691};

// The cumulants of ln f about ln f at nominal, summed over the sources.
struct Cumulants {
  // Cumulants are kept rather than moments because those of independent sources simply add.
  double mean = 0, variance = 0, third = 0, fourth = 0;
};

// The ±3σ band, worked on ln f: there the sources' factors add, so each
// contributes its own mean, variance, third and fourth cumulant (by
// Gauss-Hermite over its own normal), and each coefficient its product term
// with its partner (the product of two normals: variance c², fourth cumulant
// 6 c⁴). Cornish and Fisher's expansion then turns ±3 into the quantiles of
// the sum, which 1/C's skew puts unevenly about typical.
std::array<double, 2> Band3Sigma(const Model& m, const std::vector<Source>& sources, double pot,
                                                double typical) {
  const Point nominal = Nominal(sources);
  const double centre = std::log(typical);
  Cumulants k;
  for (const Source& s : sources) {
    // A source that does not move adds nothing. Supply and temperature are not skipped here: they
    // count as normal sources like the parts.
    if (!(s.band > 0)) continue;
    std::array<double, 5> g{};
    bool ok = true;
    for (std::size_t i = 0; i < kNodes.size() && ok; ++i) {
      // The middle node is the nominal build, whose value is already known. The outer nodes lie at
      // 2.857σ, so a ±10 % band is tried at about ±9.52 %, inside its edges.
      const Out o = kNodes[i] == 0 ? Out{true, typical, 0}
                                   : m.At(With(nominal, s.acts, s.nominal + s.band / 3 * kNodes[i]), pot);
      ok = o.ok && o.value > 0;
      if (ok) g[i] = std::log(o.value) - centre;
    }
    // A source with one failed node is left out whole, since the weights only make sense over all
    // five.
    if (!ok) continue;
    double mean = 0;
    for (std::size_t i = 0; i < g.size(); ++i) mean += kWeights[i] * g[i];
    double m2 = 0, m3 = 0, m4 = 0;
    for (std::size_t i = 0; i < g.size(); ++i) {
      const double d = g[i] - mean;
      m2 += kWeights[i] * d * d;
      m3 += kWeights[i] * d * d * d;
      m4 += kWeights[i] * d * d * d * d;
    }
    k.mean += mean;
    k.variance += m2;
    k.third += m3;
    // Subtracting three times the squared variance leaves the fourth cumulant, which is 0 for a
    // purely normal contribution.
    k.fourth += m4 - 3 * m2 * m2;
  }
  for (const Source& a : sources) {
    const Acts partner = PartnerOf(a.acts);
    if (partner == kActs) continue;
    const auto b = std::find_if(sources.begin(), sources.end(), [&](const Source& x) { return x.acts == partner; });
    if (b == sources.end()) continue;
    const auto at = [&](double sa, double sb) {
      Point p = nominal;
      p[a.acts] += sa * a.band;
      p[partner] += sb * b->band;
      return m.At(p, pot);
    };
    const Out pp = at(1, 1), pm = at(1, -1), mp = at(-1, 1), mm = at(-1, -1);
    if (!pp.ok || !pm.ok || !mp.ok || !mm.ok) continue;
    // The mixed difference cancels the constant and whatever each source does alone, leaving four
    // times their joint effect at the band edges. Dividing by 9 converts both half widths to σ, a
    // factor of 3 for each.
    const double c = (std::log(pp.value) - std::log(pm.value) - std::log(mp.value) + std::log(mm.value)) / 4 / 9;
    k.variance += c * c;
    k.fourth += 6 * c * c * c * c;
  }
  // With no spread at all both limits are the typical value, and the divisions by sigma below are
  // avoided.
  if (!(k.variance > 0)) return {typical, typical};
  const double sigma = std::sqrt(k.variance);
  const double skew = k.third / (sigma * sigma * sigma), kurtosis = k.fourth / (k.variance * k.variance);
  const auto quantile = [&](double z) {
    // For skew 0.1 and no excess kurtosis, z = 3 gives 3 + 0.1333 - 0.0108 = 3.1225 and z = -3
    // gives -2.8558: the skew pushes both limits the same way.
    const double w = z + (z * z - 1) * skew / 6 + (z * z * z - 3 * z) * kurtosis / 24 -
                     (2 * z * z * z - 5 * z) * skew * skew / 36;
    return std::exp(centre + k.mean + sigma * w);
  };
  return {quantile(-3), quantile(3)};
}

std::string Band(double low, double high, std::string_view unit) {
  return FigureText(low, unit) + " to " + FigureText(high, unit);
}

// The sources every circuit shares, after its parts'.
void AddCommon(std::vector<Source>& s, TimerMode mode, TimerFamily timer, double nominalSupply,
               const SpreadBands& b) {
  const TimerAccuracy t = TimerAccuracyOf(timer, mode, nominalSupply);
  // The order of these pushes matters to Draw, which spends its random numbers in source order:
  // moving a source changes the builds a seed gives.
  s.push_back({kTimerInitial, 0, t.initial, std::string(Timer(timer).name) + " initial accuracy ±" +
                                                PercentText(t.initial) + " (" + t.initialSource + ")"});
  s.push_back({kTimerTc, 0, t.temperature,
               std::string(Timer(timer).name) + " drift with temperature ±" +
                   FigureText(t.temperature * 1e6, "ppm/°C") + " (" + t.temperatureSource + ")"});
  s.push_back({kTimerSupply, 0, t.supply,
               std::string(Timer(timer).name) + " drift with supply ±" + FigureText(t.supply * 100, "%/V") +
                   " (" + t.supplySource + ")"});
  // The nominal here must equal the nominalSupply that TimerFactor measures from, or the nominal
  // build would carry a timer error; the callers compute the same midpoint.
  s.push_back({kSupply, (b.supplyLow + b.supplyHigh) / 2, (b.supplyHigh - b.supplyLow) / 2,
               "supply " + Band(b.supplyLow, b.supplyHigh, "V")});
  s.push_back({kTemperature, (b.temperatureLow + b.temperatureHigh) / 2,
               (b.temperatureHigh - b.temperatureLow) / 2,
               "temperature " + Band(b.temperatureLow, b.temperatureHigh, "°C") +
                   " (coefficients referred to 25 °C)"});
}

Source Tolerance(Acts acts, const std::string& part, double tolerance, const std::string& what) {
  return {acts, 0, tolerance, part + " ±" + PercentText(tolerance) + " (" + what + ")"};
}

// Unlike a tolerance, a coefficient may have a nominal other than 0, so it can shift the typical
// value and not only widen the band.
Source Coefficient(Acts acts, const std::string& part, const TemperatureCoefficient& tc) {
  return {acts, tc.nominal, tc.band,
          part + " temperature coefficient " + CoefficientText(tc) + " (" + std::string(tc.source) + ")"};
}

// The parts' sources, for those the names give.
void AddParts(std::vector<Source>& s, const SpreadParts& k, const SpreadPartNames& n) {
  const TemperatureCoefficient& resistor = ResistorCoefficient(k.resistorType);
  // R1 and R2 are separate sources even with the same type and tolerance, so the worst case may
  // put them at opposite edges. An unnamed resistor gets no source and its factor stays 1.
  if (!n.r1.empty()) s.push_back(Tolerance(kR1, n.r1, k.resistorTolerance, k.resistorType));
  if (!n.r2.empty()) s.push_back(Tolerance(kR2, n.r2, k.resistorTolerance, k.resistorType));
  if (!n.r3.empty()) s.push_back(Tolerance(kR3, n.r3 + " track", k.trimmerTolerance, n.r3Type));
  s.push_back(Tolerance(kC, n.c, k.capacitorTolerance, std::string(CapacitorName(k.capacitor))));
  if (!n.r1.empty()) s.push_back(Coefficient(kR1Tc, n.r1, resistor));
  if (!n.r2.empty()) s.push_back(Coefficient(kR2Tc, n.r2, resistor));
  if (!n.r3.empty()) s.push_back(Coefficient(kR3Tc, n.r3, TrimmerCoefficient()));
  s.push_back(Coefficient(kCTc, n.c, CapacitorCoefficient(k.capacitor)));
}

// Any circuit's model, handed in as a function of the build.
struct Handed : Model {
  // May stay empty where only Built is used, as in CircuitBuilds; At calls it, and calling an
  // empty std::function throws.
  SpreadModel model;
  TimerMode mode = TimerMode::Oscillating;
  double nominalSupply = 9;
  SpreadBuild Built(const Point& p) const {
    // The two arrays follow the order of SpreadPart, which SpreadBuild::Drifted uses as their
    // index.
    return {Drifted(1, p, kR1, kR1Tc),
            Drifted(1, p, kR2, kR2Tc),
            Drifted(1, p, kR3, kR3Tc),
            Drifted(1, p, kC, kCTc),
            p[kSupply],
            {p[kR1], p[kR2], p[kR3], p[kC]},
            {p[kR1Tc], p[kR2Tc], p[kR3Tc], p[kCTc]},
            p[kTemperature]};
  }
  Out At(const Point& p, double pot) const override {
    const SpreadValue v = model(Built(p), pot);
    // Written as a negated comparison so that NaN is refused along with 0 and negatives;
    // Band3Sigma takes logarithms of what passes.
    if (!v.ok || !(v.value > 0)) return {};
    const double factor = TimerFactor(p, nominalSupply);
    // A timer 2 % slow divides a rate and multiplies a pulse: 1000 Hz becomes 980.4 Hz, while 1 s
    // becomes 1.02 s.
    return {true, mode == TimerMode::Oscillating ? v.value / factor : v.value * factor, v.duty};
  }
};

bool Drift(Acts a) { return PartnerOf(a) != kActs || Environment(a); }

// The sources in scope; the supply and temperature stay, at their nominal
// alone for the tolerances.
std::vector<Source> InScope(std::vector<Source> sources, SpreadScope scope) {
  if (scope == SpreadScope::Everything) return sources;
  std::vector<Source> kept;
  for (Source& s : sources) {
    if (scope == SpreadScope::Drifts && !Drift(s.acts)) continue;
    if (scope == SpreadScope::Tolerances && Drift(s.acts)) {
      if (!Environment(s.acts)) continue;
      s.band = 0;
    }
    kept.push_back(std::move(s));
  }
  return kept;
}

// Makes one run for each pot setting, in the order given. A setting whose typical or corner build
// fails still gets its run, with works false and the figures left at 0.
Spread Work(const Model& m, std::vector<Source> all, const SpreadBands& bands, std::span<const double> pots,
            std::optional<double> asked, double aimPot, SpreadScope scope) {
  const std::vector<Source> sources = InScope(std::move(all), scope);
  Spread spread;
  spread.bands = bands;
  for (const Source& s : sources) spread.sources.push_back({s.name, s.band});
  const Point nominal = Nominal(sources);
  for (const double pot : pots) {
    SpreadRun run;
    run.pot = pot;
    const Out typical = m.At(nominal, pot);
    const Worst w = WorstCase(m, sources, pot);
    if (typical.ok && w.ok) {
      run.works = true;
      run.typical = typical.value;
      // The corners come from slopes, so a value that bends within a band could leave typical
      // outside them; this keeps min <= typical <= max.
      run.min = std::min(w.min, typical.value);
      run.max = std::max(w.max, typical.value);
      const auto band = Band3Sigma(m, sources, pot, typical.value);
      run.sigmaLow = band[0];
      run.sigmaHigh = band[1];
      run.dutyMin = std::min(w.dutyMin, typical.duty);
      run.dutyMax = std::max(w.dutyMax, typical.duty);
    }
    spread.runs.push_back(run);
  }
  if (asked) {
    // Each worst build, found at the aimed setting, turned along R3's track.
    const Worst w = WorstCase(m, sources, aimPot);
    bool covers = w.ok;
    if (covers) {
      // The build that runs highest must come down to the ask and the lowest must come up to it.
      // For 1000 Hz, a high build reaching 990 and a low one reaching 1005 are covered. Only the
      // track's ends are tried besides the aimed setting, and an end that fails is passed over.
      double highBuildLeast = w.max, lowBuildMost = w.min;
      for (const double pot : {0.0, 1.0}) {
        const Out high = m.At(w.maxAt, pot), low = m.At(w.minAt, pot);
        if (high.ok) highBuildLeast = std::min(highBuildLeast, high.value);
        if (low.ok) lowBuildMost = std::max(lowBuildMost, low.value);
      }
      covers = highBuildLeast <= *asked && lowBuildMost >= *asked;
    }
    spread.trimCovers = covers;
  }
  return spread;
}

// The setting of R3 that brings the build at `build` onto `asked`, by
// bisection; nothing where the track does not reach it.
std::optional<double> TrimFor(const Model& m, const Point& build, double asked) {
  const Out low = m.At(build, 0), high = m.At(build, 1);
  if (!low.ok || !high.ok) return std::nullopt;
  // The value may rise or fall along the track. Knowing which lets one comparison below choose the
  // end to move: on a rising track a value below the ask moves a, on a falling one it moves b.
  const bool rising = high.value >= low.value;
  if (asked < std::min(low.value, high.value) || asked > std::max(low.value, high.value)) return std::nullopt;
  double a = 0, b = 1;
  // Forty halvings narrow the setting to 2^-40 of the track, about 1e-12.
  for (int step = 0; step < 40; ++step) {
    const double mid = (a + b) / 2;
    const Out at = m.At(build, mid);
    if (!at.ok) return std::nullopt;
    ((at.value < asked) == rising ? a : b) = mid;
  }
  return (a + b) / 2;
}

// The builds at the tolerances' worst corners and at nominal, each trimmed
// onto the ask at nominal supply and temperature and then driven over the
// drifts' worst case: the largest stray from the ask.
std::optional<double> Trimmed(const Model& m, const std::vector<Source>& all, double asked, double aimPot) {
  const std::vector<Source> tolerances = InScope(all, SpreadScope::Tolerances);
  const std::vector<Source> drifts = InScope(all, SpreadScope::Drifts);
  const Point nominal = Nominal(all);
  const Worst extremes = WorstCase(m, tolerances, aimPot);
  if (!extremes.ok) return std::nullopt;
  double worst = 0;
  for (const Point* corner : {&extremes.minAt, &nominal, &extremes.maxAt}) {
    // The corners were found without the coefficients' sources, so their coefficient slots are 0.
    // Only the tolerances are copied, onto a point that holds the coefficients' nominals.
    Point build = nominal;
    for (const Source& s : tolerances)
      if (!Environment(s.acts)) build[s.acts] = (*corner)[s.acts];
    const std::optional<double> pot = TrimFor(m, build, asked);
    if (!pot) return std::nullopt;
    // The trimmed build is the base and the pot stays where the trim left it, so just the drifts
    // move.
    const Worst w = WorstCase(m, drifts, *pot, build);
    if (!w.ok) return std::nullopt;
    // For an ask of 1000 Hz and drifts from 985 to 1012 the two sides are 0.015 and 0.012, and
    // 0.015 counts. The ask is above 0 here, as TrimFor found it between two positive values.
    worst = std::max({worst, w.max / asked - 1, 1 - w.min / asked});
  }
  return worst;
}

// Normal draws by Box and Muller from a generator whose sequence the
// standard fixes, so a seed draws the same builds on every platform.
struct Normal {
  std::mt19937_64 bits;
  // Takes the top 53 bits, as many as a double holds. The added half keeps the result above 0,
  // where the logarithm in Next would be infinite.
  double Uniform() { return (static_cast<double>(bits() >> 11) + 0.5) * 0x1p-53; }
  double Next() {
    // Each draw uses two uniforms, the radius first. Separate statements fix that order, which the
    // language leaves open within one expression.
    const double radius = std::sqrt(-2 * std::log(Uniform()));
    return radius * std::cos(2 * std::numbers::pi * Uniform());
  }
};

template <typename Build, typename M>
std::vector<Build> Draw(const M& m, const std::vector<Source>& sources, int count, std::uint64_t seed) {
  Normal normal{std::mt19937_64(seed)};
  std::vector<Build> builds;
  for (int i = 0; i < count; ++i) {
    Point p = Nominal(sources);
    // Draws are not clipped, so about 0.27 % of them fall outside the band. A source with a band
    // of 0 still uses up its draw.
    for (const Source& s : sources) p[s.acts] = s.nominal + s.band / 3 * normal.Next();
    builds.push_back({m.Built(p), TimerFactor(p, m.nominalSupply)});
  }
  return builds;
}

}  // namespace

// Applies the same tolerance and drift that the factors r1 to c already contain, so a model uses
// one or the other for a part; using both would count them twice.
double SpreadBuild::Drifted(double value, SpreadPart part) const {
  const auto i = static_cast<std::size_t>(part);
  return value * (1 + tolerance[i]) * (1 + coefficient[i] * (temperature - kReference));
}

Spread CircuitSpread(const SpreadModel& model, const SpreadPartNames& names, TimerMode mode, TimerFamily timer,
                     const SpreadParts& kinds, const SpreadBands& bands, std::span<const double> pots,
                     std::optional<double> asked, double aimPot, SpreadScope scope) {
  Handed m;
  m.model = model;
  m.mode = mode;
  m.nominalSupply = (bands.supplyLow + bands.supplyHigh) / 2;
  std::vector<Source> sources;
  AddParts(sources, kinds, names);
  AddCommon(sources, mode, timer, m.nominalSupply, bands);
  return Work(m, std::move(sources), bands, pots, asked, aimPot, scope);
}

std::vector<CircuitBuild> CircuitBuilds(const SpreadPartNames& names, TimerMode mode, TimerFamily timer,
                                        const SpreadParts& kinds, const SpreadBands& bands, int count,
                                        std::uint64_t seed) {
  // No model is set, because drawing builds needs only the factors and the timer's error, not the
  // circuit's result.
  Handed m;
  m.mode = mode;
  m.nominalSupply = (bands.supplyLow + bands.supplyHigh) / 2;
  std::vector<Source> sources;
  AddParts(sources, kinds, names);
  AddCommon(sources, mode, timer, m.nominalSupply, bands);
  return Draw<CircuitBuild>(m, sources, count, seed);
}

std::optional<std::array<CircuitBuild, 2>> CircuitWorstBuilds(const SpreadModel& model, const SpreadPartNames& names,
                                                              TimerMode mode, TimerFamily timer,
                                                              const SpreadParts& kinds, const SpreadBands& bands,
                                                              double pot) {
  Handed m;
  m.model = model;
  m.mode = mode;
  m.nominalSupply = (bands.supplyLow + bands.supplyHigh) / 2;
  std::vector<Source> sources;
  AddParts(sources, kinds, names);
  AddCommon(sources, mode, timer, m.nominalSupply, bands);
  const Worst w = WorstCase(m, sources, pot);
  if (!w.ok) return std::nullopt;
  // The timer's error travels beside the build, since Built leaves it out of the parts' factors.
  return std::array<CircuitBuild, 2>{{{m.Built(w.minAt), TimerFactor(w.minAt, m.nominalSupply)},
                                      {m.Built(w.maxAt), TimerFactor(w.maxAt, m.nominalSupply)}}};
}

std::optional<double> TrimmedCircuitWorst(const SpreadModel& model, const SpreadPartNames& names, TimerMode mode,
                                          TimerFamily timer, const SpreadParts& kinds, const SpreadBands& bands,
                                          double asked, double aimPot) {
  Handed m;
  m.model = model;
  m.mode = mode;
  m.nominalSupply = (bands.supplyLow + bands.supplyHigh) / 2;
  std::vector<Source> sources;
  AddParts(sources, kinds, names);
  AddCommon(sources, mode, timer, m.nominalSupply, bands);
  return Trimmed(m, sources, asked, aimPot);
}

SpreadBands DefaultBands(double supply) { return {supply * 0.9, supply * 1.1, 0, 70}; }

}  // namespace trilloben
