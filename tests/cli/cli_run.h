// Running the built program as a user would.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "process.h"
#include "temp_dir.h"

namespace trilloben::testing {

using CliRun = ProcessRun;

// `arguments` is a shell word list; `environment` goes in front ("PATH=/x").
inline CliRun RunCli(const std::string& arguments, const std::string& environment = "") {
  const std::string command =
      environment + (environment.empty() ? "" : " ") + TRILLOBEN_BINARY + std::string(" ") + arguments;
  return RunProcess({"/bin/sh", "-c", command});
}

inline const std::string kShippedDriveC = TRILLOBEN_SHIPPED_DRIVE_C;

}  // namespace trilloben::testing
