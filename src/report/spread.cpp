/*
 * Writes the tolerance spread of a study and the result of a Monte Carlo run, each as text, JSON
 * and CSV. The numbers arrive worked out: the functions here choose rows, words and units, and
 * take the figure's name and unit from the study's kind. A spread run that does not work stays in
 * the output, as a sentence in text, as null in JSON and as an empty field in CSV. The JSON
 * writers put out a bare value, so the key before it is the caller's to write.
 */
#include "circuits/circuits.h"
#include "report/format.h"
#include "text/notation.h"
#include "text/plain.h"

namespace trilloben {
namespace {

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
    // A unit is glued to the word before it, so "±1 %" becomes one word and the wrap cannot part
    // the two. A unit that opens the text has nothing to join and stays a word of its own.
    const bool unit = word == "%" || word == "ppm/°C" || word == "%/V" || word == "V" || word == "°C";
    if (unit && !words.empty()) words.back() += " " + word;
    else if (!word.empty()) words.push_back(word);
    // Steps over the space; after the last word this passes the end of the text and stops the
    // loop. Doubled spaces give empty words, which are dropped above.
    from = to + 1;
  }
  std::string out, line = " ";
  for (const std::string& word : words) {
    // A width of 4 or less is little more than indent, so no break is made there; without this
    // test a word too long for the width would leave a blank line before it. First lines start
    // their text after 2 spaces, later ones after 4, since each word brings its own space.
    if (DisplayWidth(line) > 4 && DisplayWidth(line) + 1 + DisplayWidth(word) > kWidth) {
      out += line + "\n";
      line = "   ";
    }
    line += " " + word;
  }
  return out + line + "\n";
}

}  // namespace

void WriteSpreadText(std::ostream& out, const Study& r) {
  // Returning here leaves out the recovery sentence as well, which is written further down.
  if (!r.spread) return;
  const Spread& s = *r.spread;
  const std::string unit(r.kind->figure.unit);
  out << "\nSpread (worst case and ±3σ, supply " << FigureText(s.bands.supplyLow, "V") << " to "
      << FigureText(s.bands.supplyHigh, "V") << ", " << FigureText(s.bands.temperatureLow, "°C") << " to "
      << FigureText(s.bands.temperatureHigh, "°C") << ")\n";
  for (const SpreadRun& run : s.runs) {
    const std::string at = "  " + SettingOf(r, run.pot);
    // Pads to column 13, the same 13 spaces the ±3σ line below starts with: "  R3 at 0.5" is 11
    // characters and gets 2 spaces. A setting of 13 or more still gets one, so it never runs into
    // the figure.
    const std::string lead = at + std::string(at.size() < 13 ? 13 - at.size() : 1, ' ');
    // The limits of such a run are not printed at all; one sentence takes the place of both lines.
    if (!run.works) {
      out << lead << r.kind->words.someBuildsFail << "\n";
      continue;
    }
    out << lead << r.kind->figure.word << " " << FigureText(run.min, unit) << " to " << FigureText(run.max, unit)
        << ", typical " << FigureText(run.typical, unit) << "\n";
    out << std::string(13, ' ') << "±3σ " << FigureText(run.sigmaLow, unit) << " to "
        << FigureText(run.sigmaHigh, unit);
    if (r.kind->figure.duty)
      out << ", duty " << PercentText(run.dutyMin) << " to " << PercentText(run.dutyMax);
    out << "\n";
  }
  // Two questions in one optional: whether it is set says if coverage was judged, its value gives
  // the verdict. The sentence also quotes the asked value, so it needs one to be there.
  if (s.trimCovers && r.delivered.asked) {
    const std::string asked = FigureText(*r.delivered.asked, unit);
    out << Wrapped(*s.trimCovers
                       ? "R3's trim can bring every build onto the " + asked +
                             " asked: both worst-case builds reach it over R3's track."
                       : "R3's trim cannot bring every build onto the " + asked +
                             " asked: a worst-case build misses it over the whole of R3's track.");
  }
  // One sentence built from parts that come and go: R3 is named in the setting and the discharge
  // path when the pot is shown, and the trigger network when its settling time is above zero.
  if (r.recovery)
    out << Wrapped("Recovery: after a pulse, the next trigger gives the whole pulse (within 1 %) " +
                   FigureText(r.recovery->time, "s") + " later" +
                   (PotShown(r) ? ", " + SettingOf(r, r.recoveryPot) : std::string()) + " (" +
                   std::string(r.kind->words.timingCapacitor) + " empties through " + (PotShown(r) ? "R3 and " : "") +
                   "pin 7 in " + FigureText(r.recovery->discharge, "s") +
                   ", time constant " + FigureText(r.recovery->tau, "s") + "; after a press of " +
                   FigureText(r.recoveryPress, "s") +
                   (r.recovery->trigger > 0 ? " the trigger network " + std::string(r.kind->words.triggerNetwork) + " settles in " +
                                                  FigureText(r.recovery->trigger, "s")
                                            : std::string(" the trigger is ready at once")) +
                   ").");
  // With σ = t / 3, a part of ±3 % counts as having a σ of 1 %.
  out << "Sources, each a band ±t taken as normal with σ = t / 3:\n";
  for (const SpreadSource& source : s.sources) out << Indented(source.name);
}

