#include "cli/spread_report.h"

#include <algorithm>
#include <cmath>

#include "bom/bom.h"
#include "cli/error_line.h"
#include "cli/monte_carlo.h"
#include "host/exit_status.h"
#include "cli/options.h"
#include "cli/report.h"
#include "files/printable.h"
#include "spread/figures.h"
#include "spread/leakage.h"
#include "spread/recovery.h"
#include "text/notation.h"

namespace trilloben {
namespace {

// "LO:HI", each a number in `unit`.
std::pair<double, double> Band(const std::string& text, Unit unit, const std::string& option) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos || text.find(':', colon + 1) != std::string::npos)
    throw UsageError{option + " takes LO:HI (got " + PrintableText(text, 200) + ")"};
  const double low = Number(text.substr(0, colon), unit, option);
  const double high = Number(text.substr(colon + 1), unit, option);
  if (!(low <= high)) throw UsageError{option + " takes LO:HI with LO not above HI (got " + PrintableText(text, 200) + ")"};
  return {low, high};
}

const BomRow* RowFor(const std::vector<BomRow>& rows, std::string_view reference) {
  for (const BomRow& row : rows)
    if (std::find(row.references.begin(), row.references.end(), reference) != row.references.end()) return &row;
  return nullptr;
}

std::string What(const DesignResult& r) { return r.circuit == Circuit::Astable ? "frequency" : "pulse"; }
std::string UnitOf(const DesignResult& r) { return r.circuit == Circuit::Astable ? "Hz" : "s"; }

// A source's line, wrapped to 80 columns under its first word; a figure
// keeps its unit beside it.
std::string Indented(const std::string& text) {
  constexpr std::size_t kWidth = 78;
  std::vector<std::string> words;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t to = text.find(' ', from);
    if (to == std::string::npos) to = text.size();
    const std::string word = text.substr(from, to - from);
    const bool unit = word == "%" || word == "ppm/°C" || word == "%/V" || word == "V" || word == "°C";
    if (unit && !words.empty()) words.back() += " " + word;
    else if (!word.empty()) words.push_back(word);
    from = to + 1;
  }
  std::string out, line = " ";
  for (const std::string& word : words) {
    if (DisplayWidth(line) > 4 && DisplayWidth(line) + 1 + DisplayWidth(word) > kWidth) {
      out += line + "\n";
      line = "   ";
    }
    line += " " + word;
  }
  return out + line + "\n";
}

void AddRecovery(DesignResult& r, double pressWidth) {
  r.recoveryPress = pressWidth;
  for (std::size_t i = 0; i < r.pots.size() && i < r.delivered.runs.size(); ++i) {
    const Recovery rec = MonostableRecovery(r.monostable, r.pots[i], pressWidth);
    if (!r.recovery || rec.time > r.recovery->time) {
      r.recovery = rec;
      r.recoveryPot = r.pots[i];
      r.recoveryPulse = r.delivered.runs[i].works ? r.delivered.runs[i].value : 0;
    }
  }
  // A press held on past the pulse is the held-trigger warning's; this one
  // is C2's, which shortens the next pulse.
  if (r.recovery && r.recoveryPulse > 0 && r.recovery->discharge > r.recoveryPulse)
    r.warnings.push_back({WarningCode::SlowRecovery,
                          "After a pulse C2 needs " + FigureText(r.recovery->discharge, "s") +
                              " to empty through R3 and pin 7 (time constant " + FigureText(r.recovery->tau, "s") +
                              ", R3 at " + Plain(r.recoveryPot) + "), longer than the " +
                              FigureText(r.recoveryPulse, "s") +
                              " pulse itself: a trigger sooner than that gives a shorter pulse."});
}

}  // namespace

SpreadBands SpreadBandsOf(const std::optional<std::string>& supplyRange,
                          const std::optional<std::string>& temperature, double supply) {
  SpreadBands bands = DefaultBands(supply);
  if (supplyRange) {
    const auto [low, high] = Band(*supplyRange, Unit::Volts, "--supply-range");
    if (!(low > 0) || !std::isfinite(high)) throw UsageError{"--supply-range must be above 0 V"};
    bands.supplyLow = low;
    bands.supplyHigh = high;
  }
  if (temperature) {
    const auto [low, high] = Band(*temperature, Unit::None, "--temp");
    if (!(low >= -273.15) || !(high <= 1000)) throw UsageError{"--temp must be in degrees C, from -273.15 to 1000"};
    bands.temperatureLow = low;
    bands.temperatureHigh = high;
  }
  return bands;
}

