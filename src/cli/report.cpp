#include "cli/report.h"

#include <sstream>
#include <stdexcept>

#include "circuits/circuits.h"
#include "cli/options.h"
#include "cli/spread_options.h"
#include "cli/svg.h"
#include "display/display.h"
#include "files/printable.h"
#include "host/error_line.h"
#include "host/exit_status.h"
#include "host/no_case.h"
#include "picture/png.h"
#include "screen/cp437.h"
#include "screen/program_end.h"

namespace trilloben {

namespace fs = std::filesystem;

std::string Utf8(std::string_view cp437) { return Cp437ToUtf8(cp437); }

// "astable or monostable"
std::string CircuitNames() {
  std::string names;
  const auto circuits = Circuits();
  for (std::size_t i = 0; i < circuits.size(); ++i)
    names += (i == 0 ? "" : i + 1 == circuits.size() ? " or " : ", ") + std::string(circuits[i].name);
  return names;
}

// A number with units; anything left over is a usage error naming the option.
double Number(const std::string& text, Unit unit, const std::string& option) {
  const Quantity q = ParseQuantity(text, unit, option);
  if (!q.value) throw UsageError{q.error};
  return *q.value;
}

double SingleNumber(const std::string& text, Unit unit, const std::string& option) {
  const double value = Number(text, unit, option);
  if (const std::string_view outside = OutsideSingle(value); !outside.empty())
    throw UsageError{QuotedOption(text, option) + std::string(outside)};
  return value;
}

double SimTimeoutSeconds(const std::string& text) {
  const double seconds = Number(text, Unit::Seconds, "--sim-timeout");
  if (!(seconds > 0)) throw UsageError{"--sim-timeout must be greater than zero"};
  if (!(seconds <= kMostSimTimeoutSeconds)) throw UsageError{"--sim-timeout must be at most 86400 seconds (a day)"};
  return seconds;
}

// A report with a run the simulator could not finish is printed whole, and
// the command says so and fails.
int SimulationStatus(const std::optional<Simulation>& sim, std::string_view command, std::string& err) {
  if (!sim) return 0;
  int failed = 0, runs = 0;
  for (const SimulationRow& row : sim->rows) {
    ++runs;
    failed += row.error.empty() ? 0 : 1;
  }
  if (sim->held) {
    ++runs;
    failed += sim->held->error.empty() ? 0 : 1;
  }
  if (failed == 0) return 0;
  err += ErrorLine(command, "the simulator could not finish " + std::to_string(failed) + " of the " +
                                std::to_string(runs) + " runs; the report says why");
  return kExitFailed;
}

void WriteSchematic(const Study& r, const fs::path& file) {
  // The faithful picture is the faithful design's; a circuit the screens
  // never drew has only the tool's.
  if (r.fit || r.analysed || r.kind->schematic == nullptr) {
    const Drawing drawing = ToolDrawing(r);
    if (EndsWithNoCase(file.string(), ".svg")) WriteWholeFile(file, DrawingSvg(drawing));
    else WritePng(DrawingPicture(drawing, 2), file);
    return;
  }
  const Schematic& drawing = r.kind->schematic();
  if (EndsWithNoCase(file.string(), ".svg")) {
    WriteWholeFile(file, SchematicSvg(drawing, r.kind->panel(), r.panelParts));
    return;
  }
  // Drawn with no one to answer: a stop in the drawing ends it at once.
  Screen screen;
  try {
    DrawSchematic(screen, drawing);
    // The key prompt belongs to the screen, not to a document.
    PrintResults(screen, r.kind->panel(), r.panelParts, false);
  } catch (const ProgramEnd&) {
    throw std::runtime_error("the schematic could not be drawn");
  }
  WritePng(RenderPicture(screen), file);
}

int Report(const Study& study, const ReportOptions& o, const SpreadBands& bands, double triggerWidth,
           std::string_view command, std::string& out, std::string& err) {
  try {
    const SimDeadline deadline = SimDeadlineAfter(std::chrono::duration<double>(o.simTimeout));
    std::optional<Simulation> sim;
    if (o.simulate) sim = Simulate(study, deadline, triggerWidth);
    if (sim && o.monteCarlo)
      sim->monteCarlo = RunMonteCarlo(study, bands, *o.monteCarlo, o.seed, o.monteCarloPot, deadline);
    std::ostringstream text;
    if (o.format == "json") WriteJson(text, study, sim);
    else if (o.format == "csv") WriteCsv(text, study, sim);
    else WriteText(text, study, sim);
    if (o.schematic) WriteSchematic(study, *o.schematic);
    if (o.spice) WriteWholeFile(*o.spice, Netlist(study, o.pot));
    if (o.bom) WriteWholeFile(*o.bom, BomCsv(BomOf(study)));
    if (o.plot) WritePlot(study, o.pot, deadline, *o.plot);
    out += text.str();
    if (sim && sim->monteCarlo && sim->monteCarlo->stopped) return MonteCarloStopped(*sim->monteCarlo, command, err);
    return SimulationStatus(sim, command, err);
  } catch (const std::exception& e) {
    err += ErrorLine("", FailureReason(e));
    return kExitFailed;
  }
}

}  // namespace trilloben
