// The monostable's entry form as the user sees it at each key wait, written
// out from the form's table: the fixed part, every prompt, each rejection
// with its message and try-again prompt, and what is stored.
#include <gtest/gtest.h>

#include <string>

#include "circuits/monostable/faithful.h"
#include "form_support.h"

namespace trilloben {
namespace {

using testing::ColourRow, testing::ExpectCursor, testing::ExpectRefusals, testing::RunForm,
    testing::ScreenColours, testing::ScreenText, testing::StageRun, testing::TextRow, testing::kInf, testing::kLegend;

// Opens with a newline, so the first row of text is screen row 1 and the pulse prompt falls on row
// 8, the number the cursor and row checks use. Rows carry no trailing blanks and an empty row is
// an empty line, so padding added here would break the comparison. All 25 rows are compared, which
// also catches text left on rows the form should not touch.
const char* const kMonostablePulse = R"(
                                ZEVA - TRILLOBEN




                             MONOSTABLE MULTIVIBRATOR

                    Pulse duration (in seconds)=
















       Provide the required parameters then <ENTER>;     <M> for MAIN MENU
)";
// The same 25 rows as colours, one letter per cell across the full 80 columns, in the letters of
// kLegend. Unlike the text, no cell can be left out: the run of B inside row 8 is the entry field,
// which the text alone cannot show because an empty field reads as blanks.
const char* const kMonostablePulseColours = R"(
BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBcccccccccccccccccc
cccccccccccccccccccwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwcccccccccccccccccc
cccccccccccccccccccwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwBBBBBBBBBBwwwcccccccccccccccccc
cccccccccccccccccccwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwcccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB
BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB
)";

// With no keys at all the form draws its fixed part and stops at its first key wait, so this pins
// the state from which the other cases start.
TEST(MonostableForm, WaitsForThePulseDuration) {
  auto run = RunForm(EnterMonostableParameters, "");
  EXPECT_TRUE(run->waiting);
  EXPECT_EQ(ScreenText(run->program.screen), kMonostablePulse);
  EXPECT_EQ(ScreenColours(run->program.screen, kLegend), kMonostablePulseColours);
  // Column 51 follows from the prompt: 20 blanks and the 28 characters of "Pulse duration (in
  // seconds)=" fill columns 1 to 48, two blanks follow, and typing starts at 51.
  ExpectCursor(*run, 8, 51);
}

// The run ends at the try-again wait, because the keys hold the refused value and its <ENTER> but
// no second <ENTER>. The message takes the prompt's own row 8 and the try-again prompt row 9, so
// nothing of the prompt or of the typed -1 may remain.
TEST(MonostableForm, PulseRejectionReplacesThePulseLine) {
  auto run = RunForm(EnterMonostableParameters, "-1\n");
  EXPECT_EQ(ScreenText(run->program.screen), R"(
                                ZEVA - TRILLOBEN




                             MONOSTABLE MULTIVIBRATOR

                    Pluse duration must be positive.
                    Press <ENTER> to try again.















       Provide the required parameters then <ENTER>;     <M> for MAIN MENU
)");
  // The 41-wide message covers the field.
  EXPECT_EQ(ScreenColours(run->program.screen, kLegend), R"(
BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBcccccccccccccccccc
cccccccccccccccccccwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwcccccccccccccccccc
cccccccccccccccccccwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwcccccccccccccccccc
cccccccccccccccccccwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwcccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB
BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB
)");
  // The cursor sits directly behind the try-again prompt, without the two blanks an entry prompt
  // has: 20 blanks and 27 characters fill columns 1 to 47, so it waits at 48.
  ExpectCursor(*run, 9, 48);
}

