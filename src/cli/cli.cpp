#include "cli/cli.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/design_command.h"
#include "cli/values.h"

namespace trilloben {

bool IsCliCommand(int argc, char** argv) {
  if (argc < 2) return false;
  const std::string_view command = argv[1];
  return command == "design" || command == "values";
}

int RunCli(int argc, char** argv, const std::filesystem::path& defaultDriveC) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.front() == "design") return RunDesignCommand(args, defaultDriveC);
  return RunValuesCommand(args);
}

}  // namespace trilloben
