// The command-line tools: designs without the screens, and value files.
#pragma once

#include <filesystem>

namespace trilloben {

// True when argv[1] names a command-line tool ("design", "values").
bool IsCliCommand(int argc, char** argv);
// Runs the tool named by argv[1]; returns the exit status. `defaultDriveC`
// stands for drive C: unless --drive-c is given.
int RunCli(int argc, char** argv, const std::filesystem::path& defaultDriveC);

}  // namespace trilloben