// The order of the form's rows shows in inputs that break more than one rule. -1 is also below the
// lower bound of 0.000001, yet it gets the "positive" message; an empty entry and "abc" count as 0
// and get the "greater then 0" message, not the range one. Reordering the checks would change
// these answers without changing which values are refused.
TEST(MonostableForm, RejectsAPulseDurationWithTheFirstMatchingRow) {
  const char* const positive = "                    Pluse duration must be positive.";
  const char* const zero = "                    Pulse duration must be greater then 0.";
  const char* const range = "                    Beyond design range.";
  const char* const again = "                    Press <ENTER> to try again.";
  const char* const agian = "                    Press <ENTER> to try agian.";
  // The keys typed beforehand are none here, 8 is the row the message lands on and 48 the cursor
  // column behind the try-again prompt. The last column of each case is what pulseDuration holds
  // after the refusal: 1E39 is past the single range and is held as infinity, while 1E-40 is still
  // a nonzero single, so it is out of range and not zero.
  ExpectRefusals({EnterMonostableParameters, "", 8, 48, &DesignState::pulseDuration},
                 {
                     {"-1", positive, again, -1},
                     {"-1E39", positive, again, -kInf},
                     {"", zero, agian, 0},
                     {"abc", zero, agian, 0},
                     {"0.0000005", range, again, 0.0000005f},
                     {"1E-40", range, again, 1e-40f},
                     {"90001", range, again, 90001},
                     {"1E39", range, again, kInf},
                 });
}

