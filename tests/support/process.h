// Running a program as a process, its input empty and its outputs kept.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace trilloben::testing {

struct ProcessRun {
  int status = -1;  // the exit status; -1 when a signal ended it or it never started
  std::string out;
  std::string err;
};

struct ProcessOptions {
  std::filesystem::path directory;  // where it runs; empty: here
  bool errorsToOut = false;         // stderr into out, in order
};

// argv[0] is looked for on PATH when it has no slash.
ProcessRun RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options = {});

// A process left running, for a test that signals it; killed if it is
// still running when this goes.
struct StartedProcess {
  StartedProcess() = default;
  StartedProcess(StartedProcess&& other) noexcept;
  StartedProcess& operator=(StartedProcess&&) = delete;
  ~StartedProcess();

  pid_t pid = -1;  // -1 when it could not start, or once it was waited for
  std::unique_ptr<TempDir> outputs;
};
StartedProcess StartProcess(const std::vector<std::string>& argv, const ProcessOptions& options = {});
// What it did, once it ended within `limit`; nothing when it was still
// running, and then it is killed.
std::optional<ProcessRun> WaitForProcess(StartedProcess& process, std::chrono::milliseconds limit);

}  // namespace trilloben::testing
