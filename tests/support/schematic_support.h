// The drawn circuits' schematics as a fresh design pass leaves them, and
// checks of their white leads and circles.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "circuits/astable/faithful.h"
#include "circuits/monostable/faithful.h"
#include "display/display.h"
#include "screen/graphics.h"
#include "test_support.h"

namespace trilloben::testing {

// A drawing as a fresh design pass leaves it, before its results panel.
struct Drawn {
  Program p;
  std::unique_ptr<ScriptedHost> host = std::make_unique<ScriptedHost>(std::vector<Key>{});
  explicit Drawn(void (*draw)(Program&)) {
    p.screen.host = host.get();
    draw(p);
  }
  int at(int x, int y) const { return Pixel(p.screen.canvas, x, y); }
  // The pixels of x0..x1 by y0..y1, one row a line: '#' white, '.' blue,
  // '-' black, any other colour its hex digit.
  std::string Art(int x0, int y0, int x1, int y1) const {
    std::string out = "\n";
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const int c = at(x, y);
        out += c == 15 ? '#' : c == 1 ? '.' : c == 0 ? '-' : "0123456789abcdef"[c];
      }
      out += '\n';
    }
    return out;
  }
};

inline const Drawn& Astable() {
  static const Drawn d(AstableScreens::Draw);
  return d;
}
inline const Drawn& Monostable() {
  static const Drawn d(MonostableScreens::Draw);
  return d;
}

// Straight runs of the documented leads, all white.
struct Lead {
  int x1, y1, x2, y2;
};

inline void ExpectWhiteRuns(const Drawn& d, const std::vector<Lead>& runs) {
  for (const Lead& r : runs) {
    const int sx = (r.x2 > r.x1) - (r.x2 < r.x1);
    const int sy = (r.y2 > r.y1) - (r.y2 < r.y1);
    for (int x = r.x1, y = r.y1;; x += sx, y += sy) {
      EXPECT_EQ(d.at(x, y), 15) << "at " << x << ", " << y;
      if (x == r.x2 && y == r.y2) break;
    }
  }
}

inline const std::vector<Lead> kSharedRuns = {
    {400, 125, 490, 125}, {490, 125, 490, 275}, {400, 275, 490, 275}, {400, 125, 400, 275},  // IC1
    {490, 200, 550, 200},                                                                    // out
    {468, 125, 468, 95},  {468, 95, 427, 95},   {427, 95, 427, 25},   {427, 25, 477, 25},   // supply
    {468, 275, 468, 315}, {458, 315, 478, 315}, {458, 320, 478, 320}, {468, 320, 468, 360},  // pin 5
    {458, 360, 478, 360}, {461, 365, 475, 365}, {464, 370, 472, 370},                        // ground
    {427, 275, 427, 360}, {417, 360, 437, 360}, {420, 365, 434, 365}, {423, 370, 431, 370},  // pin 1
    {300, 25, 300, 55},   {300, 55, 305, 60},   {305, 60, 295, 70},   {300, 115, 300, 183},  // R1
};

// The circles: a dot (radius 2) is 12 pixels around a centre that the leads
// make white, a ring (radius 3) 16 pixels around a blue centre.
struct DrawnCircle {
  int x, y;
  bool ring;
};

inline void ExpectCircles(const Drawn& d, const std::vector<DrawnCircle>& circles) {
  const std::vector<std::pair<int, int>> dot = {{0, 2},  {0, -2},  {2, 0},  {-2, 0},
                                                {1, 2},  {-1, 2},  {1, -2}, {-1, -2},
                                                {2, 1},  {2, -1},  {-2, 1}, {-2, -1}};
  const std::vector<std::pair<int, int>> ring = {
      {0, 3},  {0, -3},  {3, 0},  {-3, 0},  {1, 3},  {-1, 3},  {1, -3}, {-1, -3},
      {3, 1},  {3, -1},  {-3, 1}, {-3, -1}, {2, 2},  {2, -2},  {-2, 2}, {-2, -2}};
  for (const DrawnCircle& c : circles) {
    for (const auto& [dx, dy] : c.ring ? ring : dot)
      EXPECT_EQ(d.at(c.x + dx, c.y + dy), 15) << c.x << ", " << c.y << " + " << dx << ", " << dy;
    EXPECT_EQ(d.at(c.x, c.y), c.ring ? 1 : 15) << c.x << ", " << c.y;
  }
}

}  // namespace trilloben::testing
