// Fitting a timer circuit: standard values for its parts such that,
// with R3 at half its track, they deliver what was asked, and R3's track
// from end to end trims across it.
//
// The search never tries every combination. For each capacitor and pot it
// solves for the resistances the asked value needs, on the delivered-value
// model it is handed, and then scores only the standard values around that
// solution. The model alone says what parts deliver; the search knows
// nothing of the circuit's relations.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace trilloben {

// An oscillator's parts: R1, R2, the pot R3 (its whole track) and the
// timing capacitor.
struct OscillatorChoice {
  double r1 = 0;
  double r2 = 0;
  double pot = 0;
  double c = 0;
};
struct OscillatorResponse {
  double frequency = 0;  // Hz; not above 0 when it does not oscillate
  double duty = 0;       // the output's high share, 0 to 1
  // False where the model knows its figures do not hold (the circuit keeps
  // switching instead); at half track that rules the candidate out, and a
  // model need judge it nowhere else.
  bool trusted = true;
};
// What candidate parts deliver with R3 at `setting` (0 to 1) of its track.
using OscillatorModel = std::function<OscillatorResponse(const OscillatorChoice&, double setting)>;

// A one-shot's parts: R1, the pot R3 and the timing capacitor, and the
// trigger network (R2 the pull-up, C1 the coupling capacitor).
struct OneShotChoice {
  double r1 = 0;
  double pot = 0;
  double c = 0;
  double r2 = 0;
  double c1 = 0;
};
// The pulse in seconds with R3 at `setting`; not above 0 when none comes out.
using OneShotModel = std::function<double(const OneShotChoice&, double setting)>;

// The values to choose from, in any order (a user's own value file need not
// be sorted); values that are not positive and finite are left out.
struct FitStock {
  std::vector<double> resistors;   // ohms
  std::vector<double> pots;        // ohms, whole tracks
  std::vector<double> capacitors;  // farads
  bool untrimmed = false;          // no pot at all: the fixed resistors time it alone
};

// What the chosen parts must keep to, from the timer's and the parts' limits.
struct FitLimits {
  double minResistor = 1e3;       // each fixed resistor, ohms
  double maxChainResistance = 0;  // the timing chain's whole resistance, ohms; 0: no limit
  double minCapacitor = 100e-12;  // farads
  double maxCapacitor = 1000e-6;
  double maxPot = 0;  // the pot's whole track, ohms; 0: no limit
};

// The goal: the delivered value at half track within this share of asked,
// and the asked duty within this many fractions of the period.
inline constexpr double kFitValueTolerance = 0.02;
inline constexpr double kFitDutyTolerance = 0.02;

// Pot settings the delivered values are given for: R3 at 0, half and 1.
inline constexpr std::array<double, 3> kFitSettings = {0.0, 0.5, 1.0};

struct OscillatorAsk {
  double frequency = 0;        // Hz
  std::optional<double> duty;  // 0.05 to 0.95; none: aim for the drawn 50 %
  double spread = 0.01;        // the resistors' tolerance, a fraction
  int alternatives = 0;        // how many runners-up to keep
};
struct OneShotAsk {
  double pulse = 0;   // s
  double supply = 9;  // V, for the trigger's pull-up
  double spread = 0.01;
  int alternatives = 0;
};

// How a candidate stands against the goal.
struct FitStanding {
  double error = 0;  // delivered / asked - 1 at half track, signed
  // The least and most it delivers anywhere along R3's track, found by
  // stepping along it (the drawn circuits need not move one way only).
  // Stepped only for candidates within tolerance at half track; from the
  // three runs for the rest.
  double trimLowest = 0;
  double trimHighest = 0;
  bool meetsGoal = false;     // within tolerance at half track (and duty), trim (if any) contains asked
  bool coversSpread = false;  // the trim reaches asked with the resistors off by the spread
  // Covers the spread with a trim no wider than twice what that needs: R3
  // is not touchy, and the circuit stays clear of settings where its
  // timing collapses.
  bool fineTrim = false;
};

// How much wider than the spread needs a fine trim may be.
inline constexpr double kFitFinestTrimShare = 2;

// Steps along the track when looking for the trim's ends.
inline constexpr int kFitTrackSteps = 4;

struct OscillatorCandidate {
  OscillatorChoice parts;
  std::array<OscillatorResponse, 3> runs;  // at kFitSettings
  FitStanding standing;
};
struct OneShotCandidate {
  OneShotChoice parts;
  std::array<double, 3> runs;  // pulses at kFitSettings
  FitStanding standing;
};

