// ParseNumber on arbitrary bytes: never crashes, and a plain decimal form
// reads as the correctly rounded value of its digits.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "screen/parse_number.h"

namespace {

// A plain decimal: optional sign, digits with at most one point, optional
// exponent E and signed digits; nothing else.
bool IsPlainDecimal(std::string_view t) {
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  bool digits = false, point = false;
  for (; i < t.size(); ++i) {
    if (t[i] >= '0' && t[i] <= '9') digits = true;
    else if (t[i] == '.' && !point) point = true;
    else break;
  }
  if (!digits) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    bool expDigits = false;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) expDigits = true;
    if (!expDigits) return false;
  }
  return i == t.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const double value = trilloben::ParseNumber(text);
  if (IsPlainDecimal(text)) {
    const double expected = std::strtod(text.c_str(), nullptr);
    trilloben::fuzz::Check(value == expected || (std::isnan(value) && std::isnan(expected)),
                           "plain decimal not correctly rounded");
  }
  return 0;
}
