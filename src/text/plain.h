// Numbers for files and reports, as the shortest decimals that read back.
#pragma once

#include <string>

namespace trilloben {

// A stored single-precision value, as the shortest decimal that reads back
// as the same float.
std::string Plain(float value);
// Six significant digits.
std::string Plain(double value);
// The shortest decimal that reads back as the same double.
std::string Shortest(double value);
// Without the spaces on either side (a panel's value column pads them).
std::string Trim(std::string s);

}  // namespace trilloben