// The best candidate first, then up to `alternatives` others, all under
// kFitRankingRule. Empty when the stock offers no part for some place (no
// capacitor within the limits, say).
inline constexpr const char* kFitRankingRule =
    "Ranked first by what R3's trim can do (a fine trim across the resistors' whole tolerance, "
    "then a trim that covers it, then one that reaches the ask, then one that does not), then by "
    "the error at the aimed setting; the chosen design is the first under this rule and each "
    "alternative follows it.";
// The same ranking without a pot, where the parts as built are all there is.
inline constexpr const char* kFitUntrimmedRankingRule =
    "Ranked by whether the parts as built (no pot) deliver the ask within 2 % (and any duty "
    "asked within 2 points), then by the error; the chosen design is the first under this rule "
    "and each alternative follows it.";
// Whether candidate parts hold up beyond what the model's figures say (they
// switch cleanly across the parts' spread, say): judged only for the
// candidates the ranking reaches, in its order, so that a costly judgement
// is paid for few. None: every candidate holds. A check may be called from
// several threads at once (JudgeTogether), so it keeps no state.
using OscillatorCheck = std::function<bool(const OscillatorChoice&)>;
using OneShotCheck = std::function<bool(const OneShotChoice&)>;

// `judge(i)` for each i below `count`, on several threads where there are
// enough to share and the platform has them: a guarantee's fit judges some
// two hundred candidates, each a few hundred model evaluations. Each
// judgement must write only its own result. Without threads (the page),
// a plain loop.
void JudgeOnThreads(std::size_t count, const std::function<void(std::size_t)>& judge);
template <typename Judge>
void JudgeTogether(std::size_t count, Judge judge) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  for (std::size_t i = 0; i < count; ++i) judge(i);
#else
  JudgeOnThreads(count, judge);
#endif
}

// A search's candidates in the ranking's order, each judged by its check
// (and given its runs) only when the ranking first reaches it: asking for
// the best alone and later for more works neither the search nor any
// judgement twice.
template <typename Candidate>
class FitRanking {
 public:
  using Check = std::function<bool(const decltype(Candidate::parts)&)>;
  using Finish = std::function<void(Candidate&)>;  // fills its runs
  FitRanking() = default;
  FitRanking(std::vector<Candidate> ordered, Check holds, Finish finish)
      : ordered_(std::move(ordered)), holds_(std::move(holds)), finish_(std::move(finish)) {}
  // The best that holds first, then up to `alternatives` others.
  std::vector<Candidate> Best(int alternatives);
  // How the first in order stands, held or not: none that holds stands
  // better. Null when the search found nothing.
  const FitStanding* Leading() const { return ordered_.empty() ? nullptr : &ordered_.front().standing; }

 private:
  std::vector<Candidate> ordered_;
  std::size_t reached_ = 0;  // of ordered_, judged
  std::vector<Candidate> kept_;
  Check holds_;
  Finish finish_;
};
using OscillatorRanking = FitRanking<OscillatorCandidate>;
using OneShotRanking = FitRanking<OneShotCandidate>;

// The whole search, ranked; FitOscillator and FitOneShot take its best.
OscillatorRanking RankOscillator(const OscillatorAsk& ask, const FitStock& stock, const FitLimits& limits,
                                 const OscillatorModel& model, const OscillatorCheck& holds = nullptr);
OneShotRanking RankOneShot(const OneShotAsk& ask, const FitStock& stock, const FitLimits& limits,
                           const OneShotModel& model, const OneShotCheck& holds = nullptr);
std::vector<OscillatorCandidate> FitOscillator(const OscillatorAsk& ask, const FitStock& stock,
                                               const FitLimits& limits, const OscillatorModel& model,
                                               const OscillatorCheck& holds = nullptr);
std::vector<OneShotCandidate> FitOneShot(const OneShotAsk& ask, const FitStock& stock, const FitLimits& limits,
                                         const OneShotModel& model, const OneShotCheck& holds = nullptr);

// The trigger network for a pulse: the pull-up for about 100 uA from the
// supply, and the largest coupling capacitor up to the 1 uF drawn that lets
// pin 2 recover within a quarter of the pulse, so a held button cannot
// stretch it. Nothing when the stock has no pair within the limits.
std::optional<std::array<double, 2>> SizeTriggerNetwork(double pulse, double supply,
                                                        const FitStock& stock,
                                                        const FitLimits& limits);

}  // namespace trilloben
