// The one form of a command's error line on stderr: "trilloben design: WHAT",
// and for a usage error a pointer to the command's help after it.
#pragma once

#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

#include "files/printable.h"

namespace trilloben {

// `command` is empty for the program's own options.
inline std::string ErrorLine(std::string_view command, std::string_view what) {
  std::string line = "trilloben";
  if (!command.empty()) line += " " + std::string(command);
  return line + ": " + std::string(what) + "\n";
}

// What a failure says: memory running out in words, not the runtime's name
// for it; anything else made printable.
inline std::string FailureReason(const std::exception& e) {
  if (dynamic_cast<const std::bad_alloc*>(&e) != nullptr) return "out of memory";
  return PrintableText(e.what(), 400);
}

inline std::string UsageLine(std::string_view command, std::string_view what) {
  std::string help = "trilloben";
  if (!command.empty()) help += " " + std::string(command);
  return ErrorLine(command, std::string(what) + " (see " + help + " --help)");
}

}  // namespace trilloben
