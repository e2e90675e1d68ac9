#include "batch.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

namespace trilloben {

namespace fs = std::filesystem;

bool NgspiceInstalled() { return std::system("command -v ngspice >/dev/null 2>&1") == 0; }

namespace {

BatchRun RunOne(const std::string& netlist, int index) {
  BatchRun run;
  const fs::path dir = fs::temp_directory_path() /
                       ("trilloben-tool-circuit-" + std::to_string(::getpid()) + "-" + std::to_string(index));
  fs::create_directories(dir);
  std::ofstream(dir / "circuit.cir") << netlist;
  const std::string command = "cd '" + dir.string() + "' && ngspice -b circuit.cir 2>&1";
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.output += buffer;
    const int raw = ::pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  fs::remove_all(dir);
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
      for (std::size_t i; (i = next++) < netlists.size();) runs[i] = RunOne(netlists[i], static_cast<int>(i));
    });
  for (std::thread& t : workers) t.join();
  return runs;
}


}  // namespace trilloben