SpreadKinds SpreadKindsOf(const std::vector<BomRow>& bom, std::string_view capacitor, double resistorTolerance) {
  SpreadKinds k;
  k.parts.resistorTolerance = resistorTolerance;
  if (const BomRow* row = RowFor(bom, "R1")) k.parts.resistorType = row->type;
  if (const BomRow* row = RowFor(bom, "R3"); row && row->tolerance) k.parts.trimmerTolerance = *row->tolerance;
  if (const BomRow* row = RowFor(bom, capacitor)) {
    if (const auto kind = CapacitorKindNamed(row->type)) k.parts.capacitor = *kind;
    k.parts.capacitorTolerance = row->tolerance.value_or(k.parts.capacitorTolerance);
    k.ratedVolts = row->voltageV.value_or(k.ratedVolts);
  }
  return k;
}

SpreadKinds CandidateKinds(double resistorTolerance, double capacitor, double supply, TimerFamily timer) {
  const std::vector<BomPart> parts{{"R1", PartRole::TimingResistor, 1e4, "ohm", ""},
                                   {"R3", PartRole::Trimmer, 1e4, "ohm", ""},
                                   {"C", PartRole::TimingCapacitor, capacitor, "F", ""}};
  return SpreadKindsOf(BillOfMaterials(parts, {resistorTolerance, HighestSupply(supply), timer, DiodeKind::None}),
                       "C", resistorTolerance);
}

std::optional<double> TrimmedWorst(const AstableParts& parts, double resistorTolerance, const SpreadBands& bands,
                                   double asked, double aimPot) {
  const SpreadKinds k = CandidateKinds(resistorTolerance, parts.c1, parts.supply, parts.timer);
  return TrimmedAstableWorst(parts, k.parts, bands, asked, aimPot);
}

std::optional<double> TrimmedWorst(const MonostableParts& parts, double resistorTolerance,
                                   const SpreadBands& bands, double asked, double aimPot) {
  const SpreadKinds k = CandidateKinds(resistorTolerance, parts.c2, parts.supply, parts.timer);
  return TrimmedMonostableWorst(parts, k.parts, bands, asked, aimPot);
}

void AddSpread(DesignResult& r, const SpreadBands& bands, double pressWidth) {
  const bool astable = r.circuit == Circuit::Astable;
  const std::string capacitor = astable ? "C1" : "C2";
  const SpreadKinds k = SpreadKindsOf(BomOf(r), capacitor, r.resistorTolerance);
  const SpreadParts& kinds = k.parts;
  const double rated = k.ratedVolts;
  const std::optional<double> asked = r.analysed ? std::nullopt : r.delivered.asked;
  const double aim = r.fit ? r.fit->aimPot : 0.5;
  if (astable) {
    r.spread = AstableSpread(r.astable, kinds, bands, r.pots, asked, aim);
    const Leakage leak = AstableLeakage(r.astable, kinds.capacitor, rated);
    for (Warning& w : LeakageWarnings(leak, capacitor, kinds.capacitor, r.timer)) r.warnings.push_back(std::move(w));
  } else {
    r.spread = MonostableSpread(r.monostable, kinds, bands, r.pots, asked, aim);
    const Leakage leak = MonostableLeakage(r.monostable, kinds.capacitor, rated);
    for (Warning& w : LeakageWarnings(leak, capacitor, kinds.capacitor, r.timer)) r.warnings.push_back(std::move(w));
    AddRecovery(r, pressWidth);
  }
}

