#include "entry/entry.h"

namespace trilloben {

// TODO(entry forms)
void EnterAstableParameters(Program& p) { p.design.ReturnToMenu = "TRUE"; }
void EnterMonostableParameters(Program& p) { p.design.ReturnToMenu = "TRUE"; }
bool IsMenuEscape(std::string_view text) { return !text.empty() && (text[0] == 'M' || text[0] == 'm'); }
void ShowEntryError(Program&, int, int, std::string_view, std::string_view) {}

}  // namespace trilloben
