// `trilloben design CIRCUIT` and `trilloben analyse CIRCUIT`: the study
// without the screens, on the program's own entry checks, calculations,
// drawings and panel, with exports and the simulation check.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace trilloben {

// `trilloben analyse`: args[0] is "analyse". As RunDesignCommand.
int RunAnalyseCommand(const std::vector<std::string>& args, std::string& out, std::string& err);

// The command: args[0] is "design". What it prints goes to `out` and `err`.
// Returns the exit status.
int RunDesignCommand(const std::vector<std::string>& args, std::string& out, std::string& err,
                     const std::filesystem::path& defaultDriveC);

}  // namespace trilloben
