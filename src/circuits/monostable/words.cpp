// What the monostable's reports say of it, in a hobbyist's words.
#include "circuits/drawn/findings.h"
#include "circuits/monostable/monostable.h"
#include "text/notation.h"

namespace trilloben {

// Adds one sentence on the pulse's length and, with a pot, a second on what turning R3 does.
void MonostableFindings(const FindingsAsk& ask, const std::vector<const SimulationRow*>& worked,
                        std::vector<std::string>& said) {
  const auto [lo, hi, rises, falls, range] = AgainstAsk(ask, worked);
  const std::string asked = FigureText(ask.asked, "s");
  // A verdict of short or long needs the whole range outside the 3 % band: 0.90 to 0.95 is short,
  // 1.05 to 1.10 long, while 0.95 to 1.02 reaches into the band and takes the last sentence.
  if (hi < 0.97)
    said.push_back("The pulse is shorter than asked: " + range + " times the " + asked +
                   " asked. R1 was picked for only part of the timing resistance, and R3 was "
                   "meant to add the rest.");
  else if (lo > 1.03)
    said.push_back("The pulse is longer than asked: " + range + " times the " + asked + " asked." +
                   std::string(ask.asked < 20e-6 ? " At such short pulses the 555's own "
                                                   "switching delays add to the pulse."
                                                 : ""));
  else
    said.push_back("The pulse comes out close to the " + asked + " asked (" + range + " times it).");
  if (!ask.hasPot) return;  // nothing to turn
  // Both ends are shares of the asked pulse, so 1.00 to 1.02 is a move of 2 % of it. This test
  // precedes the direction tests, so that a move this small is not reported as a useful trim.
  if (hi - lo < 0.03)
    said.push_back("Turning R3 changes the pulse by less than 3 %: pins 6 and 7 sit above R3, "
                   "so the threshold trips about as much earlier as R3 adds, and R3 cannot "
                   "trim the pulse onto the asked length.");
  else if (rises)
    said.push_back("Turning R3 up lengthens the pulse.");
  else if (falls)
    said.push_back("Turning R3 up shortens the pulse.");
  else
    said.push_back("Turning R3 moves the pulse unevenly, up and down.");
}

}  // namespace trilloben
