#include "batch.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "process.h"

namespace trilloben {

namespace fs = std::filesystem;

bool NgspiceInstalled() { return std::system("command -v ngspice >/dev/null 2>&1") == 0; }

namespace {

BatchRun RunOne(const std::string& netlist) {
  BatchRun run;
  const testing::TempDir dir("tool-circuit");
  std::ofstream(dir.path / "circuit.cir") << netlist;
  const testing::ProcessRun ngspice =
      testing::RunProcess({"ngspice", "-b", "circuit.cir"}, {.directory = dir.path, .errorsToOut = true});
  run.status = ngspice.status;
  run.output = ngspice.out;
  std::istringstream in(run.output);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string name, equals;
    double value = 0;
    if (fields >> name >> equals >> value && equals == "=") run.values[name] = value;
  }
  return run;
}

}  // namespace

std::vector<BatchRun> RunEachOnItsOwn(const std::vector<std::string>& netlists) {
  std::vector<BatchRun> runs(netlists.size());
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> workers;
  const int count = std::min<int>(kMostSimulators, static_cast<int>(netlists.size()));
  for (int w = 0; w < count; ++w)
    workers.emplace_back([&] {
      for (std::size_t i; (i = next++) < netlists.size();) runs[i] = RunOne(netlists[i]);
    });
  for (std::thread& t : workers) t.join();
  return runs;
}


}  // namespace trilloben