void WriteSpreadText(std::ostream& out, const DesignResult& r) {
  if (!r.spread) return;
  const Spread& s = *r.spread;
  const std::string unit = UnitOf(r);
  out << "\nSpread (worst case and ±3σ, supply " << FigureText(s.bands.supplyLow, "V") << " to "
      << FigureText(s.bands.supplyHigh, "V") << ", " << FigureText(s.bands.temperatureLow, "°C") << " to "
      << FigureText(s.bands.temperatureHigh, "°C") << ")\n";
  for (const SpreadRun& run : s.runs) {
    const std::string at = "  R3 at " + Plain(run.pot);
    const std::string lead = at + std::string(at.size() < 13 ? 13 - at.size() : 1, ' ');
    if (!run.works) {
      out << lead << (r.circuit == Circuit::Astable ? "some builds do not oscillate"
                                                     : "some builds give no proper pulse")
          << "\n";
      continue;
    }
    out << lead << What(r) << " " << FigureText(run.min, unit) << " to " << FigureText(run.max, unit)
        << ", typical " << FigureText(run.typical, unit) << "\n";
    out << std::string(13, ' ') << "±3σ " << FigureText(run.sigmaLow, unit) << " to "
        << FigureText(run.sigmaHigh, unit);
    if (r.circuit == Circuit::Astable)
      out << ", duty " << PercentText(run.dutyMin) << " to " << PercentText(run.dutyMax);
    out << "\n";
  }
  if (s.trimCovers && r.delivered.asked) {
    const std::string asked = FigureText(*r.delivered.asked, unit);
    out << Wrapped(*s.trimCovers
                       ? "R3's trim can bring every build onto the " + asked +
                             " asked: both worst-case builds reach it over R3's track."
                       : "R3's trim cannot bring every build onto the " + asked +
                             " asked: a worst-case build misses it over the whole of R3's track.");
  }
  if (r.recovery)
    out << Wrapped("Recovery: after a pulse, the next trigger gives the whole pulse (within 1 %) " +
                   FigureText(r.recovery->time, "s") + " later, R3 at " + Plain(r.recoveryPot) +
                   " (C2 empties through R3 and pin 7 in " + FigureText(r.recovery->discharge, "s") +
                   ", time constant " + FigureText(r.recovery->tau, "s") + "; after a press of " +
                   FigureText(r.recoveryPress, "s") +
                   (r.recovery->trigger > 0 ? " the trigger network R2 C1 settles in " +
                                                  FigureText(r.recovery->trigger, "s")
                                            : std::string(" the trigger network R2 C1 is ready at once")) +
                   ").");
  out << "Sources, each a band ±t taken as normal with σ = t / 3:\n";
  for (const SpreadSource& source : s.sources) out << Indented(source.name);
}

void WriteSpreadJson(std::ostream& out, const DesignResult& r) {
  if (!r.spread) {
    out << "null";
    return;
  }
  const Spread& s = *r.spread;
  out << "{\"supply_range\": [" << Plain(s.bands.supplyLow) << ", " << Plain(s.bands.supplyHigh)
      << "], \"temperature_range\": [" << Plain(s.bands.temperatureLow) << ", " << Plain(s.bands.temperatureHigh)
      << "],\n    \"sources\": [";
  for (std::size_t i = 0; i < s.sources.size(); ++i)
    out << (i == 0 ? "\n" : ",\n") << "      {\"name\": " << Json(s.sources[i].name)
        << ", \"tolerance\": " << Plain(s.sources[i].tolerance) << "}";
  out << "\n    ],\n    \"runs\": [";
  const auto number = [](bool works, double v) { return works ? Plain(v) : std::string("null"); };
  for (std::size_t i = 0; i < s.runs.size(); ++i) {
    const SpreadRun& run = s.runs[i];
    out << (i == 0 ? "\n" : ",\n") << "      {\"pot\": " << Plain(run.pot) << ", \"min\": " << number(run.works, run.min)
        << ", \"typical\": " << number(run.works, run.typical) << ", \"max\": " << number(run.works, run.max)
        << ", \"sigma_low\": " << number(run.works, run.sigmaLow)
        << ", \"sigma_high\": " << number(run.works, run.sigmaHigh) << ", \"unit\": " << Json(UnitOf(r));
    if (r.circuit == Circuit::Astable)
      out << ", \"duty_min\": " << number(run.works, run.dutyMin) << ", \"duty_max\": " << number(run.works, run.dutyMax);
    out << "}";
  }
  out << "\n    ],\n    \"trim_covers\": "
      << (s.trimCovers ? (*s.trimCovers ? "true" : "false") : "null") << "}";
}

void WriteSpreadCsv(std::ostream& out, const DesignResult& r) {
  if (!r.spread) return;
  const Spread& s = *r.spread;
  out << "spread supply low," << Plain(s.bands.supplyLow) << ",V,\n"
      << "spread supply high," << Plain(s.bands.supplyHigh) << ",V,\n"
      << "spread temperature low," << Plain(s.bands.temperatureLow) << ",°C,\n"
      << "spread temperature high," << Plain(s.bands.temperatureHigh) << ",°C,\n";
  for (const SpreadSource& source : s.sources)
    out << "spread source," << Plain(source.tolerance) << ",," << Csv(source.name) << "\n";
  const std::string what = What(r), unit = UnitOf(r);
  for (const SpreadRun& run : s.runs) {
    const std::string at = " at pot " + Plain(run.pot);
    const auto row = [&](const std::string& name, double v, const std::string& u) {
      out << "spread " << name << at << "," << (run.works ? Plain(v) : "") << "," << u << ",\n";
    };
    row(what + " min", run.min, unit);
    row(what + " typical", run.typical, unit);
    row(what + " max", run.max, unit);
    row(what + " sigma low", run.sigmaLow, unit);
    row(what + " sigma high", run.sigmaHigh, unit);
    if (r.circuit == Circuit::Astable) {
      row("duty min", run.dutyMin, "");
      row("duty max", run.dutyMax, "");
    }
  }
  if (s.trimCovers) out << "spread trim covers," << (*s.trimCovers ? "true" : "false") << ",,\n";
  if (r.recovery) out << "recovery," << Plain(r.recovery->time) << ",s,\n";
}

