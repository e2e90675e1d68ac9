// The astable's entry form as the user sees it at each key wait, written
// out from the form's table: the fixed part, the prompt, each rejection with
// its message and try-again prompt, the retries, and what is stored.
#include <gtest/gtest.h>

#include <string>

#include "circuits/astable/faithful.h"
#include "form_support.h"

namespace trilloben {
namespace {

using testing::ColourRow, testing::ExpectCursor, testing::ExpectRefusals, testing::RunForm,
    testing::ScreenColours, testing::ScreenText, testing::StageRun, testing::TextRow, testing::kInf, testing::kLegend;

// Feeds strings of typed keys to EnterAstableParameters and checks what is left when the form next
// waits for a key. A run carries the whole conversation from the first prompt, so its keys must
// include the earlier answers and the <ENTER> that clears each refusal. The tests then compare
// screen text, cell colours, cursor, beep count and the stored design. The two pictures declared
// first are the form's starting state; the first wait and the completed retries are held to the
// same pair, so a change to the opening screen is made here once.
const char* const kAstableFrequency = R"(
                                ZEVA - TRILLOBEN




                             ASTABLE MULTIVIBRATOR

                Frequency of operation (in Hertz)=
                The 555 is not recommended above 100 kHz.















       Provide the required parameters then <ENTER>;     <M> for MAIN MENU
)";
// One letter per cell, 80 to a row and 25 rows, lined up with the text picture above. The panel
// spans columns 16 to 63 and rows 6 to 10, its first row being the title bar. On row 8 the entry
// field is the run of B in columns 52 to 62; a prompt that moves or changes width must move this
// run too.
const char* const kAstableFrequencyColours = R"(
BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBccccccccccccccccc
cccccccccccccccwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwccccccccccccccccc
cccccccccccccccwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwBBBBBBBBBBBwccccccccccccccccc
cccccccccccccccwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwccccccccccccccccc
cccccccccccccccwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwccccccccccccccccc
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

// With no keys at all the form stops at its first wait, so this pins the opening screen before any
// input has touched it.
TEST(AstableForm, WaitsForTheFrequency) {
  auto run = RunForm(EnterAstableParameters, "");
  EXPECT_TRUE(run->waiting);
  // The raw strings open with a line break and hold no trailing blanks, so the text picture cannot
  // show where the field is; the colour comparison does that.
  EXPECT_EQ(ScreenText(run->program.screen), kAstableFrequency);
  EXPECT_EQ(ScreenColours(run->program.screen, kLegend), kAstableFrequencyColours);
  // The prompt's 34 characters fill columns 17 to 50. The field starts at 52 and typing starts at
  // 53, leaving the field's first cell blank before the number.
  ExpectCursor(*run, 8, 53);
  EXPECT_EQ(run->host->beeps(), 0);
}

// The keys end right after the refused entry, so the run stops at the try-again wait with the
// message still showing. The next <ENTER> would wipe it.
TEST(AstableForm, RejectionShowsItsMessageAndTheTryAgainPrompt) {
  auto run = RunForm(EnterAstableParameters, "-5\n");
  EXPECT_EQ(ScreenText(run->program.screen), R"(
                                ZEVA - TRILLOBEN




                             ASTABLE MULTIVIBRATOR
                Frequency must be positive.
                Press <ENTER> to try again.
                The 555 is not recommended above 100 kHz.















       Provide the required parameters then <ENTER>;     <M> for MAIN MENU
)");
  // The try-again prompt, 47 wide, covers the field; the message leaves row 7 as it was.
  EXPECT_EQ(ScreenColours(run->program.screen, kLegend), R"(
BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBccccccccccccccccc
cccccccccccccccwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwccccccccccccccccc
cccccccccccccccwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwccccccccccccccccc
cccccccccccccccwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwccccccccccccccccc
cccccccccccccccwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwccccccccccccccccc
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
  // The try-again prompt starts at the panel's left edge: 16 + 47 = 63, the panel's last column,
  // just past the field.
  ExpectCursor(*run, 8, 63);
  EXPECT_EQ(run->host->beeps(), 1);
}

// A negative entry and a zero one also lie below the accepted range, so the order of the checks
// decides which message appears: negative first, then zero, then range. Swapping them would give
// -5 or an empty entry the wrong text.
TEST(AstableForm, RejectsWithTheFirstMatchingRow) {
  // Compared character for character: the 16 leading spaces put each message at column 17, under
  // the prompt it replaces or stands above.
  const char* const positive = "                Frequency must be positive.";
  const char* const zero = "                Frequeny must be greater then zero.";
  const char* const range = "                Frequency out of range.";
  const char* const again = "                Press <ENTER> to try again.";
  // Row 7 holds the message and 63 is the cursor column at the try-again prompt. The last value in
  // each case is what design.frequency is expected to hold: a refused entry is stored all the
  // same, text that is no number counts as 0, and 1E39, too large for a float, becomes infinity.
  // Floats near 108000000 are 8 apart, so 108000010 is stored as 108000008, still above the limit,
  // whereas 108000003 would round back onto it.
  ExpectRefusals({EnterAstableParameters, "", 7, 63, &DesignState::frequency},
                 {
                     {"-5", positive, again, -5},
                     {"-0.01", positive, again, -0.01f},
                     {"-1E39", positive, again, -kInf},
                     {"", zero, again, 0},
                     {"abc", zero, again, 0},
                     {"0.05", range, again, 0.05f},
                     {"200000000", range, again, 2e8f},
                     {"108000010", range, again, 108000010.0f},
                     {"1E39", range, again, kInf},
                 },
                 [](const StageRun& run) { EXPECT_EQ(run.program.design.ReturnToMenu, ""); });
}

// Each key string ends once its last refusal has been acknowledged, so the form is waiting for a
// frequency again. The third goes through two refusals, an empty entry and 0.05, to show that
// nothing builds up from one retry to the next.
TEST(AstableForm, EveryRetryStartsFromTheSamePicture) {
  // M at a try-again prompt is thrown away.
  for (const char* keys : {"-5\n\n", "-5\nM\n", "\nm\n0.05\n\n"}) {
    SCOPED_TRACE(keys);
    auto run = RunForm(EnterAstableParameters, keys);
    EXPECT_TRUE(run->waiting);
    // Matching the opening picture means the message on row 7 is erased and the prompt on row 8 is
    // put back, its field colours included.
    EXPECT_EQ(ScreenText(run->program.screen), kAstableFrequency);
    EXPECT_EQ(ScreenColours(run->program.screen, kLegend), kAstableFrequencyColours);
    ExpectCursor(*run, 8, 53);
    // The M typed to acknowledge a refusal must not be left behind as a request for the main menu.
    EXPECT_EQ(run->program.design.ReturnToMenu, "");
  }
  // A reply typed at the try-again prompt runs on from column 63; the redraw
  // covers only that column, so the rest of the reply stays, in 0 on 7.
  auto run = RunForm(EnterAstableParameters, "-5\nMain\n");
  // The equals sign is at column 50 and 13 blanks follow, to column 63, where the M was; "ain"
  // stays in columns 64 to 66.
  EXPECT_EQ(TextRow(*run, 8), "                Frequency of operation (in Hertz)=             ain");
  // Four w cells follow the field instead of one: column 63 of the panel, then the three leftover
  // letters outside it.
  EXPECT_EQ(ColourRow(*run, 8),
            "cccccccccccccccwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwBBBBBBBBBBBwwwwcccccccccccccc");
}

// An accepted frequency shows itself by the next prompt: the keys run out at the tolerance wait,
// with the frequency still on screen.
TEST(AstableForm, AcceptsTheBoundsAndAsksForTheTolerance) {
  auto run = RunForm(EnterAstableParameters, "1000\n");
  EXPECT_EQ(ScreenText(run->program.screen), R"(
                                ZEVA - TRILLOBEN




                             ASTABLE MULTIVIBRATOR

                Frequency of operation (in Hertz)=  1000
                The 555 is not recommended above 100 kHz.

                Resistor tolerance (1, 5, or 10)=
                On <ENTER> computer defualts to 1%.












       Provide the required parameters then <ENTER>;     <M> for MAIN MENU
)");
  // The panel has grown from row 10 to row 13 to take the tolerance prompt and its note; the
  // frequency field keeps its colours.
  EXPECT_EQ(ScreenColours(run->program.screen, kLegend), R"(
BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
cccccccccccccccBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBccccccccccccccccc
cccccccccccccccwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwccccccccccccccccc
cccccccccccccccwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwBBBBBBBBBBBwccccccccccccccccc
cccccccccccccccwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwccccccccccccccccc
cccccccccccccccwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwccccccccccccccccc
cccccccccccccccwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwBBBBwwwwwwwwwccccccccccccccccc
cccccccccccccccwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwccccccccccccccccc
cccccccccccccccwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwccccccccccccccccc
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
  // As with the frequency, typing starts in the field's second cell: the field begins at column
  // 51.
  ExpectCursor(*run, 11, 52);
  // 0.09 and 108000000 are the edge cases, against 0.05 and 108000010 refused above. 250000 passes
  // although the screen advises against going over 100 kHz: that note is advice, not a limit.
  // 1.08E8 reaches the upper edge in exponent form.
  const struct {
    const char* typed;
    float stored;
  } cases[] = {{"0.09", 0.09f}, {"108000000", 108000000}, {"250000", 250000}, {"1.08E8", 108000000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    auto accepted = RunForm(EnterAstableParameters, std::string(c.typed) + "\n");
    // The entry stays on screen as it was typed, so 1.08E8 is not rewritten as 108000000.
    EXPECT_EQ(TextRow(*accepted, 8), "                Frequency of operation (in Hertz)=  " + std::string(c.typed));
    EXPECT_EQ(TextRow(*accepted, 11), "                Resistor tolerance (1, 5, or 10)=");
    ExpectCursor(*accepted, 11, 52);
    EXPECT_EQ(accepted->host->beeps(), 0);
    // Exact equality holds because 108000000 is a multiple of 8 and so has an exact float, and
    // 0.09 is compared with its own float rounding.
    EXPECT_EQ(accepted->program.design.frequency, c.stored);
  }
}

// The refused -5 was stored, so the accepted 1000 must replace it. The message row must be empty
// again, and the single beep belongs to the refusal: accepting adds none.
TEST(AstableForm, AcceptsAfterARejection) {
  auto run = RunForm(EnterAstableParameters, "-5\n\n1000\n");
  EXPECT_EQ(TextRow(*run, 7), "");
  EXPECT_EQ(TextRow(*run, 8), "                Frequency of operation (in Hertz)=  1000");
  EXPECT_EQ(TextRow(*run, 11), "                Resistor tolerance (1, 5, or 10)=");
  EXPECT_EQ(run->host->beeps(), 1);
  EXPECT_EQ(run->program.design.frequency, 1000);
}

}  // namespace
}  // namespace trilloben
