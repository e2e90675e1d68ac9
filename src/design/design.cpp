#include "design/design.h"

#include "screen/console.h"

namespace trilloben {

// TODO(designs)
void CalculateAstable(Program& p) {
  ClearScreen(p.screen);
  MoveCursor(p.screen, 12, 32);
  PutText(p.screen, "COMPUTING VALUES");
}
void CalculateMonostable(Program& p) {
  ClearScreen(p.screen);
  MoveCursor(p.screen, 12, 32);
  PutText(p.screen, "COMPUTING VALUES");
}

}  // namespace trilloben
