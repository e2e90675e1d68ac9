#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/display.h"
#include "screen/console.h"
#include "screen/font.h"
#include "test_support.h"

namespace trilloben {
namespace {

struct Drawn {
  std::unique_ptr<testing::ScreenRun> run = testing::MakeScreen();
  Screen& s = run->screen;
  explicit Drawn(const Schematic& drawing) { DrawSchematic(s, drawing); }
  int at(int x, int y) const { return Pixel(s.canvas, x, y); }
};

Schematic FrameOnly(const Schematic& d) { return {d.frame, {}, {}}; }
Schematic WithoutLabels(const Schematic& d) { return {d.frame, d.circuit, {}}; }

TEST(Schematic, CountsOfBothDrawings) {
  struct Case {
    const char* name;
    const Schematic& drawing;
    SchematicCounts want;
  };
  const Case cases[] = {
      {"astable", AstableSchematic(), {35, 71, 7, 2, 5, 17}},
      {"monostable", MonostableSchematic(), {34, 71, 9, 3, 6, 18}},
  };
  for (const Case& c : cases) {
    const SchematicCounts got = CountSchematic(c.drawing);
    EXPECT_EQ(got.penPoints, c.want.penPoints) << c.name;
    EXPECT_EQ(got.strings, c.want.strings) << c.name;
    EXPECT_EQ(got.circles, c.want.circles) << c.name;
    EXPECT_EQ(got.rings, c.want.rings) << c.name;
    EXPECT_EQ(got.dots, c.want.dots) << c.name;
    EXPECT_EQ(got.labels, c.want.labels) << c.name;
  }
}

TEST(Schematic, EveryStrokeStringIsOneCommand) {
  for (const Schematic* d : {&AstableSchematic(), &MonostableSchematic()}) {
    for (const auto* steps : {&d->frame, &d->circuit}) {
      for (const SchematicStep& step : *steps) {
        if (step.kind != StepKind::Stroke) continue;
        std::size_t letters = 0;
        for (char ch : step.commands) letters += (ch >= 'A' && ch <= 'Z') ? 1u : 0u;
        std::size_t words = 1;
        for (char ch : step.commands) words += ch == ' ' ? 1u : 0u;
        EXPECT_EQ(letters, words) << step.commands;
      }
    }
  }
}

TEST(Schematic, TheFrameLeavesTheEmptyPanel) {
  Drawn d(FrameOnly(AstableSchematic()));
  EXPECT_EQ(d.s.console.mode, ScreenMode::Graphics);
  EXPECT_EQ(d.s.canvas.foreground, 15);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const bool field = x >= 2 && x <= 637 && y >= 19 && y <= 462;
      const bool outline = !field && x >= 1 && x <= 638 && y >= 18 && y <= 463;
      const bool panelInside = x >= 9 && x <= 179 && y >= 26 && y <= 179;
      const bool panelEdge = !panelInside && x >= 8 && x <= 180 && y >= 25 && y <= 180;
      const bool divider = x == 60 && y >= 25 && y <= 180;
      int want = 0;
      if (outline || panelEdge || divider) {
        want = 15;
      } else if (panelInside) {
        want = 0;
      } else if (field) {
        want = 1;
      }
      ASSERT_EQ(d.at(x, y), want) << x << ", " << y;
    }
  }
}

// Straight runs the circuit tables say each drawing holds, all white.
struct Run {
  int x1, y1, x2, y2;
};

void ExpectWhiteRuns(const Drawn& d, const std::vector<Run>& runs, const char* name) {
  for (const Run& r : runs) {
    const int sx = (r.x2 > r.x1) - (r.x2 < r.x1);
    const int sy = (r.y2 > r.y1) - (r.y2 < r.y1);
    for (int x = r.x1, y = r.y1;; x += sx, y += sy) {
      EXPECT_EQ(d.at(x, y), 15) << name << " at " << x << ", " << y;
      if (x == r.x2 && y == r.y2) break;
    }
  }
}

const std::vector<Run> kSharedRuns = {
    {400, 125, 490, 125}, {490, 125, 490, 275}, {400, 275, 490, 275}, {400, 125, 400, 275},  // IC1
    {490, 200, 550, 200},                                                                    // out
    {468, 125, 468, 95},  {468, 95, 427, 95},   {427, 95, 427, 25},   {427, 25, 477, 25},   // supply
    {468, 275, 468, 315}, {458, 315, 478, 315}, {458, 320, 478, 320}, {468, 320, 468, 360},  // pin 5
    {458, 360, 478, 360}, {461, 365, 475, 365}, {464, 370, 472, 370},                        // ground
    {427, 275, 427, 360}, {417, 360, 437, 360}, {420, 365, 434, 365}, {423, 370, 431, 370},  // pin 1
    {300, 25, 300, 55},   {300, 55, 305, 60},   {305, 60, 295, 70},   {300, 115, 300, 183},  // R1
};