void ParseMonteCarlo(const std::optional<std::string>& runs, const std::optional<std::string>& seed, bool simulate,
                     std::optional<int>& monteCarlo, std::uint64_t& seedValue) {
  if (runs) {
    if (!simulate) throw UsageError{"--monte-carlo goes with --simulate"};
    const double n = Number(*runs, Unit::None, "--monte-carlo");
    if (!(n >= 1 && n <= 100000) || n != std::floor(n))
      throw UsageError{"--monte-carlo must be a whole number from 1 to 100000"};
    monteCarlo = static_cast<int>(n);
  }
  if (seed) {
    if (!runs) throw UsageError{"--seed goes with --monte-carlo"};
    const double n = Number(*seed, Unit::None, "--seed");
    if (!(n >= 0 && n <= 9007199254740992.0) || n != std::floor(n))
      throw UsageError{"--seed must be a whole number from 0 to 2^53"};
    seedValue = static_cast<std::uint64_t>(n);
  }
}

int MonteCarloStopped(const MonteCarlo& mc, std::string_view command, std::string& err) {
  err += ErrorLine(command, "the Monte Carlo was stopped after " + std::to_string(mc.done) + " of its " +
                                std::to_string(mc.runs) + " runs; the report has those");
  return kExitFailed;
}

void WriteMonteCarloText(std::ostream& out, const DesignResult& r, const Simulation& sim) {
  if (!sim.monteCarlo) return;
  const MonteCarlo& mc = *sim.monteCarlo;
  const std::string unit = UnitOf(r);
  out << "  Monte Carlo, R3 at " << Plain(mc.pot) << ", seed " << mc.seed << ": " << mc.done << " of " << mc.runs
      << " runs" << (mc.stopped ? " (stopped)" : "") << ", " << mc.failed << " without a figure\n";
  if (mc.percentiles) {
    const auto& p = *mc.percentiles;
    out << "    0.135 % " << FigureText(p[0], unit) << ", median " << FigureText(p[1], unit) << ", 99.865 % "
        << FigureText(p[2], unit) << "\n";
  }
  if (r.spread)
    for (const SpreadRun& run : r.spread->runs)
      if (run.pot == mc.pot && run.works)
        out << "    analytic ±3σ " << FigureText(run.sigmaLow, unit) << " to " << FigureText(run.sigmaHigh, unit)
            << ", typical " << FigureText(run.typical, unit) << "\n";
}

void WriteMonteCarloJson(std::ostream& out, const DesignResult& r, const MonteCarlo& mc) {
  const auto at = [&](std::size_t i) { return mc.percentiles ? Plain((*mc.percentiles)[i]) : std::string("null"); };
  out << "{\"runs\": " << mc.done << ", \"seed\": " << mc.seed << ", \"failed\": " << mc.failed
      << ", \"percentiles\": {\"0.135\": " << at(0) << ", \"50\": " << at(1) << ", \"99.865\": " << at(2)
      << "}, \"unit\": " << Json(UnitOf(r)) << "}";
}

void WriteMonteCarloCsv(std::ostream& out, const DesignResult& r, const MonteCarlo& mc) {
  out << "monte carlo runs," << mc.done << ",,\n"
      << "monte carlo seed," << mc.seed << ",,\n"
      << "monte carlo failed," << mc.failed << ",,\n";
  const char* names[] = {"monte carlo 0.135 percentile", "monte carlo median", "monte carlo 99.865 percentile"};
  for (std::size_t i = 0; i < 3; ++i)
    out << names[i] << "," << (mc.percentiles ? Plain((*mc.percentiles)[i]) : "") << "," << UnitOf(r) << ",\n";
}

}  // namespace trilloben
