#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "display/display.h"
#include "screen/console.h"
#include "screen/graphics.h"

namespace trilloben {
namespace {

constexpr int kGraphicsMode = 12;

constexpr std::array kFrame{
    Box(1, 18, 638, 463),
    Fill(2, 19, kBlue, kBrightWhite),
    Box(8, 25, 180, 180),
    Fill(9, 26, kBlack, kBrightWhite),
    Stroke(60, 25, "D155"),
};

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

// A drawing drawn once is known by its address, which static data keeps.
const Kept* KeptDrawing(const Schematic& drawing) {
  if (!drawing.drawnOnce) return nullptr;
  static std::mutex lock;
  static std::vector<std::pair<const Schematic*, std::unique_ptr<const Kept>>> kept;
  const std::lock_guard<std::mutex> hold(lock);
  for (const auto& [schematic, picture] : kept)
    if (schematic == &drawing) return picture.get();
  kept.emplace_back(&drawing, std::make_unique<const Kept>(DrawOnce(drawing)));
  return kept.back().second.get();
}

}  // namespace

std::span<const SchematicStep> SchematicFrame() { return kFrame; }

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

}  // namespace trilloben
