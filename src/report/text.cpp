/*
 * Writes the whole text report of a study, from title to closing hint. WriteText sets the order:
 * the fit's summary, the parts, the fit's details, intermediate figures, delivered values, spread,
 * warnings, and then the simulation if one was run. The helpers above it each write one section or
 * build one phrase, reading the circuit's wording from the study's kind. Long sentences go through
 * Wrapped, while table rows are padded into columns by hand.
 */
#include <cstdio>

#include "circuits/circuits.h"
#include "report/format.h"
#include "text/notation.h"
#include "text/plain.h"

namespace trilloben {
namespace {

std::string Bullet(const Warning& w) { return w.text + " [" + std::string(WarningCodeName(w.code)) + "]"; }

// None is answered before the lookup, so the diode table is asked just for real diodes.
std::string DiodeWords(DiodeKind diode, std::string_view across) {
  return (diode == DiodeKind::None ? "no diode" : std::string(Diode(diode).name)) + " across " + std::string(across);
}

void WriteDeliveredText(std::ostream& out, const Study& r) {
  const Delivered& d = r.delivered;
  out << "\nDelivered (" << Timer(r.parts.timer).name;
  if (!r.kind->words.diodeAcross.empty()) out << ", " << DiodeWords(r.parts.diode, r.kind->words.diodeAcross);
  out << ", " << FigureText(d.supply, "V") << " supply)\n";
  for (const DeliveredRun& run : d.runs) {
    const std::string at = "  " + SettingOf(r, run.pot);
    // Starts the figures at column 13, as the spread section does, so the two tables line up.
    std::string text = at + std::string(at.size() < 13 ? 13 - at.size() : 1, ' ');
    if (!run.works) {
      text += r.kind->words.noFigure;
    } else {
      text += std::string(r.kind->figure.word) + " " + PadRight(WithUnit(run.value, r.kind->figure.unit), 12);
      // The ratio is delivered over asked: 1.05 kHz for an asked 1 kHz is 1.05. It is left out
      // when nothing was asked.
      if (d.asked) text += " " + Ratio(run.value / *d.asked) + " x asked";
      if (r.kind->figure.duty) text += "   duty " + Percent(run.duty);
    }
    // Cuts the spaces that padding leaves when neither ratio nor duty follows the value.
    text.erase(text.find_last_not_of(' ') + 1);
    out << text << "\n";
  }
  out << Wrapped(DeliveredSummary(r));
}

void WritePartsText(std::ostream& out, const std::vector<PanelLine>& parts) {
  for (const PanelLine& p : parts) out << PadRight(p.part, 7) << p.text << "\n";
}

// Reads r.fit without a test, so it may be called only when the study has a fit.
void WriteFitText(std::ostream& out, const Study& r) {
  const FitReport& f = *r.fit;
  // With its own design fitted, the parts already printed are that design and need no second list.
  // Otherwise the list above holds the fitted stock values, and the program's design is printed
  // here to compare.
  if (f.ownDesign) {
    if (!f.meetsGoal)
      out << "\n" << Wrapped("No standard values deliver the ask within 2 %; the parts above come closest.");
  } else {
    out << "\nThe program's own design, for comparison\n";
    WritePartsText(out, r.faithfulParts);
    // At most one of these remarks appears: whether the trim covers the resistors' tolerance is
    // raised only once the goal itself is met, and only with a pot.
    if (!f.meetsGoal)
      out << Wrapped(r.hasPot ? "No combination of these stocks meets the goal (within 2 % at half track, "
                                "R3's trim across the asked value); the parts above come closest."
                              : "No combination of these stocks meets the goal (within 2 % without R3); the parts "
                                "above come closest.");
    else if (!f.coversSpread && r.hasPot)
      out << Wrapped("R3's trim reaches the asked value, but not with the resistors off by their "
                     "whole tolerance: the drawn circuit cannot cover the spread with these stocks.");
  }
  for (std::size_t i = 0; i < f.alternatives.size(); ++i) {
    const FitAlternative& a = f.alternatives[i];
    std::string parts;
    // Keeps just resistors and capacitors that have a value, joined as "R1 ..., C1 ...". The
    // control capacitor is dropped by its role rather than by its name, which can differ between
    // circuits.
    for (const PanelLine& p : a.parts)
      if (p.value && (p.part.starts_with("R") || p.part.starts_with("C")) &&
          RoleOf(*r.kind, p.part) != PartRole::ControlCapacitor)
        parts += (parts.empty() ? "" : ", ") + p.part + " " + p.text;
    // The heading is written with the first alternative, so an empty list leaves no heading
    // behind.
    if (i == 0) out << (PotShown(r) ? "\nAlternatives (error at half track)\n" : "\nAlternatives (error)\n");
    out << "  " << i + 1 << ". " << parts << "   " << SignedPercent(a.error) << "\n";
  }
}

// "R3 at 0, 0.5 and 1 of its track", or at the one setting run.
// ", R3 at 0, 0.5 and 1 of its track"; nothing without a pot.
std::string SettingsWords(const Study& r, const std::vector<SimulationRow>& rows) {
  if (!PotShown(r)) return "";
  std::string words = ", R3 at ";
  // The first setting is tested before the last, so a single row gives "R3 at 0.5 of its track"
  // with no "and"; three rows give "0, 0.5 and 1".
  for (std::size_t i = 0; i < rows.size(); ++i)
    words += (i == 0 ? "" : i + 1 == rows.size() ? " and " : ", ") + Plain(rows[i].pot);
  return words + " of its track";
}

// A simulated run's setting, padded to line the runs up: "R3 at 0.5  ";
// nothing without a pot.
std::string Lead(const Study& r, double pot) {
  // An empty label must stay empty: padding it would indent the rows of a circuit without a pot by
  // 11 spaces.
  const std::string label = SettingOf(r, pot);
  return label.empty() ? "" : PadRight(label, 10) + " ";
}

}  // namespace

void WriteText(std::ostream& out, const Study& r, const std::optional<Simulation>& sim) {
  out << r.title << "\n\n";
  // The summary comes before the parts because its wording points down to them and to the
  // program's own design.
  if (r.fit) {
    if (r.fit->ownDesign)
      out << Wrapped("Fitted: the design is made of standard values that deliver what was asked (" +
                     SignedPercent(r.fit->error) + (PotShown(r) ? " with R3 at " + Plain(r.fit->aimPot) : "") + ").");
    else
      out << Wrapped(r.hasPot ? "Fitted: standard values for the circuit as drawn that deliver what was asked, "
                                "with R3 at " + Plain(r.fit->aimPot) + " of its track (" +
                                SignedPercent(r.fit->error) + " there); the program's own design below."
                              : "Fitted: standard values for the circuit as drawn without R3 (--no-trim) that "
                                "deliver what was asked (" + SignedPercent(r.fit->error) +
                                "); the program's own design below.");
    if (!r.fit->diodeChoice.empty()) out << Wrapped(r.fit->diodeChoice);
    if (r.fit->timerChange) out << Wrapped(TimerChangeText(r, *r.fit->timerChange));
    // Two different numbers: guarantee is the limit promised, guaranteedWorst what these parts
    // reach at worst within it.
    if (r.fit->guarantee)
      out << Wrapped("Guaranteed: every build stays within ±" + Percent(*r.fit->guarantee) + " of the ask " +
                     (r.hasPot ? "once R3 has trimmed it at the nominal supply and temperature (these parts: ±"
                               : "untrimmed, over the parts' tolerances (these parts: ±") +
                     PercentText(r.fit->guaranteedWorst) + " at worst over the supply and temperature bands).");
    out << "\n";
  }
  char line[256];
  WritePartsText(out, r.parts.lines);
  if (r.fit) WriteFitText(out, r);
  const std::vector<Figure> figures = Intermediates(r);
  if (!figures.empty()) out << "\n";
  for (const Figure& q : figures) out << PadRight(q.name, 23) << q.text << "\n";
  WriteDeliveredText(out, r);
  WriteSpreadText(out, r);
  if (!r.warnings.empty()) {
    out << "\nWarnings\n";
    for (const Warning& w : r.warnings) out << Wrapped(Bullet(w));
  }
  // Worked out once, ahead of the branch, because the hint closes the report both with and without
  // a simulation.
  const std::optional<std::string> hint = FitHint(r);
  if (!sim) {
    if (hint) out << "\n" << Wrapped(*hint);
    return;
  }
  // The settings named are those of the simulated rows, which need not be the ones the delivered
  // section lists.
  out << "\nSimulation (ngspice, " << FigureText(sim->supply, "V") << " supply" << SettingsWords(r, sim->rows)
      << ")\n";
  for (const SimulationRow& row : sim->rows) {
    // The error is looked at first, since a failed simulator says nothing about the circuit. Next
    // come runs that finished without a figure, and only the last branch reads the measured value.
    if (!row.error.empty()) {
      std::snprintf(line, sizeof line, "  %sthe simulator failed: %s\n", Lead(r, row.pot).c_str(),
                    row.error.c_str());
    } else if (!row.worked) {
      std::snprintf(line, sizeof line, "  %s%s\n", Lead(r, row.pot).c_str(),
                    row.keepsSwitching ? "keeps switching, no period" : std::string(r.kind->words.notSimulated).c_str());
    } else {
      // An asked value of zero means there is none to compare with, and testing for it also avoids
      // dividing by zero.
      const std::string ratio =
          sim->asked > 0 ? " " + Ratio(row.measured / sim->asked) + " x asked" : "";
      const std::string at = "  " + Lead(r, row.pot);
      const std::string text = at + std::string(r.kind->figure.word) + " " +
                               PadRight(WithUnit(row.measured, r.kind->figure.unit), 12) + ratio +
                               (r.kind->figure.duty ? "   duty " + Percent(row.duty) : "");
      std::snprintf(line, sizeof line, "%s\n", text.c_str());
    }
    out << line;
  }
  // The same order of cases as for the rows: simulator error, then a measured pulse, then no
  // pulse.
  if (sim->held) {
    const HeldTrigger& held = *sim->held;
    const std::string press = "  trigger held " + WithUnit(held.width, "s") + ": ";
    out << press << (!held.error.empty() ? "the simulator failed: " + held.error
                     : held.worked        ? "pulse " + WithUnit(held.pulse, "s")
                                          : std::string("no pulse"))
        << "\n";
  }
  // Can be called without a test, as it prints nothing when the simulation has no Monte Carlo
  // part.
  WriteMonteCarloText(out, r, *sim);
  out << "\n";
  for (const std::string& finding : Findings(r, *sim)) out << Wrapped(finding);
  if (hint) out << "\n" << Wrapped(*hint);
}

}  // namespace trilloben
