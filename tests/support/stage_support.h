// Running one design stage on its own: a program whose drive C: is a fresh
// temporary directory that the test fills with value files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "design/value_file.h"
#include "frontends/headless/headless.h"
#include "program/program.h"
#include "screen/program_end.h"
#include "temp_dir.h"
#include "test_support.h"

namespace trilloben::testing {

// A drive C: for one test, removed afterwards.
class FixtureDrive {
 public:
  const std::filesystem::path& root() const { return root_; }
  // Writes `values` as the value file `name` in the directory `dir` under the root.
  std::filesystem::path Write(const std::string& name, const std::vector<double>& values,
                              const std::string& dir = "quorvelt") const {
    std::filesystem::create_directories(root_ / dir);
    WriteValueFile(root_ / dir / name, values);
    return root_ / dir / name;
  }

 private:
  TempDir dir_{"designs"};
  const std::filesystem::path& root_ = dir_.path;
};

// A program on scripted keys; `ended` and `status` say whether the stage
// ended the program (a fatal stop) and how.
struct StageRun {
  Program program;
  std::unique_ptr<ScriptedHost> host;
  bool ended = false;
  bool waiting = false;  // the keys ran out while it waited for one
  int status = 0;

  explicit StageRun(const std::filesystem::path& driveC, std::string_view keys = "") {
    host = std::make_unique<ScriptedHost>(ParseKeyFile(keys));
    program.screen.host = host.get();
    program.driveC = driveC;
  }
  void Run(const std::function<void(Program&)>& stage) {
    try {
      stage(program);
    } catch (const ProgramEnd& end) {
      ended = true;
      status = end.status;
    } catch (const KeysExhausted&) {
      waiting = true;
    }
  }
  std::string Row(int row) const { return CharRows(program.screen)[static_cast<std::size_t>(row - 1)]; }
};

// Expects the program to have ended through a fatal stop with `message` at
// `location`, the report on the row after the cursor's row and the key
// prompt two rows below it.
inline void ExpectFatalStop(const StageRun& run, const std::string& message,
                            const std::string& location, int reportRow) {
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.status, 255);
  const std::string report = message + " in module QUORVELT at address " + location;
  EXPECT_EQ(run.Row(reportRow).substr(0, report.size()), report);
  const std::string prompt = "Hit any key to return to system";
  EXPECT_EQ(run.Row(reportRow + 2).substr(0, prompt.size()), prompt);
}

}  // namespace trilloben::testing
