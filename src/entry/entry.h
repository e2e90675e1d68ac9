// The two entry forms and the helpers they share.
#pragma once

#include <string_view>

#include "program/program.h"

namespace trilloben {

void EnterAstableParameters(Program& p);
void EnterMonostableParameters(Program& p);

// True when the entry's first character, upper-cased, is M.
bool IsMenuEscape(std::string_view text);
// Beep, the message at (row, column), the try-again prompt one row below;
// the reply is thrown away.
void ShowEntryError(Program& p, int row, int column, std::string_view message,
                    std::string_view prompt);

// The message of the first check-table row that rejects a stored value, as
// the form prints it (with its spaces); empty when the form accepts it.
// For the command-line designs, which check without the screen.
std::string_view FrequencyRejection(float frequency);
std::string_view PulseDurationRejection(float pulseDuration);
std::string_view SupplyVoltageRejection(float supplyVoltage);

}  // namespace trilloben
