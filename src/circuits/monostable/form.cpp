// The monostable's entry form: its texts, its fields and its check tables.
#include "circuits/monostable/faithful.h"
#include "entry/entry.h"
#include "screen/layout.h"

namespace trilloben {
namespace {

// Both ends of each range are accepted, because the check tables compare strictly: a supply of
// exactly 5 V or 15 V passes, and so does a pulse of 90000 s.
constexpr float kShortestPulse = 0.000001f;
constexpr float kLongestPulse = 90000.0f;
constexpr float kLowestSupply = 5.0f;
constexpr float kHighestSupply = 15.0f;
constexpr int kMonostableColumn = 20;
constexpr int kMonostableWidth = 43;

const std::string kTryAgain = Padded("Press <ENTER> to try again.", 1, 0).Text();
const std::string kTryAgian = Padded("Press <ENTER> to try agian.", 1, 0).Text();

// The tests overlap, so the narrower reason has to stand ahead of the wider one. -1 meets both t <
// 0 and t < kShortestPulse, and 0 meets the second and third tests; with the range test first,
// both would be answered as beyond the design range.
const Rejection kPulseChecks[] = {
    {[](float t) { return t < 0; }, Padded("Pluse duration must be positive.", 1, 8).Text(), kTryAgain},
    {[](float t) { return t == 0; }, Padded("Pulse duration must be greater then 0.", 1, 2).Text(),
     kTryAgian},
    {[](float t) { return t < kShortestPulse; }, Padded("Beyond design range.", 1, 20).Text(), kTryAgain},
    {[](float t) { return t > kLongestPulse; }, Padded("Beyond design range.", 1, 20).Text(), kTryAgain},
};

// -1 V is also under kLowestSupply, so the sign test comes first. From 0 up to just under 5 V the
// second entry answers.
const Rejection kSupplyChecks[] = {
    {[](float v) { return v < 0; }, Padded("Vcc must be positive.", 1, 8).Text(), kTryAgain},
    {[](float v) { return v < kLowestSupply; }, Padded("Vcc must be greater then 5.", 1, 0).Text(),
     kTryAgain},
    {[](float v) { return v > kHighestSupply; }, Padded("Max supply voltage is 15 vdc.", 1, 0).Text(),
     kTryAgian},
};

// Each line has to fill kMonostableWidth so that it paints over what stood there. Here 1 blank, 28
// characters and 14 blanks make 43; a changed text needs its padding changed with it.
const ScreenText kPulsePrompt[] = {
    {kBlack, kWhite, 7, kMonostableColumn, Spaces(kMonostableWidth)},
    {kBlack, kWhite, 8, kMonostableColumn, Padded("Pulse duration (in seconds)=", 1, 14)},
    {kBlack, kWhite, 9, kMonostableColumn, Spaces(kMonostableWidth)},
};

// Printed in the colours in effect, which the step before leaves at 0 on 7.
const ScreenText kSupplyPrompt[] = {
    {kBlack, kWhite, 10, kMonostableColumn, Padded("Vcc (in volts)=", 1, 27)},
    {kBlack, kWhite, 11, kMonostableColumn, Spaces(kMonostableWidth)},
};

const ScreenText kMonostableTolerancePrompt[] = {
    {kBlack, kWhite, 12, kMonostableColumn, Padded("Resistor tolerance (1, 5, or 10)=", 1, 9)},
    {kBlack, kWhite, 13, kMonostableColumn, Padded("On <ENTER> computer defualts to 1%", 1, 8)},
    {kBlack, kWhite, 14, kMonostableColumn, Spaces(kMonostableWidth)},
};

}  // namespace

// Reads the same table as the form, so a value given as an option in row.cpp meets the same limits
// as a typed one.
std::string_view PulseDurationRejection(float pulseDuration) {
  return FirstRejection(kPulseChecks, pulseDuration);
}
std::string_view SupplyVoltageRejection(float supplyVoltage) {
  return FirstRejection(kSupplyChecks, supplyVoltage);
}

void EnterMonostableParameters(Program& p) {
  Screen& s = p.screen;
  DrawFormFrame(s, {kBrightWhite, kBlue, 6, kMonostableColumn,
                    Padded("MONOSTABLE MULTIVIBRATOR", 10, 9)});
  for (;;) {
    PutScreenTexts(s, kPulsePrompt);
    // The field leaves one blank after the prompt: the text starts at column 20 with a blank and
    // 28 characters, so it ends at column 48, and the entry starts at 50.
    const std::string line = ReadField(s, 8, 50, 10);
    SetColors(s, kBlack, kWhite);
    if (EscapeToMenu(p, line)) return;
    // The value is stored before it is checked. A rejected one stays in the design until the next
    // entry overwrites it, also when the user then escapes to the menu.
    p.design.pulseDuration = StoredNumber(line);
    if (!Rejected(p, kPulseChecks, p.design.pulseDuration, 8, kMonostableColumn)) break;
  }
  for (;;) {
    PutScreenTexts(s, kSupplyPrompt);
    const std::string line = ReadField(s, 10, 37, 5);
    SetColors(s, kBlack, kWhite);
    if (EscapeToMenu(p, line)) return;
    p.design.supplyVoltage = StoredNumber(line);
    if (!Rejected(p, kSupplyChecks, p.design.supplyVoltage, 10, kMonostableColumn)) break;
  }
  // The tolerance has no check table and no second try: the number read goes into the design as it
  // is.
  PutScreenTexts(s, kMonostableTolerancePrompt);
  const std::string line = ReadField(s, 12, 55, 4);
  if (EscapeToMenu(p, line)) return;
  p.design.toleranceClass = StoredNumber(line);
}

}  // namespace trilloben
