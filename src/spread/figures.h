// The figures the spread and the leakage are worked from, each naming where
// it comes from: the timers' datasheets, and the usual catalogue figures of
// each kind of resistor and capacitor.
#pragma once

#include <string>
#include <string_view>

#include "analysis/parts.h"
#include "spread/spread.h"

namespace trilloben {

// The timer's own timing error, as bands ±: the datasheet's maximum where it
// gives one, its typical where not; the sources say which.
struct TimerAccuracy {
  double initial = 0;      // a fraction
  double temperature = 0;  // per °C
  double supply = 0;       // per volt
  std::string initialSource, temperatureSource, supplySource;
};

TimerAccuracy TimerAccuracyOf(TimerFamily timer, TimerMode mode, double supply);

// A part's temperature coefficient: nominal ± band, per °C.
struct TemperatureCoefficient {
  double nominal = 0;
  double band = 0;
  std::string_view source;
};

// By the bill of materials' type: "metal film", "carbon film".
const TemperatureCoefficient& ResistorCoefficient(std::string_view bomType);
const TemperatureCoefficient& TrimmerCoefficient();
const TemperatureCoefficient& CapacitorCoefficient(CapacitorKind kind);
std::string_view CapacitorName(CapacitorKind kind);

// "+400 ± 200 ppm/°C", "±50 ppm/°C".
std::string CoefficientText(const TemperatureCoefficient& tc);

// The most a capacitor of this kind leaks with `volts` across it, its
// rating `ratedVolts`: electrolytics their usual limit, the larger of
// 0.01 C V (µA, C in µF, V the rating) and 3 µA; tantalum 0.01 C V or
// 0.5 µA; film and C0G through their usual insulation resistance. Amperes.
double CapacitorLeakage(CapacitorKind kind, double farads, double ratedVolts, double volts);

}  // namespace trilloben
