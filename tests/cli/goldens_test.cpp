// Whole outputs of the command-line tools, every format, fitted and not,
// against the files scripts/update_goldens.sh keeps. They pin what a
// rearrangement of the code must leave byte for byte as it is.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli_run.h"

namespace trilloben::testing {
namespace {

struct GoldenCommand {
  std::string name;
  std::vector<std::string> args;
};

std::vector<GoldenCommand> Commands() {
  std::ifstream list(std::string(TRILLOBEN_GOLDENS) + "/commands.txt");
  std::vector<GoldenCommand> commands;
  for (std::string line; std::getline(list, line);) {
    if (line.empty() || line.front() == '#') continue;
    std::istringstream words(line);
    GoldenCommand c;
    words >> c.name;
    for (std::string word; words >> word;) c.args.push_back(word);
    if (c.args.front() == "design") c.args.insert(c.args.end(), {"--drive-c", kShippedDriveC});
    commands.push_back(std::move(c));
  }
  return commands;
}

TEST(Goldens, EveryCommandsWholeOutputIsAsKept) {
  const std::vector<GoldenCommand> commands = Commands();
  ASSERT_FALSE(commands.empty());
  for (const GoldenCommand& c : commands) {
    std::string out, err;
    const int status = RunCliCommand(c.args, out, err, kShippedDriveC);
    const std::string got = "status " + std::to_string(status) + "\n--- stdout\n" + out + "--- stderr\n" + err;
    const std::string kept = ReadText(std::string(TRILLOBEN_GOLDENS) + "/" + c.name + ".out");
    EXPECT_EQ(got, kept) << c.name << " differs from its golden (scripts/update_goldens.sh rewrites them)";
  }
}

}  // namespace
}  // namespace trilloben::testing
