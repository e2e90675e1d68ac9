// The study's report in text, JSON or CSV, and its exports. The writers
// loop over the study's rows and read the circuit's words from its row.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "study/study.h"

namespace trilloben {

void WriteText(std::ostream& out, const Study& r, const std::optional<Simulation>& sim);
void WriteJson(std::ostream& out, const Study& r, const std::optional<Simulation>& sim);
void WriteCsv(std::ostream& out, const Study& r, const std::optional<Simulation>& sim);

// Text for JSON and CSV fields, quoted as each needs; a sentence as a bullet
// wrapped to 80 columns.
std::string Json(std::string_view text);
std::string Csv(std::string_view text);
std::string Wrapped(const std::string& text);

// The exports; each throws on a failure, its what() one line.
void WriteWholeFile(const std::filesystem::path& file, const std::string& text);
// The tool's own schematic of a fitted or analysed design.
Drawing ToolDrawing(const Study& r);
std::string Netlist(const Study& r, double pot);
void WritePlot(const Study& r, double pot, SimDeadline deadline, const std::filesystem::path& file);
// Why the exports cannot be written, looked at before anything is: none may
// be another, nor a file inside drive C:.
std::optional<std::string> ExportsProblem(const std::optional<std::filesystem::path>& schematic,
                                          const std::optional<std::filesystem::path>& spice,
                                          const std::optional<std::filesystem::path>& plot,
                                          const std::optional<std::filesystem::path>& bom,
                                          const std::optional<std::filesystem::path>& driveC);

}  // namespace trilloben