TEST(Schematic, AstableCircuitRuns) {
  Drawn d(WithoutLabels(AstableSchematic()));
  ExpectWhiteRuns(d, kSharedRuns, "shared");
  ExpectWhiteRuns(d,
                  {
                      {300, 25, 427, 25},                       // rail from the chain
                      {300, 243, 300, 291},  {300, 351, 300, 390},  // links, lead to C1
                      {290, 390, 310, 390},  {290, 395, 310, 395}, {300, 396, 300, 436},  // C1
                      {290, 436, 310, 436},  {293, 441, 307, 441}, {296, 446, 304, 446},  // ground
                      {300, 351, 320, 351},  {320, 351, 320, 316}, {320, 316, 306, 316},  // wiper
                      {305, 316, 310, 311},  {305, 316, 310, 321},                        // arrow
                      {400, 247, 380, 247},  {380, 247, 380, 266}, {380, 266, 230, 266},
                      {230, 266, 230, 222},                                               // pin 2
                      {230, 212, 230, 151},  {400, 200, 380, 200}, {380, 200, 380, 246},  // pin 6
                      {220, 222, 240, 222},  {230, 222, 220, 212}, {230, 222, 240, 212},
                      {220, 212, 240, 212},                                               // D1
                      {400, 150, 230, 150},                                               // pin 7
                  },
                  "astable");
  EXPECT_EQ(d.at(300, 25), 15);
  EXPECT_EQ(d.at(299, 25), 1) << "the rail ends at the chain";
  EXPECT_EQ(d.at(300, 437), 1) << "the lead stops at the first ground bar";
  EXPECT_EQ(d.at(300, 447), 1);
}

TEST(Schematic, MonostableCircuitRuns) {
  Drawn d(WithoutLabels(MonostableSchematic()));
  ExpectWhiteRuns(d, kSharedRuns, "shared");
  ExpectWhiteRuns(d,
                  {
                      {230, 25, 427, 25},                                               // rail
                      {300, 243, 300, 291},                                             // to C2
                      {290, 291, 310, 291},  {290, 296, 310, 296}, {300, 296, 300, 336},  // C2
                      {290, 336, 310, 336},  {293, 341, 307, 341}, {296, 346, 304, 346},  // ground
                      {300, 243, 320, 243},  {320, 243, 320, 208}, {320, 208, 306, 208},  // wiper
                      {305, 208, 310, 203},  {305, 208, 310, 213},                        // arrow
                      {400, 247, 380, 247},  {380, 247, 380, 407}, {380, 407, 230, 407},
                      {230, 407, 230, 157},  {230, 157, 235, 152}, {235, 152, 225, 142},
                      {230, 97, 230, 25},                                               // R2
                      {229, 247, 189, 247},  {189, 237, 189, 257}, {184, 237, 184, 257},
                      {184, 247, 144, 247},                                             // C1
                      {400, 200, 380, 200},  {380, 200, 380, 151}, {400, 150, 298, 150},  // 6, 7
                  },
                  "monostable");
  EXPECT_EQ(d.at(297, 150), 1) << "the pin 7 line ends at x = 298";
  EXPECT_EQ(d.at(300, 337), 1) << "the lead stops at the first ground bar";
  EXPECT_EQ(d.at(300, 347), 1);
}

TEST(Schematic, EveryCircleCentreIsWhite) {
  for (const Schematic* drawing : {&AstableSchematic(), &MonostableSchematic()}) {
    Drawn d(*drawing);
    for (const SchematicStep& step : drawing->circuit) {
      if (step.kind != StepKind::Circle) continue;
      const bool dot = step.radius == 2.0;
      EXPECT_EQ(d.at(step.x, step.y), dot ? 15 : 1) << step.x << ", " << step.y;
      EXPECT_EQ(d.at(step.x, step.y - static_cast<int>(step.radius)), 15);
    }
  }
}

