// Standard values in place of the program's own, by the circuit's fit.
#include <algorithm>
#include <cmath>

#include "circuits/circuits.h"
#include "design/lookup.h"
#include "design/parts.h"
#include "design/value_file.h"
#include "files/input_file.h"
#include "fit/fit.h"
#include "fit/series.h"
#include "screen/number_format.h"
#include "spread/leakage.h"
#include "study/study.h"
#include "text/notation.h"
#include "text/plain.h"

namespace trilloben {
namespace {

// How many of the fit's ranking a guarantee looks through for parts that keep it.
constexpr int kGuaranteeCandidates = 200;

// Every value of a value file, in file order; the fit holds them all at
// once, so a file past the inputs' cap is refused.
std::vector<double> AllValues(ValueSource& files, std::string_view dosPath) {
  try {
    ValueFile file = OpenValueFile(files, dosPath, kAtSelectResistor);
    if (file.records->Count() > static_cast<std::int64_t>(kMostInputBytes / kValueRecordBytes))
      throw NoFit("--fit: " + std::string(dosPath) + " is larger than 4 MiB, more than a fit can take (" +
                  "--series chooses from a standard series instead)");
    std::vector<double> values;
    for (std::int64_t n = 1; n <= file.records->Count(); ++n) values.push_back(ReadValueRecord(file, n));
    return values;
  } catch (const LookupStop& stop) {
    throw FitFailed(std::string(dosPath) + " cannot be read for the fit: " + std::string(stop.message));
  }
}

// The panel's rows for a design the screens never made: D1, IC1 and Vcc
// shown as built.
void ShowBuilt(std::vector<Part>& panel, TimerFamily timer, DiodeKind diode, double supply) {
  for (Part& part : panel) {
    if (part.part == "D1") part.shown = std::string(Diode(diode).name);
    else if (part.part == "IC1" && timer != TimerFamily::NE555) part.shown = std::string(Timer(timer).name);
    else if (part.part == "Vcc") part.shown = Trim(FormatNumber(static_cast<float>(supply))) + " Vdc";
  }
}

// A panel row with another value, shown as the panel shows such a value.
void SetValue(Part& part, double value) {
  part.value = static_cast<float>(value);
  part.shown = EngineeringText(part.unit == "ohm" ? FormatResistance(static_cast<float>(value))
                                                  : FormatCapacitance(static_cast<float>(value)));
  if (!part.computed) part.shown.erase(0, 1);  // fixed texts start where a sign would stand
}

std::vector<Part> WithValues(std::vector<Part> parts, const std::vector<PartValue>& values) {
  for (Part& part : parts)
    for (const PartValue& v : values)
      if (part.part == v.reference) SetValue(part, v.value);
  return parts;
}

// What a candidate's parts give the spread: its own timing capacitor, typed
// by the bill of materials' own rules.
SpreadKinds CandidateKinds(double resistorTolerance, double capacitor, double supply, TimerFamily timer) {
  const std::vector<BomPart> parts{{"R1", PartRole::TimingResistor, 1e4, "ohm", ""},
                                   {"R3", PartRole::Trimmer, 1e4, "ohm", ""},
                                   {"C", PartRole::TimingCapacitor, capacitor, "F", ""}};
  return SpreadKindsOf(BillOfMaterials(parts, {resistorTolerance, HighestSupply(supply), timer, DiodeKind::None}),
                       "C", resistorTolerance);
}

// How many of the fit's ranking the search for parts that leak less looks
// through: film capacitors rank far down a long delay's list, behind the
// electrolytics of every pot.
constexpr int kLeakageCandidates = 2000;

// The candidate's leakage against its charging current, built on `base`
// (its timer, supply and the rest) with the capacitor the bill of materials
// would give it; 0 for a circuit without the figure.
double LeakageOf(const Study& s, const CircuitParts& base, const FitFound& c, double tolerance) {
  if (s.kind->leakage == nullptr) return 0;
  const CircuitParts candidate = WithPartValues(base, c.values);
  const SpreadKinds k = CandidateKinds(tolerance, ValueOf(candidate, s.kind->words.timingCapacitor),
                                       candidate.supply, candidate.timer);
  return s.kind->leakage(candidate, k.parts.capacitor, k.ratedVolts).ratio;
}

bool FirstLeaks(const Study& s, const CircuitParts& base, const std::vector<FitFound>& found, double tolerance) {
  return !found.empty() && LeakageOf(s, base, found.front(), tolerance) > kLeakageShare;
}

// Among the parts that meet the goal, those whose capacitor and timer leak
// at most 1 % of the charging current come first (a film capacitor, larger
// resistors), the fit's order kept within each.
void LowLeakageFirst(const Study& s, const CircuitParts& base, std::vector<FitFound>& found, double tolerance) {
  std::stable_partition(found.begin(), found.end(), [&](const FitFound& c) {
    return c.meetsGoal && LeakageOf(s, base, c, tolerance) <= kLeakageShare;
  });
}

// The circuit's search on `base`, what leaks less first where its best
// leaks more than 1 %: without a guarantee from a wider ranking, cut back
// to the alternatives asked; with one, within the ranking it looks through.
FitOutcome Search(const Study& s, const CircuitParts& base, const FitAskOf& ask, const FitStock& stock,
                  const FitOptions& o, double tolerance) {
  FitOutcome outcome = s.kind->fit(ask, base, stock);
  if (!FirstLeaks(s, base, outcome.found, tolerance)) return outcome;
  if (!o.guarantee) {
    FitAskOf wider = ask;
    wider.ranked = std::max(o.alternatives, kLeakageCandidates);
    outcome = s.kind->fit(wider, base, stock);
  }
  LowLeakageFirst(s, base, outcome.found, tolerance);
  if (!o.guarantee && outcome.found.size() > static_cast<std::size_t>(o.alternatives) + 1)
    outcome.found.resize(static_cast<std::size_t>(o.alternatives) + 1);
  return outcome;
}

// The same, nothing found where the circuit refuses the ask for this
// timer: the asked timer's answer then stands.
FitOutcome SearchOrNothing(const Study& s, const CircuitParts& base, const FitAskOf& ask,
                           const FitStock& stock, const FitOptions& o, double tolerance) {
  try {
    return Search(s, base, ask, stock, o, tolerance);
  } catch (const NoFit&) {
    return {};
  }
}

// Where no search finds parts and no 555 design keeps a delay this long
// from leaking more than 1 %, the fit's refusal names the remedy: the
// program's own design's timing, scaled to the ask.
std::string LeakageRemedyFor(const Study& s, double asked) {
  if (s.kind->leakage == nullptr) return "";
  const SpreadKinds k = CandidateKinds(s.resistorTolerance, ValueOf(s.parts, s.kind->words.timingCapacitor),
                                       s.parts.supply, s.parts.timer);
  Leakage l = s.kind->leakage(s.parts, k.parts.capacitor, k.ratedVolts);
  const double timing = s.kind->figure.unit == "Hz" ? 1 / asked : asked;
  if (!(l.timing > 0 && timing > 0)) return "";
  l.timeConstant *= timing / l.timing;
  l.timing = timing;
  if (LeastLeakageFor(l.timeConstant, l.supply).ratio <= kLeakageShare) return "";
  return ". " + LeakageRemedy(l);
}

// The larger side of every build's worst case against the ask, untrimmed;
// nothing where a corner does not time.
std::optional<double> UntrimmedWorst(const Study& s, const CircuitParts& parts, const SpreadParts& kinds,
                                     const SpreadBands& bands, double asked) {
  const SpreadRun run = s.kind->spread(parts, kinds, bands, {0.5}, asked, 0.5).runs.at(0);
  if (!run.works) return std::nullopt;
  return std::max(1 - run.min / asked, run.max / asked - 1);
}

// The candidates, in the fit's order, whose every build keeps within the
// guarantee, with R3 trimmed or without a pot (`trimmed` false), `keep` of
// them at most; `closest` the least worst case among all, nothing where no
// trim covers its builds or none times at every corner.
std::vector<FitFound> Guaranteed(const Study& s, const CircuitParts& base, const std::vector<FitFound>& found,
                                 double bound, std::size_t keep, double tolerance, const SpreadBands& bands,
                                 double asked, bool trimmed, std::optional<double>& closest, double& chosenWorst) {
  const auto worstOf = [&](const FitFound& c) {
    const CircuitParts candidate = WithPartValues(base, c.values);
    const SpreadKinds k = CandidateKinds(tolerance, ValueOf(candidate, s.kind->words.timingCapacitor),
                                         candidate.supply, candidate.timer);
    return trimmed ? s.kind->trimmedWorst(candidate, k.parts, bands, asked, 0.5)
                   : UntrimmedWorst(s, candidate, k.parts, bands, asked);
  };
  std::vector<FitFound> kept;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  // One by one, as the page has no threads to share them.
  for (const FitFound& c : found) {
    const std::optional<double> worst = worstOf(c);
    if (worst && (!closest || *worst < *closest)) closest = worst;
    if (!worst || *worst > bound) continue;
    if (kept.empty()) chosenWorst = *worst;
    kept.push_back(c);
    if (kept.size() >= keep) break;
  }
#else
  constexpr std::size_t kGuaranteeBatch = 48;  // judged at once
  for (std::size_t from = 0; from < found.size() && kept.size() < keep;) {
    // Judged a batch at a time, and taken in order up to the last kept:
    // what lies past it in its batch is left unread.
    const std::size_t batch = std::min(std::max(keep - kept.size(), kGuaranteeBatch), found.size() - from);
    std::vector<std::optional<double>> worsts(batch);
    JudgeTogether(batch, [&](std::size_t i) { worsts[i] = worstOf(found[from + i]); });
    for (std::size_t i = 0; i < batch && kept.size() < keep; ++i) {
      const std::optional<double>& worst = worsts[i];
      if (worst && (!closest || *worst < *closest)) closest = worst;
      if (!worst || *worst > bound) continue;
      if (kept.empty()) chosenWorst = *worst;
      kept.push_back(found[from + i]);
    }
    from += batch;
  }
#endif
  return kept;
}

// Where the timer was left to the fit and the asked one's best leaks more
// than 1 % of its charging current (or it finds nothing), a CMOS timer's
// pin 6 takes a thousandth of a bipolar one's and its limits allow larger
// resistors: the CMOS timer whose chosen parts (the best, or the first that
// keep a guarantee) meet the goal leaking least, under 1 %, with its search.
struct CmosChoice {
  TimerFamily timer;
  FitOutcome outcome;
  double ratio = 0;
};
std::optional<CmosChoice> LessLeakyTimer(const Study& s, const FitOutcome& asked, const FitAskOf& ask,
                                         const FitStock& stock, const FitOptions& o, double tolerance,
                                         const SpreadBands& bands) {
  if (o.timerGiven || s.kind->leakage == nullptr || Timer(s.parts.timer).cmos) return std::nullopt;
  if (!asked.found.empty() && !FirstLeaks(s, s.parts, asked.found, tolerance)) return std::nullopt;
  std::optional<CmosChoice> best;
  for (const TimerData& t : Timers()) {
    if (!t.cmos) continue;
    CircuitParts base = s.parts;
    base.timer = t.family;
    FitOutcome outcome = SearchOrNothing(s, base, ask, stock, o, tolerance);
    if (outcome.found.empty() || !outcome.found.front().meetsGoal) continue;
    // Under a guarantee, the parts it would choose: the first that keep it.
    const FitFound* chosen = &outcome.found.front();
    std::vector<FitFound> kept;
    if (o.guarantee) {
      if (outcome.diode) base.diode = *outcome.diode;
      std::optional<double> closest;
      double worst = 0;
      kept = Guaranteed(s, base, outcome.found, *o.guarantee, 1, tolerance, bands, ask.asked, !o.noTrim, closest,
                        worst);
      if (kept.empty()) continue;
      chosen = &kept.front();
    }
    const double ratio = LeakageOf(s, base, *chosen, tolerance);
    if (ratio <= kLeakageShare && (!best || ratio < best->ratio)) best = CmosChoice{t.family, std::move(outcome), ratio};
  }
  return best;
}

// The ranking of the tool circuits' own designs (Standing in
// circuits/tool/stock.h).
constexpr std::string_view kOwnRankingRule =
    "Ranked first by whether the design delivers the ask within 2 % (and any duty asked within 2 "
    "points), then, among those that do, by how near their resistors sit to the middle of their "
    "range, then by the error; the chosen design is the first under this rule and each "
    "alternative follows it.";

bool SameValues(const CircuitParts& a, const CircuitParts& b) {
  if (a.lines.size() != b.lines.size()) return false;
  for (std::size_t i = 0; i < a.lines.size(); ++i)
    if (a.lines[i].part != b.lines[i].part || a.lines[i].value != b.lines[i].value) return false;
  return true;
}

// The circuit's own search's next best after the chosen design, `count` of
// them at most, each with what it delivers at the study's settings.
std::vector<FitAlternative> RunnersUp(const Study& s, std::size_t count, double aimPot) {
  std::vector<FitAlternative> out;
  for (const CircuitParts& parts : s.kind->designs(*s.ask, count + 1)) {
    if (out.size() == count) break;
    if (SameValues(parts, s.parts)) continue;
    FitAlternative a{parts.lines, {parts.supply, s.delivered.asked, {}}, 0};
    for (const double pot : s.pots) {
      a.delivered.runs.push_back(s.kind->deliver(parts, pot));
      const DeliveredRun& run = a.delivered.runs.back();
      if (pot == aimPot && run.works) a.error = run.value / *s.delivered.asked - 1;
    }
    out.push_back(std::move(a));
  }
  return out;
}

// The duty a circuit's own design was asked for (its --duty input), a fraction.
std::optional<double> AskedDuty(const Study& s) {
  if (!s.ask) return std::nullopt;
  for (const PartValue& input : s.ask->inputs)
    if (input.reference == "--duty") return input.value / 100;
  return std::nullopt;
}

// A circuit designed from standard values already: its design is the fit.
void OwnFit(Study& s, const FitOptions& o) {
  if (s.kind->design == nullptr)
    throw NoFit("--fit: the " + std::string(s.kind->name) + " has no fit of standard values");
  if (o.guarantee)
    throw NoFit("--guarantee: the " + std::string(s.kind->name) +
                " has no trim to bring its builds onto the ask; --fit alone gives its design");
  FitReport report;
  report.asked = *s.delivered.asked;
  report.duty = AskedDuty(s);
  report.rule = kOwnRankingRule;
  report.ownDesign = true;
  const auto aimed = std::find_if(s.delivered.runs.begin(), s.delivered.runs.end(),
                                  [](const DeliveredRun& r) { return r.pot == 0.5; });
  const DeliveredRun& run = aimed != s.delivered.runs.end() ? *aimed : s.delivered.runs.front();
  report.aimPot = run.pot;
  report.error = run.works ? run.value / report.asked - 1 : 0;
  report.meetsGoal = run.works && std::abs(report.error) <= kFitValueTolerance &&
                     (!report.duty || std::abs(run.duty - *report.duty) <= kFitDutyTolerance);
  if (o.alternatives > 0 && s.kind->designs != nullptr && s.ask)
    report.alternatives = RunnersUp(s, static_cast<std::size_t>(o.alternatives), report.aimPot);
  s.fit = std::move(report);
}

}  // namespace

double ResistorSpread(const std::optional<Series>& series, float toleranceClass) {
  if (!series) return toleranceClass / 100.0;
  switch (*series) {
    case Series::E3: return 0.4;
    case Series::E6: return 0.2;
    case Series::E12: return 0.1;
    case Series::E24: return 0.05;
    case Series::E48: return 0.02;
    case Series::E96: return 0.01;
    case Series::E192: return 0.005;
  }
  return 0.01;
}

void Fit(Study& s, const FitOptions& o, ValueSource& files, const SpreadBands& bands) {
  if (s.kind->fit == nullptr) return OwnFit(s, o);
  FitStock stock;
  stock.resistors = o.series ? SeriesValues(*o.series, kSeriesResistorLowest, kSeriesResistorHighest)
                             : AllValues(files, s.resistorFile);
  if (o.noTrim) stock.untrimmed = true;
  else stock.pots = AllValues(files, kPotentiometerFile);
  stock.capacitors = SeriesValues(o.capSeries, kSeriesCapacitorLowest, kSeriesCapacitorHighest);
  const double spread = ResistorSpread(o.series, s.design.toleranceClass);
  FitReport report;
  report.asked = *s.delivered.asked;
  report.duty = o.duty;
  report.aimPot = 0.5;
  report.rule = o.noTrim ? kFitUntrimmedRankingRule : kFitRankingRule;
  s.faithfulParts = s.parts.lines;
  const FitAskOf ask{report.asked, o.duty, spread, o.alternatives,
                     o.guarantee ? std::max(o.alternatives, kGuaranteeCandidates) : o.alternatives, o.diodeGiven};
  FitOutcome outcome = Search(s, s.parts, ask, stock, o, spread);
  if (std::optional<CmosChoice> cmos = LessLeakyTimer(s, outcome, ask, stock, o, spread, bands)) {
    report.timerChange = TimerChange{s.parts.timer, cmos->timer, std::nullopt, cmos->ratio};
    if (!outcome.found.empty()) report.timerChange->fromRatio = LeakageOf(s, s.parts, outcome.found.front(), spread);
    s.parts.timer = cmos->timer;
    outcome = std::move(cmos->outcome);
  }
  if (outcome.diode) s.parts.diode = *outcome.diode;
  report.diodeChoice = outcome.diodeChoice;
  std::vector<FitFound>& found = outcome.found;
  if (o.guarantee && !found.empty()) {
    std::optional<double> closest;
    found = Guaranteed(s, s.parts, found, *o.guarantee, static_cast<std::size_t>(o.alternatives) + 1, spread, bands,
                       report.asked, !o.noTrim, closest, report.guaranteedWorst);
    const std::string none = o.noTrim ? " (no candidate times normally in every build)"
                                      : " (R3's trim cannot cover the builds' spread)";
    if (found.empty())
      throw NoFit("--guarantee: none exists: no standard values keep every build within ±" +
                  PercentText(*o.guarantee) + " of " + FigureText(report.asked, s.kind->figure.unit) +
                  (o.noTrim ? " untrimmed" : " with R3 trimmed") +
                  (closest ? " (the closest keep ±" + PercentText(*closest) + ")" : none));
    report.guarantee = o.guarantee;
  }
  if (found.empty()) throw NoFit(outcome.noneFound + LeakageRemedyFor(s, report.asked));
  const CircuitParts& p = s.parts;
  const auto built = [&](const FitFound& c) {
    std::vector<Part> rows = WithValues(s.panelParts, c.values);
    ShowBuilt(rows, p.timer, p.diode, p.supply);
    // Without a pot the parts list and the bill of materials have no R3.
    if (o.noTrim) std::erase_if(rows, [](const Part& part) { return part.part == "R3"; });
    return rows;
  };
  for (std::size_t i = 1; i < found.size(); ++i)
    report.alternatives.push_back({BuiltParts(PanelLines(built(found[i])), p.timer, p.diode, p.supply),
                                   Delivered{s.delivered.supply, s.delivered.asked, found[i].runs}, found[i].error});
  report.meetsGoal = found[0].meetsGoal;
  report.coversSpread = found[0].coversSpread;
  report.error = found[0].error;
  s.panelParts = built(found[0]);
  s.parts.lines = BuiltParts(PanelLines(s.panelParts), p.timer, p.diode, p.supply);
  if (o.noTrim) {
    s.hasPot = false;
    s.pots = {0};
    report.aimPot = 0;
  }
  s.fit = std::move(report);
  s.delivered.runs.clear();
  Deliver(s);
}

}  // namespace trilloben
