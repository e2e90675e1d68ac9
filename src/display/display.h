// The schematic and panel engines: a circuit's schematic and results panel,
// given as data, drawn and printed.
//
// A schematic is a fixed list of steps (boxes, fills, strokes of pen-command
// strings from a pen point, circles) followed by its labels; no calculated
// value enters it. The panels print the design's parts list into the black
// panel the schematic leaves in the top-left corner.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "design/parts.h"
#include "program/program.h"

namespace trilloben {

// --- The drawings as data ---------------------------------------------------

enum class StepKind { Box, Fill, Stroke, Circle };

struct SchematicStep {
  StepKind kind;
  int x;  // box: first corner; fill: seed; stroke: pen point; circle: centre
  int y;
  int x2 = 0;  // box: second corner; fill: fill colour and border colour
  int y2 = 0;
  double radius = 0;
  std::string_view commands{};  // stroke: its pen-command strings, one per word
};

struct SchematicLabel {
  int row;
  int column;
  std::string_view text;
};

struct Schematic {
  std::span<const SchematicStep> frame;    // after the switch, foreground and clear
  std::span<const SchematicStep> circuit;
  std::span<const SchematicLabel> labels;
  // A circuit's own drawing, static data that never changes: drawn once and
  // copied after, since its fills were most of a design pass.
  bool drawnOnce = false;
};

constexpr SchematicStep Box(int x1, int y1, int x2, int y2) { return {StepKind::Box, x1, y1, x2, y2}; }
constexpr SchematicStep Fill(int x, int y, int fill, int border) { return {StepKind::Fill, x, y, fill, border}; }
constexpr SchematicStep Stroke(int x, int y, std::string_view commands) {
  return {StepKind::Stroke, x, y, 0, 0, 0, commands};
}
constexpr SchematicStep Circle(int x, int y, double radius) { return {StepKind::Circle, x, y, 0, 0, radius}; }
inline constexpr double kDotRadius = 2.0;
inline constexpr double kRingRadius = 3.0;

// A resistor's zigzag on a downward lead, and the same drawn upward: macros,
// so that a stroke's commands stay one literal.
#define TRILLOBEN_ZIGZAG_DOWN "F5 G10 F10 G10 F10 G10 F5"
#define TRILLOBEN_ZIGZAG_UP "E5 H10 E10 H10 E10 H10 E5"

// The white outer frame on its blue field, and the empty black results
// panel with its divider: every schematic's frame.
std::span<const SchematicStep> SchematicFrame();

// The colour of a schematic's strokes and labels.
inline constexpr int kSchematicColour = kBrightWhite;

// Draws a schematic on whatever screen is shown, from the switch to the
// graphics screen to the last label.
void DrawSchematic(Screen& s, const Schematic& drawing);

struct SchematicCounts {
  int penPoints = 0;
  int strings = 0;
  int circles = 0;
  int rings = 0;  // radius 3
  int dots = 0;   // radius 2
  int labels = 0;
};
SchematicCounts CountSchematic(const Schematic& drawing);

// --- The results panels ----------------------------------------------------

// Where a part's row stands on the panel: its label and its shown text.
struct PanelPlace {
  std::string_view part;  // the row of the parts list printed here
  int row;
  int labelColumn;
  int valueColumn;
};

// A results panel: its title, one place per part of the design's parts
// list (in the list's order), and the prompt that waits for Enter.
struct ResultsPanel {
  std::string_view title;
  std::span<const PanelPlace> places;
  std::string_view prompt;
};

// A text the panel prints at a place of the graphics screen's grid, in the
// panel's colour; a view of the panel's title or of a part's texts.
struct PanelText {
  int row;
  int column;
  std::string_view text;
};
inline constexpr int kPanelColour = kYellow;
// The title, then each part's label and shown text at its place, in the
// list's order; a part the panel has no place for has none.
std::vector<PanelText> PanelTexts(const ResultsPanel& panel, std::span<const Part> parts);

// Prints the title and the parts over the schematic, then waits at the prompt.
void ShowResults(Screen& s, const ResultsPanel& panel, std::span<const Part> parts);
// The panel as ShowResults leaves it at its wait, the prompt printed or not,
// for pictures of the results screen.
void PrintResults(Screen& s, const ResultsPanel& panel, std::span<const Part> parts,
                  bool withPrompt);

}  // namespace trilloben
