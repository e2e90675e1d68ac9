// Checks of the tool's schematics against their netlists, for every
// circuit's tests: the netlist's nets as the drawings name their pins, and
// what every drawing must keep to: wires level or upright, every end on
// another end or a pin, none on another wire's middle.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "schematic/schematic.h"

namespace trilloben {

// The netlist's nets, named as the drawings name their pins: "R1.1", "D1.2"
// (anode 1, cathode 2), a split pot's halves as its ends and "W", "IC1.1" to
// "IC1.8", a switch's "S1.1" and "S1.2" (its behavioural source "BS1"),
// "+Vcc" for the supply's node, "GND" for ground, and the terminals "Out"
// and "Trigger".
std::vector<std::vector<std::string>> NetlistNets(const std::string& netlist);

inline bool StrictlyWithin(int v, int a, int b) { return v > std::min(a, b) && v < std::max(a, b); }

inline void ExpectCleanWiring(const Drawing& d, const std::string& what) {
  std::map<std::pair<int, int>, int> meets;
  for (const Wire& w : d.wires) {
    EXPECT_TRUE(w.from.x == w.to.x || w.from.y == w.to.y) << what;
    ++meets[{w.from.x, w.from.y}];
    ++meets[{w.to.x, w.to.y}];
  }
  for (const Symbol& s : d.symbols)
    for (const Pin& p : s.pins) ++meets[{p.at.x, p.at.y}];
  for (const Wire& w : d.wires)
    for (const Point end : {w.from, w.to}) {
      EXPECT_GE((meets[{end.x, end.y}]), 2) << what << ": a loose wire end at " << end.x << "," << end.y;
      for (const Wire& o : d.wires) {
        const bool onLevel = o.from.y == o.to.y && end.y == o.from.y && StrictlyWithin(end.x, o.from.x, o.to.x);
        const bool onUpright = o.from.x == o.to.x && end.x == o.from.x && StrictlyWithin(end.y, o.from.y, o.to.y);
        EXPECT_FALSE(onLevel || onUpright) << what << ": a wire ends on another's middle at " << end.x << "," << end.y;
      }
    }
}

}  // namespace trilloben
