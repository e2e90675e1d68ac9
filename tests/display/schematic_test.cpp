// What the two schematics share as pictures, checked against the documented
// geometry: the frame and the empty panel, the field's colours, the labels'
// black boxes, and the drawing's keeping from pass to pass. Each circuit's
// own leads, dots, rings and labels are tested beside it, under
// tests/circuits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "circuits/astable/faithful.h"
#include "circuits/monostable/faithful.h"
#include "display/display.h"
#include "screen/console.h"
#include "screen/graphics.h"
#include "schematic_support.h"
#include "test_support.h"

namespace trilloben {
namespace {

using testing::Astable, testing::Drawn, testing::Monostable;

TEST(Schematic, BothLeaveTheGraphicsScreenInWhite) {
  for (const Drawn* d : {&Astable(), &Monostable()}) {
    EXPECT_EQ(d->p.screen.console.mode, ScreenMode::Graphics);
    EXPECT_EQ(d->p.screen.canvas.foreground, 15);
  }
}

TEST(Schematic, TheFrameAndTheEmptyPanel) {
  for (const Drawn* d : {&Astable(), &Monostable()}) {
    // Black strips outside the outline, top and bottom rows and the outer columns.
    for (int x = 0; x < 640; ++x) {
      for (int y : {0, 9, 17, 464, 470, 479}) ASSERT_EQ(d->at(x, y), 0) << x << ", " << y;
      ASSERT_EQ(d->at(x, 18), x == 0 || x == 639 ? 0 : 15) << x;
      ASSERT_EQ(d->at(x, 463), x == 0 || x == 639 ? 0 : 15) << x;
    }
    for (int y = 18; y <= 463; ++y) {
      ASSERT_EQ(d->at(0, y), 0) << y;
      ASSERT_EQ(d->at(1, y), 15) << y;
      ASSERT_EQ(d->at(638, y), 15) << y;
      ASSERT_EQ(d->at(639, y), 0) << y;
    }
    // The panel: white outline 8..180 x 25..180, divider x = 60, black inside.
    for (int y = 25; y <= 180; ++y) {
      for (int x = 8; x <= 180; ++x) {
        const bool edge = x == 8 || x == 180 || y == 25 || y == 180 || x == 60;
        ASSERT_EQ(d->at(x, y), edge ? 15 : 0) << x << ", " << y;
      }
    }
    // Blue all round the panel up to the outline.
    for (int x = 2; x <= 181; ++x) ASSERT_EQ(d->at(x, 19), 1) << x;
    for (int y = 19; y <= 181; ++y) ASSERT_EQ(d->at(181, y), 1) << y;
    for (int x = 2; x <= 181; ++x) ASSERT_EQ(d->at(x, 181), 1) << x;
    EXPECT_EQ(d->Art(0, 15, 12, 28), R"(
-------------
-------------
-------------
-############
-#...........
-#...........
-#...........
-#...........
-#...........
-#...........
-#......#####
-#......#----
-#......#----
-#......#----
)");
    EXPECT_EQ(d->Art(628, 458, 639, 468), R"(
..........#-
..........#-
..........#-
..........#-
..........#-
###########-
------------
------------
------------
------------
------------
)");
    EXPECT_EQ(d->Art(55, 176, 65, 184), R"(
-----#-----
-----#-----
-----#-----
-----#-----
###########
...........
...........
...........
...........
)");
  }
}

TEST(Schematic, TheFieldHoldsOnlyBlueWhiteAndTheLabelBoxes) {
  // Black inside the field only in the label cells (the panel aside).
  for (const Drawn* d : {&Astable(), &Monostable()}) {
    const Screen& s = d->p.screen;
    for (int y = 19; y <= 462; ++y) {
      for (int x = 2; x <= 637; ++x) {
        if (x <= 180 && y <= 180) continue;
        const int c = d->at(x, y);
        if (c == 0) {
          ASSERT_NE(ShadowCell(s.canvas, y / 16 + 1, x / 8 + 1).ch, ' ') << x << ", " << y;
        } else {
          ASSERT_TRUE(c == 1 || c == 15) << x << ", " << y << ": " << c;
        }
      }
    }
  }
}

// Each label stands on a black box of its own width and one cell high: its
// pixels black or white, some white, and no black just outside it.
TEST(Schematic, LabelsStandOnBlackBoxesOfTheirOwnSize) {
  struct Label {
    int row, column;
    std::string text;
  };
  const std::vector<Label> shared = {{10, 52, "7"}, {11, 55, "IC1"}, {9, 54, "8"},  {9, 59, "4"},
                                     {17, 54, "1"}, {17, 59, "5"},   {13, 61, "3"}, {13, 52, "6"},
                                     {16, 52, "2"}, {13, 71, "Out"}, {3, 60, "+Vcc"}, {6, 40, "R1"}};
  std::vector<Label> astable = shared, monostable = shared;
  astable.insert(astable.end(), {{14, 32, "D1"}, {14, 40, "R2"}, {21, 42, "R3"}, {25, 41, "C1"},
                                 {20, 62, "C2"}});
  monostable.insert(monostable.end(), {{14, 42, "R3"}, {19, 41, "C2"}, {20, 62, "C3"},
                                       {8, 31, "R2"}, {14, 23, "C1"}, {16, 11, "Trigger"}});
  for (const auto& [d, labels] : {std::pair{&Astable(), astable}, std::pair{&Monostable(), monostable}}) {
    for (const Label& l : labels) {
      SCOPED_TRACE(l.text);
      const int x0 = (l.column - 1) * 8, y0 = (l.row - 1) * 16;
      const int x1 = x0 + 8 * static_cast<int>(l.text.size()) - 1, y1 = y0 + 15;
      int white = 0;
      for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
          ASSERT_TRUE(d->at(x, y) == 0 || d->at(x, y) == 15) << x << ", " << y;
          white += d->at(x, y) == 15;
        }
      }
      EXPECT_GT(white, 0);
      for (int x = x0; x <= x1; ++x) {
        EXPECT_NE(d->at(x, y0 - 1), 0) << x;
        EXPECT_NE(d->at(x, y1 + 1), 0) << x;
      }
      for (int y = y0; y <= y1; ++y) {
        EXPECT_NE(d->at(x0 - 1, y), 0) << y;
        EXPECT_NE(d->at(x1 + 1, y), 0) << y;
      }
    }
  }
}

