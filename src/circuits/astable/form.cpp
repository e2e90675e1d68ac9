// The astable's entry form: its texts, its fields and its check tables.
#include "circuits/astable/faithful.h"
#include "entry/entry.h"
#include "screen/layout.h"

namespace trilloben {
namespace {

// Both bounds are themselves accepted, as the checks below use strict comparisons. They are floats
// like the stored frequency, so an entry equal to a bound compares equal.
constexpr float kLowestFrequency = 0.09f;
constexpr float kHighestFrequency = 108000000.0f;
constexpr int kAstableColumn = 16;
constexpr int kAstableWidth = 48;

// Must stay above kFrequencyChecks, which copies it: objects in one file are initialised in the
// order they are written.
const std::string kAstableTryAgain = Padded("Press <ENTER> to try again.", 1, 19).Text();

// The order matters: negative numbers and zero are also below kLowestFrequency, so their more
// exact messages have to come first.
const Rejection kFrequencyChecks[] = {
    {[](float f) { return f < 0; }, Padded("Frequency must be positive.", 1, 0).Text(), kAstableTryAgain},
    {[](float f) { return f == 0; }, Padded("Frequeny must be greater then zero.", 1, 0).Text(),
     kAstableTryAgain},
    {[](float f) { return f < kLowestFrequency; }, Padded("Frequency out of range.", 1, 12).Text(),
     kAstableTryAgain},
    {[](float f) { return f > kHighestFrequency; }, Padded("Frequency out of range.", 1, 12).Text(),
     kAstableTryAgain},
};

// Blanks and text add up to kAstableWidth in each row, here 1 + 34 + 13 = 48. The text fills
// columns 17 to 50, so the field read at column 52 leaves one blank after the "="; a changed text
// needs both adjusted.
const ScreenText kFrequencyPrompt[] = {
    {kBlack, kWhite, 7, kAstableColumn, Spaces(kAstableWidth)},
    {kBlack, kWhite, 8, kAstableColumn, Padded("Frequency of operation (in Hertz)=", 1, 13)},
    {kBlack, kWhite, 9, kAstableColumn, Padded("The 555 is not recommended above 100 kHz.", 1, 6)},
    {kBlack, kWhite, 10, kAstableColumn, Spaces(kAstableWidth)},
};

const ScreenText kAstableTolerancePrompt[] = {
    {kBlack, kWhite, 11, kAstableColumn, Padded("Resistor tolerance (1, 5, or 10)=", 1, 14)},
    {kBlack, kWhite, 12, kAstableColumn, Padded("On <ENTER> computer defualts to 1%.", 1, 12)},
    {kBlack, kWhite, 13, kAstableColumn, Spaces(kAstableWidth)},
};

}  // namespace

std::string_view FrequencyRejection(float frequency) { return FirstRejection(kFrequencyChecks, frequency); }

void EnterAstableParameters(Program& p) {
  Screen& s = p.screen;
  DrawFormFrame(s, {kBrightWhite, kBlue, 6, kAstableColumn,
                    Padded("ASTABLE MULTIVIBRATOR", 14, 13)});
  for (;;) {
    PutScreenTexts(s, kFrequencyPrompt);
    const std::string line = ReadField(s, 8, 52, 11);
    SetColors(s, kBlack, kWhite);
    if (EscapeToMenu(p, line)) return;
    // Stored before it is checked, so a refused value stays in the design until the next entry
    // replaces it.
    p.design.frequency = StoredNumber(line);
    if (!Rejected(p, kFrequencyChecks, p.design.frequency, 7, kAstableColumn)) break;
  }
  PutScreenTexts(s, kAstableTolerancePrompt);
  const std::string line = ReadField(s, 11, 51, 4);
  if (EscapeToMenu(p, line)) return;
  p.design.toleranceClass = StoredNumber(line);
}

}  // namespace trilloben