void WriteSpreadJson(std::ostream& out, const Study& r) {
  // Null keeps the surrounding JSON valid, where writing nothing would leave a key without a
  // value.
  if (!r.spread) {
    out << "null";
    return;
  }
  const Spread& s = *r.spread;
  out << "{\"supply_range\": [" << Plain(s.bands.supplyLow) << ", " << Plain(s.bands.supplyHigh)
      << "], \"temperature_range\": [" << Plain(s.bands.temperatureLow) << ", " << Plain(s.bands.temperatureHigh)
      << "],\n    \"sources\": [";
  // The separator goes before each item, a bare newline for the first and a comma for the rest, so
  // no comma trails. An empty list still closes properly.
  for (std::size_t i = 0; i < s.sources.size(); ++i)
    out << (i == 0 ? "\n" : ",\n") << "      {\"name\": " << Json(s.sources[i].name)
        << ", \"tolerance\": " << Plain(s.sources[i].tolerance) << "}";
  out << "\n    ],\n    \"runs\": [";
  // Gives null for a run that does not work, so its stored numbers never pass for results.
  const auto number = [](bool works, double v) { return works ? Plain(v) : std::string("null"); };
  for (std::size_t i = 0; i < s.runs.size(); ++i) {
    const SpreadRun& run = s.runs[i];
    out << (i == 0 ? "\n" : ",\n") << "      {\"pot\": " << PotJson(r, run.pot) << ", \"min\": " << number(run.works, run.min)
        << ", \"typical\": " << number(run.works, run.typical) << ", \"max\": " << number(run.works, run.max)
        << ", \"sigma_low\": " << number(run.works, run.sigmaLow)
        << ", \"sigma_high\": " << number(run.works, run.sigmaHigh) << ", \"unit\": " << Json(r.kind->figure.unit);
    // The two duty keys are present or absent by the kind of circuit, not by the run: a failed run
    // of a kind with a duty has them as null.
    if (r.kind->figure.duty)
      out << ", \"duty_min\": " << number(run.works, run.dutyMin) << ", \"duty_max\": " << number(run.works, run.dutyMax);
    out << "}";
  }
  // Three states: true, false, or null when coverage was not judged.
  out << "\n    ],\n    \"trim_covers\": "
      << (s.trimCovers ? (*s.trimCovers ? "true" : "false") : "null") << "}";
}

