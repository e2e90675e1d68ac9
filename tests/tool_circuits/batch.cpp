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

std::vector<std::vector<std::string>> NetlistNets(const std::string& netlist) {
  std::map<std::string, std::set<std::string>> byNode;
  std::istringstream lines(netlist);
  bool inside = false;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string name;
    words >> name;
    if (name == ".subckt") inside = true;
    if (name == ".ends") inside = false;
    if (inside || name.empty() || name == ".ends") continue;
    std::vector<std::string> nodes;
    for (std::string w; words >> w && w != ";";) nodes.push_back(w);
    const char kind = name[0];
    const std::size_t half = name.find('_');
    if ((kind == 'R') && half != std::string::npos) {
      const std::string part = name.substr(0, half);
      byNode[nodes.at(0)].insert(part + ".W");
      byNode[nodes.at(1)].insert(part + "." + name.substr(half + 1));
    } else if (kind == 'R' || kind == 'C' || kind == 'D') {
      byNode[nodes.at(0)].insert(name + ".1");
      byNode[nodes.at(1)].insert(name + ".2");
    } else if (kind == 'X') {
      for (std::size_t pin = 1; pin <= 8; ++pin) byNode[nodes.at(pin - 1)].insert(name.substr(1) + "." + std::to_string(pin));
      byNode[nodes.at(2)].insert("Out");
    } else if (name == "VCC") {
      byNode[nodes.at(0)].insert("+Vcc");
    } else if (name == "VTRIG") {
      byNode[nodes.at(0)].insert("Trigger");
    } else if (name.rfind("BSW", 0) == 0) {
      byNode[nodes.at(0)].insert("Button");
    }
  }
  byNode["0"].insert("GND");
  std::vector<std::vector<std::string>> nets;
  for (const auto& [node, pins] : byNode) nets.push_back({pins.begin(), pins.end()});
  std::sort(nets.begin(), nets.end());
  return nets;
}

}  // namespace trilloben
