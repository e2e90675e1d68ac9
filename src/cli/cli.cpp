#include "cli/cli.h"

#include <new>

#include "cli/design_command.h"
#include "files/printable.h"
#include "host/error_line.h"
#include "cli/values.h"
#include "host/exit_status.h"

namespace trilloben {

bool IsCliCommand(std::string_view word) {
  return word == "design" || word == "analyse" || word == "values";
}

int RunCliCommand(const std::vector<std::string>& args, std::string& out, std::string& err,
                  const std::filesystem::path& defaultDriveC) {
  try {
    if (args.empty() || !IsCliCommand(args.front())) {
      err += UsageLine("", "design, analyse or values?");
      return kExitUsage;
    }
    if (args.front() == "design") return RunDesignCommand(args, out, err, defaultDriveC);
    if (args.front() == "analyse") return RunAnalyseCommand(args, out, err);
    return RunValuesCommand(args, out, err);
  } catch (const std::exception& e) {  // memory running out, mostly
    err += ErrorLine(args.front(), FailureReason(e));
    return kExitFailed;
  }
}

}  // namespace trilloben
