#include "fit/fit.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <exception>
#include <functional>
#include <iterator>
#include <limits>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <tuple>

namespace trilloben {
namespace {

constexpr double kHalf = 0.5;
constexpr double kLn2 = 0.69314718055994531;
// The solve stops once it is this close, or after this many model calls.
constexpr double kSolveClose = 1e-3;
constexpr int kSolveSteps = 12;
// Standard values scored on each side of a solved resistance. An oscillator
// has two resistors to play against each other; a one-shot's pot trims
// it mostly one way, so its R1 needs more room (and its model is cheap).
constexpr std::ptrdiff_t kOscillatorNeighbours = 1;
constexpr std::ptrdiff_t kOneShotNeighbours = 3;
// The trigger's pull-up current, and the share of the pulse within which pin
// 2 must recover; no coupling capacitor larger than the 1 uF drawn. (A
// long pulse keeps pin 2 low for a good while: a few milliseconds pass a
// simulation that steps seconds at a time by.)
constexpr double kPullUpCurrent = 100e-6;
constexpr double kTriggerShare = 0.25;
constexpr double kLargestCoupling = 1e-6;

}  // namespace

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
void JudgeOnThreads(std::size_t count, const std::function<void(std::size_t)>& judge) {
  constexpr std::size_t kJudgedEach = 8;  // fewer per thread are not worth one
  constexpr unsigned kMostJudges = 8;
  const unsigned cores = std::max(1u, std::min(std::thread::hardware_concurrency(), kMostJudges));
  const std::size_t helpers = std::min<std::size_t>(cores - 1, count / kJudgedEach);
  std::atomic<std::size_t> next{0};
  std::exception_ptr failed;
  std::mutex failing;
  const auto work = [&] {
    try {
      for (std::size_t i; (i = next++) < count;) judge(i);
    } catch (...) {
      const std::lock_guard<std::mutex> lock(failing);
      if (!failed) failed = std::current_exception();
      next = count;
    }
  };
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < helpers; ++t) {
    try {
      threads.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // no more threads: the rest is judged here
    }
  }
  work();
  for (std::thread& t : threads) t.join();
  if (failed) std::rethrow_exception(failed);
}
#endif

