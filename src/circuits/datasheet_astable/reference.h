// The datasheet's astable as the timer model is checked on: RA from the
// rail to pin 7, RB from pin 7 to pins 2 and 6, C from there to ground, at
// the timer's typical figures and nothing else in circuit.
#pragma once

#include <optional>
#include <string>

#include "analysis/parts.h"
#include "sim/measure.h"
#include "sim/netlist.h"

namespace trilloben {

struct DatasheetAstable {
  double ra = 0;
  double rb = 0;
  double c = 0;
  double supply = 9;
  TimerFamily timer = TimerFamily::NE555;
};

std::string WriteDatasheetAstableNetlist(const DatasheetAstable& c, const Transient& t);
// Throws SimulationError on any failure.
std::optional<OscillationMeasurement> SimulateDatasheetAstable(const DatasheetAstable& c);

}  // namespace trilloben
