#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "display/display.h"
#include "screen/console.h"
#include "screen/graphics.h"

namespace trilloben {
namespace {

constexpr int kGraphicsMode = 12;
constexpr double kDotRadius = 2.0;
constexpr double kRingRadius = 3.0;

constexpr SchematicStep Box(int x1, int y1, int x2, int y2) {
  return {StepKind::Box, x1, y1, x2, y2};
}
constexpr SchematicStep Fill(int x, int y, int fill, int border) {
  return {StepKind::Fill, x, y, fill, border};
}
constexpr SchematicStep Stroke(int x, int y, std::string_view commands) {
  return {StepKind::Stroke, x, y, 0, 0, 0, commands};
}
constexpr SchematicStep Circle(int x, int y, double radius) {
  return {StepKind::Circle, x, y, 0, 0, radius};
}

// The white outer frame on its blue field, and the empty black results
// panel with its divider.
constexpr std::array kFrame{
    Box(1, 18, 638, 463),
    Fill(2, 19, kBlue, kBrightWhite),
    Box(8, 25, 180, 180),
    Fill(9, 26, kBlack, kBrightWhite),
    Stroke(60, 25, "D155"),
};

// A resistor's zigzag on a downward lead, and the same drawn upward.
#define ZIGZAG_DOWN "F5 G10 F10 G10 F10 G10 F5"
#define ZIGZAG_UP "E5 H10 E10 H10 E10 H10 E5"

constexpr std::array kAstableCircuit{
    Stroke(400, 125, "R90 D150 L90 U150"),  // IC1 body
    Stroke(490, 200, "R60"),                // output lead
    Circle(553, 200, kRingRadius),          // "Out"
    Stroke(468, 125, "U30 L41 D30"),        // pin 4 to pin 8
    Circle(427, 95, kDotRadius),
    Stroke(427, 95, "U70 L127"),  // supply lead and rail
    Circle(427, 25, kDotRadius),
    Stroke(427, 25, "R50"),
    Circle(480, 25, kRingRadius),  // "+Vcc"
    // Timing chain: R1, R2, R3 and the lead to C1.
    Stroke(300, 25, "D30 " ZIGZAG_DOWN " D68 " ZIGZAG_DOWN " D48 " ZIGZAG_DOWN " D39"),
    Stroke(290, 390, "R20"),  // C1
    Stroke(290, 395, "R20"),
    Stroke(300, 396, "D40"),
    Stroke(290, 436, "R20"),  // ground under C1
    Stroke(293, 441, "R14"),
    Stroke(296, 446, "R8"),
    Stroke(300, 351, "R20 U35 L14"),  // R3 wiper
    Stroke(305, 316, "E5"),
    Stroke(305, 316, "F5"),
    Stroke(400, 247, "L20 D19 L150 U44"),  // pin 2
    Circle(300, 266, kDotRadius),
    Stroke(230, 212, "U61"),  // D1 anode
    Stroke(400, 200, "L20 D46"),  // pin 6
    Circle(380, 247, kDotRadius),
    Stroke(220, 222, "R20"),  // D1 bar and triangle
    Stroke(230, 222, "H10"),
    Stroke(230, 222, "E10"),
    Stroke(220, 212, "R20"),
    Stroke(400, 150, "L170"),  // pin 7
    Circle(300, 150, kDotRadius),
    Stroke(468, 275, "D40"),  // pin 5, C2
    Stroke(458, 315, "R20"),
    Stroke(458, 320, "R20"),
    Stroke(468, 320, "D40"),
    Stroke(458, 360, "R20"),  // ground under C2
    Stroke(461, 365, "R14"),
    Stroke(464, 370, "R8"),
    Stroke(427, 275, "D85"),  // pin 1
    Stroke(417, 360, "R20"),  // ground under pin 1
    Stroke(420, 365, "R14"),
    Stroke(423, 370, "R8"),
};

constexpr std::array<SchematicLabel, 17> kAstableLabels{{
    {10, 52, "7"},  {11, 55, "IC1"}, {9, 54, "8"},   {9, 59, "4"},   {17, 54, "1"},
    {17, 59, "5"},  {13, 61, "3"},   {13, 52, "6"},  {16, 52, "2"},  {13, 71, "Out"},
    {3, 60, "+Vcc"}, {14, 32, "D1"}, {6, 40, "R1"},  {14, 40, "R2"}, {21, 42, "R3"},
    {25, 41, "C1"}, {20, 62, "C2"},
}};

constexpr std::array kMonostableCircuit{
    Stroke(400, 125, "R90 D150 L90 U150"),  // IC1 body
    Stroke(490, 200, "R60"),                // output lead
    Stroke(468, 125, "U30 L41 D30"),        // pin 4 to pin 8
    Stroke(427, 95, "U70 L127"),            // supply lead and rail
    Stroke(427, 25, "R50"),
    // Timing chain: R1, R3 and the lead to C2.
    Stroke(300, 25, "D30 " ZIGZAG_DOWN " D68 " ZIGZAG_DOWN " D48"),
    Stroke(290, 291, "R20"),  // C2
    Stroke(290, 296, "R20"),
    Stroke(300, 296, "D40"),
    Stroke(290, 336, "R20"),  // ground under C2
    Stroke(293, 341, "R14"),
    Stroke(296, 346, "R8"),
    Stroke(300, 243, "R20 U35 L14"),  // R3 wiper
    Stroke(305, 208, "E5"),
    Stroke(305, 208, "F5"),
    // Pin 2, the trigger line and R2 up to the rail.
    Stroke(400, 247, "L20 D160 L150 U250 " ZIGZAG_UP " U72 R70"),
    Stroke(229, 247, "L40"),  // C1
    Stroke(189, 237, "D20"),
    Stroke(184, 237, "D20"),
    Stroke(184, 247, "L40"),
    Stroke(400, 200, "L20 U49"),  // pin 6
    Stroke(400, 150, "L102"),     // pin 7
    Stroke(468, 275, "D40"),      // pin 5, C3
    Stroke(458, 315, "R20"),
    Stroke(458, 320, "R20"),
    Stroke(468, 320, "D40"),
    Stroke(458, 360, "R20"),  // ground under C3
    Stroke(461, 365, "R14"),
    Stroke(464, 370, "R8"),
    Stroke(427, 275, "D85"),  // pin 1
    Stroke(417, 360, "R20"),  // ground under pin 1
    Stroke(420, 365, "R14"),
    Stroke(423, 370, "R8"),
    Circle(553, 200, kRingRadius),  // "Out"
    Circle(427, 95, kDotRadius),
    Circle(427, 25, kDotRadius),
    Circle(480, 25, kRingRadius),  // "+Vcc"
    Circle(230, 247, kDotRadius),  // trigger node
    Circle(140, 247, kRingRadius),  // "Trigger"
    Circle(380, 150, kDotRadius),
    Circle(300, 150, kDotRadius),
    Circle(300, 25, kDotRadius),
};

#undef ZIGZAG_DOWN
#undef ZIGZAG_UP

constexpr std::array<SchematicLabel, 18> kMonostableLabels{{
    {10, 52, "7"},  {11, 55, "IC1"}, {9, 54, "8"},   {9, 59, "4"},   {17, 54, "1"},
    {17, 59, "5"},  {13, 61, "3"},   {13, 52, "6"},  {16, 52, "2"},  {13, 71, "Out"},
    {3, 60, "+Vcc"}, {6, 40, "R1"},  {14, 42, "R3"}, {19, 41, "C2"}, {20, 62, "C3"},
    {8, 31, "R2"},  {14, 23, "C1"},  {16, 11, "Trigger"},
}};

const Schematic kAstable{kFrame, kAstableCircuit, kAstableLabels};
const Schematic kMonostable{kFrame, kMonostableCircuit, kMonostableLabels};

// Calls `each` on every pen-command string of a stroke (blank-separated).
template <typename Each>
void ForEachString(std::string_view commands, Each each) {
  std::size_t i = 0;
  while (i < commands.size()) {
    if (commands[i] == ' ') {
      ++i;
      continue;
    }
    const std::size_t end = std::min(commands.find(' ', i), commands.size());
    each(commands.substr(i, end - i));
    i = end;
  }
}

void RunStep(Screen& s, const SchematicStep& step) {
  switch (step.kind) {
    case StepKind::Box:
      DrawBox(s, step.x, step.y, step.x2, step.y2);
      break;
    case StepKind::Fill:
      FloodFill(s, step.x, step.y, step.x2, step.y2);
      break;
    case StepKind::Stroke:
      SetPenPoint(s, step.x, step.y);
      ForEachString(step.commands, [&](std::string_view one) { PenCommands(s, one); });
      break;
    case StepKind::Circle:
      DrawCircle(s, step.x, step.y, step.radius);
      break;
  }
}

void CountSteps(SchematicCounts& counts, std::span<const SchematicStep> steps) {
  for (const SchematicStep& step : steps) {
    if (step.kind == StepKind::Stroke) {
      ++counts.penPoints;
      ForEachString(step.commands, [&](std::string_view) { ++counts.strings; });
    } else if (step.kind == StepKind::Circle) {
      ++counts.circles;
      if (step.radius == kRingRadius) ++counts.rings;
      if (step.radius == kDotRadius) ++counts.dots;
    }
  }
}

// The steps and labels, on a blank graphics screen in white.
void RunSteps(Screen& s, const Schematic& drawing) {
  for (const SchematicStep& step : drawing.frame) RunStep(s, step);
  for (const SchematicStep& step : drawing.circuit) RunStep(s, step);
  for (const SchematicLabel& label : drawing.labels) {
    MoveCursor(s, label.row, label.column);
    PutText(s, label.text);
  }
}

// What a drawing leaves: the canvas and the cursor, the same every time
// since it starts on a blank canvas.
struct Kept {
  GraphicsCanvas canvas;
  int row;
  int column;
};

Kept DrawOnce(const Schematic& drawing) {
  Screen s;  // no host: the program's own drawings never stop
  SetScreenMode(s, kGraphicsMode);
  SetForeground(s, kSchematicColour);
  RunSteps(s, drawing);
  return {s.canvas, s.console.row, s.console.column};
}

// The program's two drawings are drawn once and copied after: their fills
// were most of a design pass.
const Kept* KeptDrawing(const Schematic& drawing) {
  if (&drawing == &kAstable) {
    static const Kept astable = DrawOnce(kAstable);
    return &astable;
  }
  if (&drawing == &kMonostable) {
    static const Kept monostable = DrawOnce(kMonostable);
    return &monostable;
  }
  return nullptr;
}

}  // namespace

const Schematic& AstableSchematic() { return kAstable; }
const Schematic& MonostableSchematic() { return kMonostable; }

void DrawSchematic(Screen& s, const Schematic& drawing) {
  const bool switching = s.console.mode != ScreenMode::Graphics;
  SetScreenMode(s, kGraphicsMode);
  SetForeground(s, kSchematicColour);
  const Kept* kept = KeptDrawing(drawing);
  if (kept != nullptr) {
    // memcpy: the vector's own copy is a memmove, a byte at a time under
    // AddressSanitizer.
    const std::vector<std::uint8_t>& pixels = kept->canvas.pixels;
    s.canvas.pixels.resize(pixels.size());
    std::memcpy(s.canvas.pixels.data(), pixels.data(), pixels.size());
    s.canvas.text = kept->canvas.text;
    s.canvas.penX = kept->canvas.penX;
    s.canvas.penY = kept->canvas.penY;
    s.canvas.foreground = kept->canvas.foreground;
    s.console.row = kept->row;
    s.console.column = kept->column;
    return;
  }
  // The switch has just blanked the canvas and homed the cursor and pen: a
  // second clear would change nothing but the time a design takes.
  if (!switching) ClearScreen(s);
  RunSteps(s, drawing);
}

SchematicCounts CountSchematic(const Schematic& drawing) {
  SchematicCounts counts;
  CountSteps(counts, drawing.frame);
  CountSteps(counts, drawing.circuit);
  counts.labels = static_cast<int>(drawing.labels.size());
  return counts;
}

void DrawAstableSchematic(Program& p) {
  if (ReturnToMenuSet(p.design)) return;
  DrawSchematic(p.screen, kAstable);
}

void DrawMonostableSchematic(Program& p) {
  if (ReturnToMenuSet(p.design)) return;
  DrawSchematic(p.screen, kMonostable);
}

}  // namespace trilloben
