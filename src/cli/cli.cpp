#include "cli/cli.h"

#include <cstdio>
#include <string_view>

namespace trilloben {

bool IsCliCommand(int argc, char** argv) {
  if (argc < 2) return false;
  const std::string_view command = argv[1];
  return command == "design" || command == "values";
}

// TODO(cli)
int RunCli(int, char**, const std::filesystem::path&) {
  std::fputs("trilloben: this command is not built yet\n", stderr);
  return 2;
}

}  // namespace trilloben
