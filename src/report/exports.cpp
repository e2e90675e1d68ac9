// The exports beside the report: the netlist, the plot, the tool's own
// schematic, and the check that none overwrites another.
#include <algorithm>
#include <cctype>

#include "files/output_checks.h"
#include "files/output_file.h"
#include "picture/png.h"
#include "report/format.h"
#include "sim/plot.h"
#include "text/notation.h"

namespace trilloben {

namespace fs = std::filesystem;

void WriteWholeFile(const fs::path& file, const std::string& text) { WriteOutputFile(file, text); }

Drawing ToolDrawing(const Study& r) {
  DrawingParts parts;
  std::string name(r.kind->name);
  if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  parts.title = name + (r.fit ? ", fitted for " + WithUnit(r.fit->asked, r.kind->figure.unit) : ", the parts given") +
                ", " + FigureText(r.delivered.supply, "V") + " supply";
  const std::vector<BomRow> bom = BomOf(r);
  for (const PanelLine& line : r.parts.lines) {
    bool polarised = false;
    for (const BomRow& row : bom)
      if (std::find(row.references.begin(), row.references.end(), line.part) != row.references.end())
        polarised = row.polarised;
    parts.parts.push_back({line.part, line.text, polarised});
  }
  return r.kind->drawing(parts);
}

std::string Netlist(const Study& r, double pot) { return r.kind->netlist(r.parts, pot); }

void WritePlot(const Study& r, double pot, SimDeadline deadline, const fs::path& file) {
  const PlotRun run = r.kind->plot(r.parts, pot, deadline);
  WritePng(PlotWaveform(run.waveform, run.layout), file);
}

std::optional<std::string> ExportsProblem(const std::optional<fs::path>& schematic,
                                          const std::optional<fs::path>& spice,
                                          const std::optional<fs::path>& plot,
                                          const std::optional<fs::path>& bom,
                                          const std::optional<fs::path>& driveC) {
  std::vector<NamedPath> outputs;
  if (schematic) outputs.push_back({"--schematic", *schematic});
  if (spice) outputs.push_back({"--spice", *spice});
  if (plot) outputs.push_back({"--plot", *plot});
  if (bom) outputs.push_back({"--bom", *bom});
  return OutputsProblem(outputs, {}, driveC);
}

}  // namespace trilloben