namespace {

// Up to `n` list values below `x` and as many at or above it.
std::vector<double> Around(const std::vector<double>& list, double x, std::ptrdiff_t n) {
  const auto at = std::lower_bound(list.begin(), list.end(), x);
  const auto from = std::prev(at, std::min(n, std::distance(list.begin(), at)));
  const auto to = std::next(at, std::min(n, std::distance(at, list.end())));
  return {from, to};
}

std::vector<double> Within(const std::vector<double>& list, double lowest, double highest) {
  std::vector<double> out;
  std::copy_if(list.begin(), list.end(), std::back_inserter(out),
               [&](double v) { return v >= lowest && v <= highest; });
  return out;
}

// Every capacitor and pot of the stock within the limits, each pair in turn:
// the outer loops of both searches.
template <typename Visit>
void ForEachCapacitorAndPot(const FitStock& stock, const FitLimits& limits, Visit visit) {
  const auto caps = Within(stock.capacitors, limits.minCapacitor, limits.maxCapacitor);
  const auto pots = stock.untrimmed ? std::vector<double>{0}
                                    : Within(stock.pots, 0, limits.maxPot > 0 ? limits.maxPot : HUGE_VAL);
  for (double c : caps)
    for (double pot : pots) visit(c, pot);
}

// The stock as the search needs it: positive finite values, ascending, once
// each, whatever order a user's own value file keeps.
std::vector<double> Clean(std::vector<double> list) {
  std::erase_if(list, [](double v) { return !(v > 0 && std::isfinite(v)); });
  std::sort(list.begin(), list.end());
  list.erase(std::unique(list.begin(), list.end()), list.end());
  return list;
}

FitStock Clean(const FitStock& s) {
  return {Clean(s.resistors), Clean(s.pots), Clean(s.capacitors), s.untrimmed};
}

bool ChainFits(double resistance, const FitLimits& limits) {
  return limits.maxChainResistance <= 0 || resistance <= limits.maxChainResistance;
}

bool Valid(double v) { return v > 0 && std::isfinite(v); }

// Error, trim and spread of a candidate from its value at half track and
// `at` (its value at any setting): the rest of the track is stepped only
// when half track is close and `alsoClose` (the duty, say) holds there.
// Without a pot, being close is all it can do.
template <typename At>
FitStanding Stand(double asked, double spread, double half, bool alsoClose, bool trimmed, At at) {
  FitStanding s;
  s.error = Valid(half) ? half / asked - 1 : std::numeric_limits<double>::infinity();
  s.trimLowest = s.trimHighest = half;
  if (!(std::abs(s.error) <= kFitValueTolerance && alsoClose)) return s;
  if (!trimmed) {
    s.meetsGoal = true;
    return s;
  }
  bool valid = true;
  const auto take = [&](double x) {
    const double v = at(x);
    valid = valid && Valid(v);
    s.trimLowest = std::min(s.trimLowest, v);
    s.trimHighest = std::max(s.trimHighest, v);
  };
  const auto judge = [&] {
    s.meetsGoal = valid && s.trimLowest <= asked && asked <= s.trimHighest;
    s.coversSpread =
        valid && s.trimLowest <= asked * (1 - spread) && s.trimHighest >= asked * (1 + spread);
    s.fineTrim = s.coversSpread &&
                 s.trimHighest / s.trimLowest <= kFitFinestTrimShare * (1 + spread) / (1 - spread);
  };
  take(0);
  take(1);
  judge();
  // Steps between can only widen the trim (by little in these circuits), so
  // they are taken only when the ends fall short.
  if (!valid || (s.meetsGoal && s.coversSpread)) return s;
  for (int i = 1; i < kFitTrackSteps; ++i)
    if (2 * i != kFitTrackSteps) take(static_cast<double>(i) / kFitTrackSteps);
  judge();
  return s;
}

int Tier(const FitStanding& s) {
  if (!s.meetsGoal) return 3;
  return s.fineTrim ? 0 : s.coversSpread ? 1 : 2;
}

// One order for all: by the trim's standing (Tier), then by the size of the
// error at half track, once each. The best is first and each runner-up
// follows it under the same rule.
template <typename Candidate, typename Key>
std::vector<Candidate> Ordered(std::vector<Candidate> all, Key key) {
  std::sort(all.begin(), all.end(), [&](const Candidate& a, const Candidate& b) {
    return std::make_tuple(Tier(a.standing), std::abs(a.standing.error), key(a)) <
           std::make_tuple(Tier(b.standing), std::abs(b.standing.error), key(b));
  });
  all.erase(std::unique(all.begin(), all.end(),
                        [&](const Candidate& a, const Candidate& b) { return key(a) == key(b); }),
            all.end());
  return all;
}

// The runs at kFitSettings, from the model.
template <typename Candidate, typename Model>
std::function<void(Candidate&)> RunsOf(const Model& model) {
  return [model](Candidate& c) {
    for (std::size_t i = 0; i < kFitSettings.size(); ++i) c.runs[i] = model(c.parts, kFitSettings[i]);
  };
}

// --- oscillator ------------------------------------------------------------

struct OscillatorSearch {
  const OscillatorAsk& ask;
  const FitStock& stock;
  const FitLimits& limits;
  const OscillatorModel& model;
  double duty;  // aimed for
  std::vector<OscillatorCandidate> found;

  // R1 and R2 for this capacitor and pot, from the charge and discharge
  // times the ask needs; nothing when this pot leaves no room for them.
  std::optional<std::array<double, 2>> Solve(double c, double pot) const {
    const double high = duty / ask.frequency;
    const double low = (1 - duty) / ask.frequency;
    const double inCircuit = pot * kHalf;
    // Each path's resistance, first as the plain exponential charge has it.
    double charge = high / (kLn2 * c);
    double discharge = low / (kLn2 * c);
    for (int step = 0; step < kSolveSteps; ++step) {
      const double r1 = charge - inCircuit;
      const double r2 = discharge - inCircuit;
      if (!(r1 >= limits.minResistor && r2 >= limits.minResistor)) return std::nullopt;
      if (!ChainFits(r1 + r2 + pot, limits)) return std::nullopt;
      const OscillatorResponse got = model({r1, r2, pot, c}, kHalf);
      const double gotHigh = got.duty / got.frequency;
      const double gotLow = (1 - got.duty) / got.frequency;
      if (!(got.frequency > 0 && gotHigh > 0 && gotLow > 0)) return std::nullopt;
      if (std::abs(got.frequency / ask.frequency - 1) < kSolveClose &&
          std::abs(got.duty - duty) < kSolveClose)
        return std::array{r1, r2};
      charge *= high / gotHigh;
      discharge *= low / gotLow;
    }
    return std::array{charge - inCircuit, discharge - inCircuit};
  }

