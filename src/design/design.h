// Component selection: the capacitor band tables, the timing resistance and
// the lookups in the standard-value files.
#pragma once

#include "program/program.h"

namespace trilloben {

void CalculateAstable(Program& p);
void CalculateMonostable(Program& p);

}  // namespace trilloben
