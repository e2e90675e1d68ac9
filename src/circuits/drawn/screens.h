// What the drawn circuits' faithful screens share: the timer's feet on the
// schematic, and a circuit's screens as one piece of data (its schematic,
// its results panel and the parts rows the panel shows) with what the row,
// the calculation and the tests take of them. Inline: the panel waits for
// a key, so it stays with the screens' own code.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "design/design_state.h"
#include "design/parts.h"
#include "display/display.h"
#include "program/program.h"

namespace trilloben {

// Pin 5's capacitor and pin 1, each down to its ground, as both drawn
// circuits have them.
inline constexpr std::array kTimerFeet{
    Stroke(468, 275, "D40"),  // pin 5
    Stroke(458, 315, "R20"),
    Stroke(458, 320, "R20"),
    Stroke(468, 320, "D40"),
    Stroke(458, 360, "R20"),  // ground under pin 5's capacitor
    Stroke(461, 365, "R14"),
    Stroke(464, 370, "R8"),
    Stroke(427, 275, "D85"),  // pin 1
    Stroke(417, 360, "R20"),  // ground under pin 1
    Stroke(420, 365, "R14"),
    Stroke(423, 370, "R8"),
};

// The steps of the parts, one after another.
template <std::size_t... N>
constexpr std::array<SchematicStep, (N + ...)> JoinSteps(const std::array<SchematicStep, N>&... parts) {
  std::array<SchematicStep, (N + ...)> out{};
  std::size_t at = 0;
  ((std::copy(parts.begin(), parts.end(), out.begin() + static_cast<std::ptrdiff_t>(at)), at += N), ...);
  return out;
}

struct FaithfulScreens {
  Schematic schematic;
  ResultsPanel panel;
  std::span<const PartRow> rows;
};

template <const FaithfulScreens& S>
struct FaithfulScreensOf {
  static const Schematic& Steps() { return S.schematic; }
  static const ResultsPanel& Panel() { return S.panel; }
  static std::vector<Part> PartsList(const DesignState& d) { return PartsOf(S.rows, d); }
  // The schematic, and the panel over the design's parts (nothing with
  // ReturnToMenu set).
  static void Draw(Program& p) {
    if (!ReturnToMenuSet(p.design)) DrawSchematic(p.screen, S.schematic);
  }
  static void Show(Program& p) {
    if (!ReturnToMenuSet(p.design)) ShowResults(p.screen, S.panel, PartsList(p.design));
  }
};

}  // namespace trilloben