  void Score(const OscillatorChoice& parts) {
    OscillatorCandidate cand{parts, {}, {}};
    const OscillatorResponse half = model(parts, kHalf);
    if (!half.trusted) return;
    const bool dutyClose = !ask.duty || std::abs(half.duty - *ask.duty) <= kFitDutyTolerance;
    cand.standing = Stand(ask.frequency, ask.spread, half.frequency, dutyClose, parts.pot > 0,
                          [&](double x) { return model(parts, x).frequency; });
    found.push_back(cand);
  }

  void Run() {
    ForEachCapacitorAndPot(stock, limits, [&](double c, double pot) {
      const auto solved = Solve(c, pot);
      if (!solved) return;
      for (double r1 : Around(stock.resistors, (*solved)[0], kOscillatorNeighbours)) {
        for (double r2 : Around(stock.resistors, (*solved)[1], kOscillatorNeighbours)) {
          if (r1 < limits.minResistor || r2 < limits.minResistor) continue;
          if (!ChainFits(r1 + r2 + pot, limits)) continue;
          Score({r1, r2, pot, c});
        }
      }
    });
  }
};

// --- one-shot --------------------------------------------------------------

struct OneShotSearch {
  const OneShotAsk& ask;
  const FitStock& stock;
  const FitLimits& limits;
  const OneShotModel& model;
  std::array<double, 2> trigger;  // R2, C1
  std::vector<OneShotCandidate> found;

  OneShotChoice Parts(double r1, double pot, double c) const {
    return {r1, pot, c, trigger[0], trigger[1]};
  }

  // R1 for this capacitor and pot. The pulse grows with R1, so each step
  // scales R1 by what is missing; where the pot is too large for R1 to time
  // at all, R1 doubles.
  std::optional<double> Solve(double c, double pot) const {
    double r1 = std::max(ask.pulse / (1.1 * c) - pot * kHalf, limits.minResistor);
    for (int step = 0; step < kSolveSteps; ++step) {
      if (!ChainFits(r1 + pot, limits)) return std::nullopt;
      const double got = model(Parts(r1, pot, c), kHalf);
      if (!(got > 0)) {
        r1 *= 2;
        continue;
      }
      if (std::abs(got / ask.pulse - 1) < kSolveClose) break;
      r1 *= ask.pulse / got;
    }
    if (!(r1 >= limits.minResistor)) return std::nullopt;
    return r1;
  }

  void Score(const OneShotChoice& parts) {
    OneShotCandidate cand{parts, {}, {}};
    const double half = model(parts, kHalf);
    if (!(half > 0)) return;  // the model passes over it
    cand.standing = Stand(ask.pulse, ask.spread, half, true, parts.pot > 0,
                          [&](double x) { return model(parts, x); });
    found.push_back(cand);
  }

  void Run() {
    ForEachCapacitorAndPot(stock, limits, [&](double c, double pot) {
      const auto solved = Solve(c, pot);
      if (!solved) return;
      for (double r1 : Around(stock.resistors, *solved, kOneShotNeighbours)) {
        if (r1 < limits.minResistor || !ChainFits(r1 + pot, limits)) continue;
        Score(Parts(r1, pot, c));
      }
    });
  }
};

}  // namespace