TEST(Schematic, LabelsSitOnBlueAndShowWhiteOnBlack) {
  for (const Schematic* drawing : {&AstableSchematic(), &MonostableSchematic()}) {
    Drawn before(WithoutLabels(*drawing));
    Drawn after(*drawing);
    for (const SchematicLabel& label : drawing->labels) {
      const int x0 = (label.column - 1) * kCellWidth;
      const int y0 = (label.row - 1) * kCellHeight;
      const int width = static_cast<int>(label.text.size()) * kCellWidth;
      // One cell more on each side stays as the circuit left it.
      for (int y = y0; y < y0 + kCellHeight; ++y) {
        for (int x = x0 - kCellWidth; x < x0 + width + kCellWidth; ++x) {
          const bool inBox = x >= x0 && x < x0 + width;
          if (!inBox) {
            ASSERT_EQ(after.at(x, y), before.at(x, y)) << label.text;
            continue;
          }
          ASSERT_EQ(before.at(x, y), 1) << label.text << " over " << x << ", " << y;
          const auto ch = static_cast<std::uint8_t>(label.text[static_cast<std::size_t>((x - x0) / 8)]);
          const bool on = ((kFont8x16[ch][static_cast<std::size_t>(y - y0)] >> (7 - (x - x0) % 8)) & 1) != 0;
          ASSERT_EQ(after.at(x, y), on ? 15 : 0) << label.text << " at " << x << ", " << y;
        }
      }
      for (std::size_t i = 0; i < label.text.size(); ++i)
        EXPECT_EQ(ShadowCell(after.s.canvas, label.row, label.column + static_cast<int>(i)),
                  (TextShadowCell{static_cast<std::uint8_t>(label.text[i]), 15}));
    }
  }
}

TEST(Schematic, LabelCellOrigins) {
  struct Case {
    const Schematic& drawing;
    std::string_view text;
    int x, y;
  };
  const Case cases[] = {
      {AstableSchematic(), "IC1", 432, 160},    {AstableSchematic(), "+Vcc", 472, 32},
      {AstableSchematic(), "D1", 248, 208},     {AstableSchematic(), "R3", 328, 320},
      {AstableSchematic(), "C1", 320, 384},     {AstableSchematic(), "Out", 560, 192},
      {MonostableSchematic(), "Trigger", 80, 240}, {MonostableSchematic(), "R2", 240, 112},
      {MonostableSchematic(), "C1", 176, 208},  {MonostableSchematic(), "R3", 328, 208},
      {MonostableSchematic(), "C3", 488, 304},
  };
  for (const Case& c : cases) {
    int found = 0;
    for (const SchematicLabel& label : c.drawing.labels) {
      if (label.text != c.text) continue;
      ++found;
      EXPECT_EQ((label.column - 1) * kCellWidth, c.x) << c.text;
      EXPECT_EQ((label.row - 1) * kCellHeight, c.y) << c.text;
    }
    EXPECT_EQ(found, 1) << c.text;
  }
}

TEST(Schematic, ReturnToMenuDrawsNothingAndKeepsTheTextScreen) {
  for (auto draw : {DrawAstableSchematic, DrawMonostableSchematic}) {
    Program p;
    auto host = std::make_unique<ScriptedHost>(std::vector<Key>{});
    p.screen.host = host.get();
    SetColors(p.screen, 15, 1);
    ClearScreen(p.screen);
    MoveCursor(p.screen, 12, 30);
    PutText(p.screen, "COMPUTING VALUES");
    const Screen before = p.screen;
    p.design.ReturnToMenu = "TRUE";
    draw(p);
    EXPECT_EQ(p.screen.console.mode, ScreenMode::Text);
    EXPECT_EQ(p.screen.console.cells, before.console.cells);
    EXPECT_EQ(p.screen.console.row, before.console.row);
    EXPECT_EQ(p.screen.canvas.pixels, before.canvas.pixels);
  }
}

TEST(Schematic, TheSameDiagramWhateverTheDesign) {
  for (auto draw : {DrawAstableSchematic, DrawMonostableSchematic}) {
    std::vector<std::uint8_t> pictures[2];
    for (int i = 0; i < 2; ++i) {
      Program p;
      auto host = std::make_unique<ScriptedHost>(std::vector<Key>{});
      p.screen.host = host.get();
      p.design.frequency = i == 0 ? 1000.0f : 37.0f;
      p.design.chosenResistor = i == 0 ? 13000.0f : 470.0f;
      p.design.pulseDuration = i == 0 ? 0.001f : 2.0f;
      draw(p);
      pictures[i] = p.screen.canvas.pixels;
    }
    EXPECT_EQ(pictures[0], pictures[1]);
  }
}

}  // namespace
}  // namespace trilloben
