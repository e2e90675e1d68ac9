#pragma once

#include <string>

namespace trilloben {

// The console's number layout for a single-precision value, with its sign
// position ("-" or a space) but without the trailing space PutNumber adds:
// 7 significant digits rounded half up on the exact decimal value, trailing
// zeros dropped, no leading zero before the point, exponent form for the
// very large and very small (" 14400", " .1", " 1.2E-07", "-5").
std::string FormatNumber(float value);

}  // namespace trilloben
