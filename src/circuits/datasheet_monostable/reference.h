// The datasheet's monostable as the timer model is checked on: R from the
// rail to pins 6 and 7, C from there to ground, pin 2 driven by a short
// low-going pulse, at the timer's typical figures.
#pragma once

#include <optional>
#include <string>

#include "analysis/parts.h"
#include "sim/measure.h"
#include "sim/netlist.h"

namespace trilloben {

struct DatasheetMonostable {
  double r = 0;
  double c = 0;
  double supply = 9;
  TimerFamily timer = TimerFamily::NE555;
};

std::string WriteDatasheetMonostableNetlist(const DatasheetMonostable& c, const Transient& t);
// Throws SimulationError on any failure.
std::optional<PulseMeasurement> SimulateDatasheetMonostable(const DatasheetMonostable& c);

}  // namespace trilloben
