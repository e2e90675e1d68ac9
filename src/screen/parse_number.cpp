#include "screen/parse_number.h"

#include <cstdlib>
#include <string>

namespace trilloben {

// TODO(number reader): every form.
double ParseNumber(std::string_view text) {
  std::string copy(text);
  return std::strtod(copy.c_str(), nullptr);
}

}  // namespace trilloben