TEST(Schematic, ReturnToMenuDrawsNothingAndKeepsTheTextScreen) {
  for (auto draw : {AstableScreens::Draw, MonostableScreens::Draw}) {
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
  for (auto draw : {AstableScreens::Draw, MonostableScreens::Draw}) {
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

// A drawing is kept and copied after its first time: a later one, over a
// graphics screen already written on or from the text screen again, leaves
// the whole canvas, the pen and the cursor as the first did.
TEST(Schematic, ALaterDrawingLeavesWhatTheFirstDid) {
  for (auto draw : {AstableScreens::Draw, MonostableScreens::Draw}) {
    const Drawn first(draw);
    for (const bool overGraphics : {true, false}) {
      Program p;
      auto host = std::make_unique<ScriptedHost>(std::vector<Key>{});
      p.screen.host = host.get();
      if (overGraphics) {
        SetScreenMode(p.screen, 12);
        SetForeground(p.screen, 4);
        DrawBox(p.screen, 100, 100, 300, 200);
        MoveCursor(p.screen, 28, 70);
        PutText(p.screen, "written before");
        SetPenPoint(p.screen, -50, 900);
      }
      draw(p);
      const Screen& a = first.p.screen;
      const Screen& b = p.screen;
      EXPECT_EQ(b.console.mode, ScreenMode::Graphics);
      EXPECT_EQ(b.canvas.pixels, a.canvas.pixels);
      EXPECT_EQ(b.canvas.text, a.canvas.text);
      EXPECT_EQ(b.canvas.penX, a.canvas.penX);
      EXPECT_EQ(b.canvas.penY, a.canvas.penY);
      EXPECT_EQ(b.canvas.foreground, 15);
      EXPECT_EQ(b.console.foreground, 15);
      EXPECT_EQ(b.console.row, a.console.row);
      EXPECT_EQ(b.console.column, a.console.column);
    }
  }
}

}  // namespace
}  // namespace trilloben