void WriteSpreadCsv(std::ostream& out, const Study& r) {
  if (!r.spread) return;
  const Spread& s = *r.spread;
  // Each row has four fields: name, value, unit and a note. The trailing comma holds the empty
  // note, and rows without a unit keep both commas, so the columns stay in line.
  out << "spread supply low," << Plain(s.bands.supplyLow) << ",V,\n"
      << "spread supply high," << Plain(s.bands.supplyHigh) << ",V,\n"
      << "spread temperature low," << Plain(s.bands.temperatureLow) << ",°C,\n"
      << "spread temperature high," << Plain(s.bands.temperatureHigh) << ",°C,\n";
  // The source's name goes in the note field, the one free text here, and is quoted through Csv
  // because it may hold commas.
  for (const SpreadSource& source : s.sources)
    out << "spread source," << Plain(source.tolerance) << ",," << Csv(source.name) << "\n";
  const std::string what(r.kind->figure.word), unit(r.kind->figure.unit);
  for (const SpreadRun& run : s.runs) {
    const std::string at = r.hasPot ? " at pot " + Plain(run.pot) : " as built";
    // A failed run keeps its rows with an empty value, so a reader finds the same row names
    // whatever the outcome. The unit is a parameter because the duty rows have none.
    const auto row = [&](const std::string& name, double v, const std::string& u) {
      out << "spread " << name << at << "," << (run.works ? Plain(v) : "") << "," << u << ",\n";
    };
    row(what + " min", run.min, unit);
    row(what + " typical", run.typical, unit);
    row(what + " max", run.max, unit);
    row(what + " sigma low", run.sigmaLow, unit);
    row(what + " sigma high", run.sigmaHigh, unit);
    if (r.kind->figure.duty) {
      row("duty min", run.dutyMin, "");
      row("duty max", run.dutyMax, "");
    }
  }
  if (s.trimCovers) out << "spread trim covers," << (*s.trimCovers ? "true" : "false") << ",,\n";
  if (r.recovery) out << "recovery," << Plain(r.recovery->time) << ",s,\n";
}

void WriteMonteCarloText(std::ostream& out, const Study& r, const Simulation& sim) {
  // The caller may pass any simulation; one without a Monte Carlo part prints nothing.
  if (!sim.monteCarlo) return;
  const MonteCarlo& mc = *sim.monteCarlo;
  const std::string unit(r.kind->figure.unit);
  const std::string at = SettingOf(r, mc.pot);
  out << "  Monte Carlo" << (at.empty() ? "" : ", " + at) << ", seed " << mc.seed << ": " << mc.done << " of " << mc.runs
      << " runs" << (mc.stopped ? " (stopped)" : "") << ", " << mc.failed << " without a figure\n";
  // The three entries are the 0.135, 50 and 99.865 percentiles, in that order. For a normal
  // distribution the outer two lie at -3σ and +3σ, which makes them comparable with the analytic
  // line below.
  if (mc.percentiles) {
    const auto& p = *mc.percentiles;
    out << "    0.135 % " << FigureText(p[0], unit) << ", median " << FigureText(p[1], unit) << ", 99.865 % "
        << FigureText(p[2], unit) << "\n";
  }
  // Repeats the calculated limits of the spread run at the same setting. The settings are compared
  // for exact equality, so a Monte Carlo pot that differs in the last digit gets no analytic line.
  if (r.spread)
    for (const SpreadRun& run : r.spread->runs)
      if (run.pot == mc.pot && run.works)
        out << "    analytic ±3σ " << FigureText(run.sigmaLow, unit) << " to " << FigureText(run.sigmaHigh, unit)
            << ", typical " << FigureText(run.typical, unit) << "\n";
}

void WriteMonteCarloJson(std::ostream& out, const Study& r, const MonteCarlo& mc) {
  // All three percentiles are there or none is, so one test decides for each index.
  const auto at = [&](std::size_t i) { return mc.percentiles ? Plain((*mc.percentiles)[i]) : std::string("null"); };
  out << "{\"runs\": " << mc.done << ", \"seed\": " << mc.seed << ", \"failed\": " << mc.failed
      << ", \"percentiles\": {\"0.135\": " << at(0) << ", \"50\": " << at(1) << ", \"99.865\": " << at(2)
      << "}, \"unit\": " << Json(r.kind->figure.unit) << "}";
}

void WriteMonteCarloCsv(std::ostream& out, const Study& r, const MonteCarlo& mc) {
  out << "monte carlo runs," << mc.done << ",,\n"
      << "monte carlo seed," << mc.seed << ",,\n"
      << "monte carlo failed," << mc.failed << ",,\n";
  const char* names[] = {"monte carlo 0.135 percentile", "monte carlo median", "monte carlo 99.865 percentile"};
  // The names follow the order of the percentiles array; changing one means changing the other.
  // Without percentiles the rows remain, with empty values.
  for (std::size_t i = 0; i < 3; ++i)
    out << names[i] << "," << (mc.percentiles ? Plain((*mc.percentiles)[i]) : "") << "," << r.kind->figure.unit << ",\n";
}

}  // namespace trilloben
