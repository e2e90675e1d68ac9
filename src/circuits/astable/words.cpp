// What the astable's reports say of it, in a hobbyist's words.
#include <algorithm>

#include "circuits/astable/astable.h"
#include "circuits/drawn/findings.h"
#include "text/notation.h"

namespace trilloben {
namespace {

// What the duty was meant to be: the asked duty of a fit, the drawn
// circuit's 50 % otherwise; given parts had no aim.
std::string DutyAim(const FindingsAsk& ask) {
  // Given parts come first: they suppress the aim even if a duty is set.
  if (ask.given) return "";
  if (ask.duty) return " (" + PercentText(*ask.duty, 3) + " was asked)";
  return " (50 % was the aim)";
}

}  // namespace

// Appends sentences to said in reading order: speed against the asked frequency, the effect of R3,
// then the duty. worked must hold at least one row, since the duty range starts from its front.
void AstableFindings(const FindingsAsk& ask, const std::vector<const SimulationRow*>& worked,
                     std::vector<std::string>& said) {
  // lo and hi are the delivered frequency as shares of the asked one; rises and falls tell how it
  // moves with R3.
  const auto [lo, hi, rises, falls, range] = AgainstAsk(ask, worked);
  const std::string asked = FigureText(ask.asked, "Hz");
  std::string why = " The 1.44 / (R C) rule the design uses belongs to a different circuit";
  // The sentence about the doubled period is added only when even the fastest result is below 0.7
  // of the asked frequency; at 0.5 the period is exactly twice as long.
  why += hi < 0.7 ? "; in this one R1 and R2 each carry the charge or the discharge, so a "
                    "period takes about twice as long."
                  : ".";
  if (ask.asked > 20000)
    why += " At this speed the 555's switching delays and the slow recovery of the 1N4001 "
           "take their share too.";
  const std::string every = ask.hasPot ? " at every setting of R3" : "";
  // Testing hi here and lo next means the whole track must miss on one side by more than 3 %. A
  // track from 0.9 to 1.2 fails both tests and falls through to the sentence saying the asked
  // value is reached somewhere.
  if (hi < 0.97)
    said.push_back("The circuit runs slower than asked" + every + ": " + range + " times the " + asked + " asked." +
                   why);
  else if (lo > 1.03)
    said.push_back("The circuit runs faster than asked" + every + ": " + range + " times the " + asked + " asked.");
  else if (!ask.hasPot)
    said.push_back("The circuit runs close to the " + asked + " asked (" + range + " times it).");
  else
    said.push_back("Somewhere on R3's track the circuit reaches the " + asked + " asked (" + range +
                   " times it over the track).");
  // The trend is told only when there is a track to turn; the uneven case also needs two or more
  // rows, as one point shows no movement.
  if (ask.hasPot && rises)
    said.push_back("Turning R3 up makes it run faster, not slower: pins 2 and 6 sit above R3, "
                   "so they see the capacitor plus the voltage across R3 and switch early." +
                   std::string(hi < 0.97 ? " R3 cannot bring the frequency down onto the "
                                           "asked value; it only moves it."
                                         : ""));
  else if (ask.hasPot && falls)
    said.push_back("Turning R3 up makes it run slower.");
  else if (ask.hasPot && worked.size() > 1)
    said.push_back("Turning R3 moves the frequency unevenly, up and down.");
  // Both ends start at the first row, so a single row gives one figure and not a range.
  double dutyLo = worked.front()->duty, dutyHi = dutyLo;
  for (const SimulationRow* row : worked) {
    dutyLo = std::min(dutyLo, row->duty);
    dutyHi = std::max(dutyHi, row->duty);
  }
  const std::string low = PercentText(dutyLo, 3), high = PercentText(dutyHi, 3);
  // The formatted texts are compared, not the numbers, so two duties that print alike are given
  // once instead of as a range between equal figures.
  said.push_back("The output is high for " + low + (low == high ? "" : " to " + high) + " of each period" +
                 DutyAim(ask) + ".");
}

}  // namespace trilloben