template <typename Candidate>
std::vector<Candidate> FitRanking<Candidate>::Best(int alternatives) {
  const auto keep = 1 + static_cast<std::size_t>(std::max(alternatives, 0));
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  // One by one, as the page has no threads to share them.
  while (kept_.size() < keep && reached_ < ordered_.size()) {
    Candidate& c = ordered_[reached_++];
    if (holds_ && !holds_(c.parts)) continue;
    if (finish_) finish_(c);
    kept_.push_back(c);
  }
#else
  while (kept_.size() < keep && reached_ < ordered_.size()) {
    // Fewer than `wanted` more can never do, so judging that many at once
    // judges none that one by one would not, and keeps the same.
    const std::size_t wanted = std::min(keep - kept_.size(), ordered_.size() - reached_);
    std::vector<char> held(wanted, 1);
    if (holds_)
      JudgeTogether(wanted, [&](std::size_t i) { held[i] = holds_(ordered_[reached_ + i].parts) ? 1 : 0; });
    for (std::size_t i = 0; i < wanted; ++i) {
      Candidate& c = ordered_[reached_ + i];
      if (!held[i]) continue;
      if (finish_) finish_(c);
      kept_.push_back(c);
    }
    reached_ += wanted;
  }
#endif
  return {kept_.begin(), kept_.begin() + static_cast<std::ptrdiff_t>(std::min(keep, kept_.size()))};
}
template class FitRanking<OscillatorCandidate>;
template class FitRanking<OneShotCandidate>;

OscillatorRanking RankOscillator(const OscillatorAsk& ask, const FitStock& stock, const FitLimits& limits,
                                 const OscillatorModel& model, const OscillatorCheck& holds) {
  if (!(ask.frequency > 0)) return {};
  const FitStock clean = Clean(stock);
  OscillatorSearch search{ask, clean, limits, model, ask.duty.value_or(kHalf), {}};
  search.Run();
  return {Ordered(std::move(search.found),
                  [](const OscillatorCandidate& c) {
                    return std::make_tuple(c.parts.r1, c.parts.r2, c.parts.pot, c.parts.c);
                  }),
          holds, RunsOf<OscillatorCandidate>(model)};
}

OneShotRanking RankOneShot(const OneShotAsk& ask, const FitStock& stock, const FitLimits& limits,
                           const OneShotModel& model, const OneShotCheck& holds) {
  if (!(ask.pulse > 0)) return {};
  const FitStock clean = Clean(stock);
  const auto trigger = SizeTriggerNetwork(ask.pulse, ask.supply, clean, limits);
  if (!trigger) return {};
  OneShotSearch search{ask, clean, limits, model, *trigger, {}};
  search.Run();
  return {Ordered(std::move(search.found),
                  [](const OneShotCandidate& c) {
                    return std::make_tuple(c.parts.r1, c.parts.pot, c.parts.c);
                  }),
          holds, RunsOf<OneShotCandidate>(model)};
}

std::vector<OscillatorCandidate> FitOscillator(const OscillatorAsk& ask, const FitStock& stock,
                                               const FitLimits& limits, const OscillatorModel& model,
                                               const OscillatorCheck& holds) {
  return RankOscillator(ask, stock, limits, model, holds).Best(ask.alternatives);
}

std::vector<OneShotCandidate> FitOneShot(const OneShotAsk& ask, const FitStock& stock, const FitLimits& limits,
                                         const OneShotModel& model, const OneShotCheck& holds) {
  return RankOneShot(ask, stock, limits, model, holds).Best(ask.alternatives);
}

std::optional<std::array<double, 2>> SizeTriggerNetwork(double pulse, double supply,
                                                        const FitStock& stock,
                                                        const FitLimits& limits) {
  const FitStock clean = Clean(stock);
  const auto caps = Within(clean.capacitors, limits.minCapacitor,
                           std::min(limits.maxCapacitor, kLargestCoupling));
  const auto resistors =
      Within(clean.resistors, limits.minResistor, std::numeric_limits<double>::infinity());
  if (caps.empty() || resistors.empty() || !(pulse > 0)) return std::nullopt;
  const double recovery = pulse * kTriggerShare;  // the longest R2 x C1
  // The pull-up nearest its target, or smaller when even the smallest
  // capacitor would hold pin 2 too long.
  const double target = std::min(supply / kPullUpCurrent, recovery / caps.front());
  auto r2 = std::min_element(resistors.begin(), resistors.end(), [&](double a, double b) {
    return std::abs(a - target) < std::abs(b - target);
  });
  while (*r2 * caps.front() > recovery) {
    if (r2 == resistors.begin()) return std::nullopt;
    --r2;
  }
  auto c1 = std::upper_bound(caps.begin(), caps.end(), recovery / *r2);
  if (c1 != caps.begin()) --c1;
  return std::array{*r2, *c1};
}

}  // namespace trilloben
