#pragma once

#include <cmath>
#include <limits>

namespace trilloben {

// Stores a double in a single-precision field with IEEE round-to-nearest:
// denormals kept, magnitudes past the single range held as an infinity of
// their sign (a plain cast would be undefined there).
inline float RoundToSingle(double value) {
  // Half an ulp above the largest float: from here on, nearest is infinity.
  constexpr double kOverflowEdge = 0x1.ffffffp127;
  if (std::isnan(value)) return std::numeric_limits<float>::quiet_NaN();
  if (std::fabs(value) >= kOverflowEdge)
    return value > 0 ? std::numeric_limits<float>::infinity()
                     : -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

}  // namespace trilloben
