#include "screen/number_format.h"

#include <cstdio>

namespace trilloben {

// TODO(number format): the exact layout.
std::string FormatNumber(float value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s%g", value < 0 ? "-" : " ", static_cast<double>(value < 0 ? -value : value));
  return buf;
}

}  // namespace trilloben
