#pragma once

#include <string_view>

namespace trilloben {

// The value of the number at the start of `text`, 0 when there is none.
// Decimal forms may hold blanks anywhere inside and an E or D exponent;
// &H, &O and & with octal digits read as integers. A magnitude beyond the
// double range reads as an infinity of its sign.
double ParseNumber(std::string_view text);

}  // namespace trilloben
