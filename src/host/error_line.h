// The one form of an error line on stderr, for every command, front end and
// tool: "trilloben design: WHAT", and for a usage error a pointer to the
// command's help after it.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace trilloben {

inline constexpr std::string_view kProgramName = "trilloben";

// `command` is empty for the program's own options.
inline std::string ErrorLine(std::string_view command, std::string_view what) {
  std::string line(kProgramName);
  if (!command.empty()) line += " " + std::string(command);
  return line + ": " + std::string(what) + "\n";
}

inline std::string UsageLine(std::string_view command, std::string_view what) {
  std::string help(kProgramName);
  if (!command.empty()) help += " " + std::string(command);
  return ErrorLine(command, std::string(what) + " (see " + help + " --help)");
}

// The program's own error line written without allocating, for the last
// handlers: memory may be out, or the process about to end. `more`
// follows `what` on the line.
inline void PutErrorLine(std::FILE* out, std::string_view what, std::string_view more = {}) {
  for (const std::string_view part : {kProgramName, std::string_view(": "), what, more})
    if (!part.empty()) std::fwrite(part.data(), 1, part.size(), out);
  std::fputc('\n', out);
}

}  // namespace trilloben
