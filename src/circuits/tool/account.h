// What the tool's circuits share in accounting for a design: its timing
// capacitor as the bill of materials orders it, for the spread's sources
// and the leakage.
#pragma once

#include <string>
#include <vector>

#include "analysis/warnings.h"
#include "bom/bom.h"
#include "spread/leakage.h"
#include "spread/spread.h"
#include "text/notation.h"

namespace trilloben {

// The spread's parts as the rows' bill of materials orders them, with
// resistors of `resistorTolerance`; `capacitor` the timing capacitor's
// reference.
SpreadParts ToolSpreadParts(const std::vector<BomPart>& rows, const std::string& capacitor, TimerFamily timer,
                            double supply, double resistorTolerance = 0.01);

// The leakage of `capacitor` (of `farads`) charged through `chargingOhms`,
// judged as the drawn circuits' is.
std::vector<Warning> ToolLeakageWarnings(const std::vector<BomPart>& rows, const std::string& capacitor,
                                         double farads, TimerFamily timer, double supply, double chargingOhms,
                                         double timeConstant);

// A pot setting in the words of the warnings: "0.5".
std::string SettingText(double setting);

}  // namespace trilloben
