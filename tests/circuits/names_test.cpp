// A circuit is told apart only by its row: no source outside src/circuits
// spells a circuit's name as a literal to compare with, so a new row needs
// no line anywhere else.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "circuits/circuits.h"

namespace trilloben {
namespace {

namespace fs = std::filesystem;

const fs::path kTop = TRILLOBEN_SOURCE_DIR;

bool IsSource(const fs::path& file) {
  const auto ext = file.extension();
  return ext == ".cpp" || ext == ".h" || ext == ".js";
}

std::vector<fs::path> SourcesUnder(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file() && IsSource(entry.path())) files.push_back(entry.path());
  return files;
}

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The literals a name takes in C++ and in JavaScript.
std::vector<std::string> LiteralsOf(std::string_view name) {
  std::vector<std::string> literals;
  for (const char quote : {'"', '\'', '`'}) literals.push_back(quote + std::string(name) + quote);
  return literals;
}

bool Spells(const std::string& text, std::string_view name) {
  for (const std::string& literal : LiteralsOf(name))
    if (text.find(literal) != std::string::npos) return true;
  return false;
}

TEST(CircuitNames, NoSourceOutsideTheCircuitsSpellsOne) {
  std::vector<fs::path> files = SourcesUnder(kTop / "web");
  for (const fs::path& file : SourcesUnder(kTop / "src"))
    if (fs::relative(file, kTop / "src").begin()->string() != "circuits") files.push_back(file);
  // The scan reaches the command line and the page, which would decide on a kind.
  ASSERT_NE(std::find(files.begin(), files.end(), kTop / "src/cli/cli.cpp"), files.end());
  ASSERT_NE(std::find(files.begin(), files.end(), kTop / "web/panel.js"), files.end());
  for (const fs::path& file : files) {
    const std::string text = Read(file);
    for (const CircuitKind& circuit : Circuits())
      EXPECT_FALSE(Spells(text, circuit.name)) << fs::relative(file, kTop) << " names " << circuit.name;
  }
}

// The engines beneath the circuits (the relations' building blocks, the
// simulation, the fit's search, the spread) serve every circuit alike: none
// of them names a drawn circuit in its code, so each circuit's own code
// stays in its folder.
TEST(CircuitNames, NoEngineNamesADrawnCircuit) {
  for (const char* engine : {"analysis", "sim", "fit", "spread"}) {
    const std::vector<fs::path> files = SourcesUnder(kTop / "src" / engine);
    ASSERT_FALSE(files.empty()) << engine;
    for (const fs::path& file : files) {
      const std::string text = Read(file);
      for (const char* name : {"Astable", "Monostable"})
        EXPECT_EQ(text.find(name), std::string::npos) << fs::relative(file, kTop) << " names " << name;
    }
  }
}

// What the scan looks for is what a row spells: each name is found in the
// circuits' own folders.
TEST(CircuitNames, EveryRowSpellsItsNameInItsFolder) {
  std::string circuits;
  for (const fs::path& file : SourcesUnder(kTop / "src/circuits")) circuits += Read(file);
  for (const CircuitKind& circuit : Circuits()) EXPECT_TRUE(Spells(circuits, circuit.name)) << circuit.name;
}

}  // namespace
}  // namespace trilloben
