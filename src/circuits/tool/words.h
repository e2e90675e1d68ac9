// How help, the manual and the README name a tool circuit: the name the
// command line takes, one line on what it is, and a worked example with
// what it designs.
#pragma once

#include <string_view>

namespace trilloben {

struct ToolCircuitWords {
  std::string_view name;
  std::string_view summary;
  std::string_view example;  // a command line
  std::string_view gives;    // what that command designs and delivers
};

}  // namespace trilloben
