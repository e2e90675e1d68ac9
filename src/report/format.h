// What the report's writers share: the notation of ratios and percentages,
// the findings in words, and the sections each format writes of the spread.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "report/report.h"

namespace trilloben {

std::string Percent(double fraction);     // three significant digits
std::string Ratio(double ratio);          // "0.98"
std::string SignedPercent(double fraction);  // "+1.25 %"
// "20 kHz", "1.5 ms": a computed figure in the tool's notation.
std::string WithUnit(double value, std::string_view unit);
std::string JsonNumber(bool present, double value);
// Whether the reports name R3's settings: the circuit has a pot and the
// build kept it (--no-trim leaves it out).
bool PotShown(const Study& r);
// "R3 at 0.5"; empty where no pot is shown.
std::string SettingOf(const Study& r, double pot);
// The setting for JSON, or null where --no-trim left R3 out.
std::string PotJson(const Study& r, double pot);

// A figure of the faithful calculation, in each format's words.
struct Figure {
  std::string name;  // for text and csv
  std::string key;   // for json
  std::string value;
  std::string unit;
  std::string text;  // for a person: the tool's notation
};

// None for given parts.
std::vector<Figure> Intermediates(const Study& r);

// What the simulated runs say, in a hobbyist's words.
std::vector<std::string> Findings(const Study& r, const Simulation& sim);
// Where the panel's figure and what the parts give part ways, in one sentence.
std::string DeliveredSummary(const Study& r);
// "Timer: the fit took a TLC555 in place of the NE555 ...": the fit's
// change of timer told plainly.
std::string TimerChangeText(const Study& r, const TimerChange& c);
// The closing line that names the fit, for a design of the program's own
// that misses its ask by more than its class.
std::optional<std::string> FitHint(const Study& r);

void WriteSpreadText(std::ostream& out, const Study& r);
void WriteSpreadJson(std::ostream& out, const Study& r);
void WriteSpreadCsv(std::ostream& out, const Study& r);
void WriteMonteCarloText(std::ostream& out, const Study& r, const Simulation& sim);
void WriteMonteCarloJson(std::ostream& out, const Study& r, const MonteCarlo& mc);
void WriteMonteCarloCsv(std::ostream& out, const Study& r, const MonteCarlo& mc);

}  // namespace trilloben
