// `trilloben values`: value files from a text list of resistances, and the
// list of one.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "design/value_file.h"

namespace trilloben {

// A list's line as a resistance, blanks around it skipped: the command
// line's resistance forms as a parts list writes them (470, 470R, 4R7, R47,
// 4k7, 10K, 2.2M, 2M2, 1.5k, 1G, with an optional "ohm", "ohms" or "Ω"
// after it); see ParseListResistance.
std::optional<double> ParseResistance(std::string_view text);

// A resistance in the short form ParseResistance reads: 470R, 4k7, 10k, 2M2.
std::string ResistanceCode(double ohms);

// The list's resistances, sorted, each once. Blank lines and lines starting
// with # are skipped; anything else that is not a resistance throws
// ValueListError naming `name` and the line.
std::vector<double> ReadResistanceList(std::string_view text, std::string_view name);

// The command: args[0] is "values". What it prints goes to `out` and `err`.
// Returns the exit status.
int RunValuesCommand(const std::vector<std::string>& args, std::string& out, std::string& err);

}  // namespace trilloben
