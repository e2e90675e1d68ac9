// The two schematics and the results panels printed over them.
//
// A schematic is a fixed list of steps (boxes, fills, strokes of pen-command
// strings from a pen point, circles) followed by its labels; no calculated
// value enters it. The panels print the parts list in engineering units into
// the black panel the schematic leaves in the top-left corner.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "program/program.h"

namespace trilloben {

void DrawAstableSchematic(Program& p);
void DrawMonostableSchematic(Program& p);
void ShowAstableResults(Program& p);
void ShowMonostableResults(Program& p);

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
};

const Schematic& AstableSchematic();
const Schematic& MonostableSchematic();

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

// --- Engineering units ------------------------------------------------------

// A value scaled for showing: the number PutNumber prints and the text after
// it. For a resistance `unit` is the letter ("K", "M" or none) and the ohm
// sign follows it.
struct EngineeringValue {
  float number = 0;
  std::string_view unit;
  bool ohms = false;
};

EngineeringValue FormatResistance(float ohms);
EngineeringValue FormatCapacitance(float farads);
EngineeringValue FormatFrequency(float hertz);

// The cells a formatted value fills, as code page 437 bytes: the number in
// the console layout with its sign position and trailing space, then the
// unit (and the ohm sign, code 234, for a resistance).
std::string EngineeringText(const EngineeringValue& value);

inline constexpr char kOhmSign = '\xEA';

}  // namespace trilloben