// Both bounds belong to the accepted range, and 1E-6 is the lower one in another spelling. The row
// keeps the text as typed, so the echo is compared with the input and not with a reformatted
// number.
TEST(MonostableForm, AcceptsThePulseBoundsAndAsksForTheSupply) {
  // The stored values are float literals, so each rounds to single precision just as the entry
  // does and can be compared exactly below.
  const struct {
    const char* typed;
    float stored;
  } cases[] = {{"0.000001", 0.000001f}, {"90000", 90000}, {"0.001", 0.001f}, {"1E-6", 0.000001f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    auto run = RunForm(EnterMonostableParameters, std::string(c.typed) + "\n");
    EXPECT_EQ(TextRow(*run, 8), "                    Pulse duration (in seconds)=  " + std::string(c.typed));
    EXPECT_EQ(TextRow(*run, 10), "                    Vcc (in volts)=");
    // Row 11 is where a try-again prompt for the supply would stand; it has to be empty when the
    // supply is asked for the first time.
    EXPECT_EQ(TextRow(*run, 11), "");
    // The supply prompt brings its own field, the short run of B on row 10, while row 11 stays
    // plain.
    EXPECT_EQ(ColourRow(*run, 10),
              "cccccccccccccccccccwwwwwwwwwwwwwwwwwBBBBBwwwwwwwwwwwwwwwwwwwwwcccccccccccccccccc");
    EXPECT_EQ(ColourRow(*run, 11),
              "cccccccccccccccccccwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwcccccccccccccccccc");
    // Twenty blanks and the 15 characters of "Vcc (in volts)=" end at column 35; two blanks later
    // the entry starts at 38.
    ExpectCursor(*run, 10, 38);
    EXPECT_EQ(run->program.design.pulseDuration, c.stored);
  }
}

// The supply is refused on its own: a valid pulse goes in first and must survive each refusal. A
// negative value is told to be positive even though it is also below 5, but an empty entry or
// "abc" counts as 0 and gets the "greater then 5" message, since 0 is not caught by the check for
// negative values.
TEST(MonostableForm, RejectsASupplyVoltageAndAsksForItAlone) {
  const char* const positive = "                    Vcc must be positive.";
  const char* const low = "                    Vcc must be greater then 5.";
  const char* const high = "                    Max supply voltage is 15 vdc.";
  const char* const again = "                    Press <ENTER> to try again.";
  const char* const agian = "                    Press <ENTER> to try agian.";
  // "0.001\n" answers the pulse prompt first, so the table's entries reach the supply prompt,
  // whose message lands on row 10. 1E39 and -1E39 overflow the single range and are held as
  // infinities of their sign, which sends them to the upper bound and the sign check.
  ExpectRefusals({EnterMonostableParameters, "0.001\n", 10, 48, &DesignState::supplyVoltage},
                 {
                     {"", low, again, 0},
                     {"-12", positive, again, -12},
                     {"4.9", low, again, 4.9f},
                     {"15.5", high, agian, 15.5f},
                     {"abc", low, again, 0},
                     {"1E39", high, agian, kInf},
                     {"-1E39", positive, again, -kInf},
                 },
                 [](const StageRun& run) {
                   // Checked after every refusal in the table: the pulse row still shows its
                   // entry, the supply's field is hidden under the message, and the stored pulse
                   // is unchanged.
                   EXPECT_EQ(TextRow(run, 8), "                    Pulse duration (in seconds)=  0.001");
                   EXPECT_EQ(ColourRow(run, 10),
                             "cccccccccccccccccccwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwcccccccccccccccccc");
                   EXPECT_EQ(run.program.design.pulseDuration, 0.001f);
                 });
  // The retry redraws the supply rows only; M at the try-again prompt is thrown away.
  for (const char* keys : {"0.001\n4\n\n", "0.001\n16\nM\n", "0.001\n\nm\n-1\n\n"}) {
    // Each sequence ends back at the supply prompt. In the first, 4 is refused and <ENTER>
    // retries; in the second, 16 is refused and the M typed at the retry is dropped; in the third
    // an empty entry is refused, m is dropped, -1 is refused and <ENTER> retries once more.
    SCOPED_TRACE(keys);
    auto run = RunForm(EnterMonostableParameters, keys);
    EXPECT_EQ(TextRow(*run, 8), "                    Pulse duration (in seconds)=  0.001");
    EXPECT_EQ(TextRow(*run, 10), "                    Vcc (in volts)=");
    // The try-again prompt stood on this row, so an empty row shows that the retry cleared both
    // rows of the message and not just the prompt's.
    EXPECT_EQ(TextRow(*run, 11), "");
    ExpectCursor(*run, 10, 38);
    EXPECT_EQ(run->program.design.ReturnToMenu, "");
  }
}

// Runs through one refusal of each value on the way to the tolerance: -1 is refused, <ENTER>
// retries, 1 is accepted, 4 is refused, <ENTER> retries, 5 is accepted. The full screen then shows
// that neither message left a trace on rows 8 to 11.
TEST(MonostableForm, AcceptsTheSupplyBoundsAndAsksForTheTolerance) {
  auto run = RunForm(EnterMonostableParameters, "-1\n\n1\n4\n\n5\n");
  EXPECT_EQ(ScreenText(run->program.screen), R"(
                                ZEVA - TRILLOBEN




                             MONOSTABLE MULTIVIBRATOR

                    Pulse duration (in seconds)=  1

                    Vcc (in volts)=  5

                    Resistor tolerance (1, 5, or 10)=
                    On <ENTER> computer defualts to 1%











       Provide the required parameters then <ENTER>;     <M> for MAIN MENU
)");
  // All three fields are visible together now. The fields of the pulse and the supply were each
  // covered by a message during this run, so this also checks that a retry restores the field's
  // colour and not only its text.
  EXPECT_EQ(ScreenColours(run->program.screen, kLegend), R"(
BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBcccccccccccccccccc
cccccccccccccccccccwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwcccccccccccccccccc
cccccccccccccccccccwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwBBBBBBBBBBwwwcccccccccccccccccc
cccccccccccccccccccwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwcccccccccccccccccc
cccccccccccccccccccwwwwwwwwwwwwwwwwwBBBBBwwwwwwwwwwwwwwwwwwwwwcccccccccccccccccc
cccccccccccccccccccwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwcccccccccccccccccc
cccccccccccccccccccwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwBBBBwwwwcccccccccccccccccc
cccccccccccccccccccwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwcccccccccccccccccc
cccccccccccccccccccwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwcccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB
BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB
)");
  // The 33 characters of "Resistor tolerance (1, 5, or 10)=" end at column 53, and the entry
  // starts two blanks later at 56.
  ExpectCursor(*run, 12, 56);
  // One beep for each of the two refusals, -1 and 4; the accepted values and the <ENTER> at each
  // try-again prompt add none.
  EXPECT_EQ(run->host->beeps(), 2);
  // 5 and 15 are the bounds themselves and are accepted, 9 lies between them. With 4.9 and 15.5
  // refused above, the accepted range is closed at both ends.
  for (const char* supply : {"5", "15", "9"}) {
    SCOPED_TRACE(supply);
    auto accepted = RunForm(EnterMonostableParameters, "1\n" + std::string(supply) + "\n");
    EXPECT_EQ(TextRow(*accepted, 10), "                    Vcc (in volts)=  " + std::string(supply));
    EXPECT_EQ(TextRow(*accepted, 12), "                    Resistor tolerance (1, 5, or 10)=");
    ExpectCursor(*accepted, 12, 56);
    EXPECT_EQ(accepted->program.design.supplyVoltage, std::stof(supply));
  }
}

}  // namespace
}  // namespace trilloben
