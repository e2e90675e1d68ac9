// The two entry forms as the user sees them at each key wait, written out
// from the forms' tables: the fixed part, every prompt, each rejection with
// its message and try-again prompt, the retries, M at each prompt, and what
// is stored.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "circuits/astable/faithful.h"
#include "circuits/circuits.h"
#include "circuits/monostable/faithful.h"
#include "entry/entry.h"
#include "stage_support.h"

namespace trilloben {
namespace {

using testing::ScreenColours;
using testing::ScreenText;
using testing::StageRun;

constexpr int kBlack = 0, kBlue = 1, kWhite = 7, kBright = 15;
const float kInf = std::numeric_limits<float>::infinity();

// c: the cleared screen (0 on 3), B: bars and fields (15 on 1), w: the form's lines (0 on 7).
constexpr const char* kLegend = "c=0/3 B=15/1 w=0/7";

// The form on its own, on the keys given, from a fresh screen.
std::unique_ptr<StageRun> RunForm(void (*form)(Program&), std::string_view keys) {
  auto run = std::make_unique<StageRun>("/nonexistent", keys);
  run->Run(form);
  return run;
}

// Row `row` (from 1) of a screen's text or colours as ScreenText and
// ScreenColours give them.
std::string RowOf(const std::string& screen, int row) {
  std::size_t at = 1;
  for (int r = 1; r < row; ++r) at = screen.find('\n', at) + 1;
  return screen.substr(at, screen.find('\n', at) - at);
}
std::string TextRow(const StageRun& run, int row) { return RowOf(ScreenText(run.program.screen), row); }
std::string ColourRow(const StageRun& run, int row) {
  return RowOf(ScreenColours(run.program.screen, kLegend), row);
}

void ExpectCursor(const StageRun& run, int row, int column) {
  EXPECT_EQ(run.program.screen.console.row, row);
  EXPECT_EQ(run.program.screen.console.column, column);
}

void ExpectColors(const StageRun& run, int fg, int bg) {
  EXPECT_EQ(run.program.screen.console.foreground, fg);
  EXPECT_EQ(run.program.screen.console.background, bg);
}

// --- astable ---------------------------------------------------------------

const char* const kAstableFrequency = R"(
                                ZEVA - TRILLOBEN




                             ASTABLE MULTIVIBRATOR

                Frequency of operation (in Hertz)=
                The 555 is not recommended above 100 kHz.















       Provide the required parameters then <ENTER>;     <M> for MAIN MENU
)";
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

TEST(AstableForm, WaitsForTheFrequency) {
  auto run = RunForm(EnterAstableParameters, "");
  EXPECT_TRUE(run->waiting);
  EXPECT_EQ(ScreenText(run->program.screen), kAstableFrequency);
  EXPECT_EQ(ScreenColours(run->program.screen, kLegend), kAstableFrequencyColours);
  ExpectCursor(*run, 8, 53);
  EXPECT_EQ(run->host->beeps(), 0);
}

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
  ExpectCursor(*run, 8, 63);
  EXPECT_EQ(run->host->beeps(), 1);
}

TEST(AstableForm, RejectsWithTheFirstMatchingRow) {
  const struct {
    const char* typed;
    const char* message;  // row 7
    float stored;
  } cases[] = {
      {"-5", "                Frequency must be positive.", -5},
      {"-0.01", "                Frequency must be positive.", -0.01f},
      {"-1E39", "                Frequency must be positive.", -kInf},
      {"", "                Frequeny must be greater then zero.", 0},
      {"abc", "                Frequeny must be greater then zero.", 0},
      {"0.05", "                Frequency out of range.", 0.05f},
      {"200000000", "                Frequency out of range.", 2e8f},
      {"108000010", "                Frequency out of range.", 108000010.0f},
      {"1E39", "                Frequency out of range.", kInf},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    auto run = RunForm(EnterAstableParameters, std::string(c.typed) + "\n");
    EXPECT_TRUE(run->waiting);
    EXPECT_EQ(TextRow(*run, 7), c.message);
    EXPECT_EQ(TextRow(*run, 8), "                Press <ENTER> to try again.");
    ExpectCursor(*run, 8, 63);
    EXPECT_EQ(run->host->beeps(), 1);
    EXPECT_EQ(run->program.design.frequency, c.stored) << "stored before the checks";
    EXPECT_EQ(run->program.design.ReturnToMenu, "");
  }
}

TEST(AstableForm, EveryRetryStartsFromTheSamePicture) {
  // M at a try-again prompt is thrown away.
  for (const char* keys : {"-5\n\n", "-5\nM\n", "\nm\n0.05\n\n"}) {
    SCOPED_TRACE(keys);
    auto run = RunForm(EnterAstableParameters, keys);
    EXPECT_TRUE(run->waiting);
    EXPECT_EQ(ScreenText(run->program.screen), kAstableFrequency);
    EXPECT_EQ(ScreenColours(run->program.screen, kLegend), kAstableFrequencyColours);
    ExpectCursor(*run, 8, 53);
    EXPECT_EQ(run->program.design.ReturnToMenu, "");
  }
  // A reply typed at the try-again prompt runs on from column 63; the redraw
  // covers only that column, so the rest of the reply stays, in 0 on 7.
  auto run = RunForm(EnterAstableParameters, "-5\nMain\n");
  EXPECT_EQ(TextRow(*run, 8), "                Frequency of operation (in Hertz)=             ain");
  EXPECT_EQ(ColourRow(*run, 8),
            "cccccccccccccccwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwBBBBBBBBBBBwwwwcccccccccccccc");
}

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
  ExpectCursor(*run, 11, 52);
  const struct {
    const char* typed;
    float stored;
  } cases[] = {{"0.09", 0.09f}, {"108000000", 108000000}, {"250000", 250000}, {"1.08E8", 108000000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    auto accepted = RunForm(EnterAstableParameters, std::string(c.typed) + "\n");
    EXPECT_EQ(TextRow(*accepted, 8), "                Frequency of operation (in Hertz)=  " + std::string(c.typed));
    EXPECT_EQ(TextRow(*accepted, 11), "                Resistor tolerance (1, 5, or 10)=");
    ExpectCursor(*accepted, 11, 52);
    EXPECT_EQ(accepted->host->beeps(), 0);
    EXPECT_EQ(accepted->program.design.frequency, c.stored);
  }
}

TEST(AstableForm, AcceptsAfterARejection) {
  auto run = RunForm(EnterAstableParameters, "-5\n\n1000\n");
  EXPECT_EQ(TextRow(*run, 7), "");
  EXPECT_EQ(TextRow(*run, 8), "                Frequency of operation (in Hertz)=  1000");
  EXPECT_EQ(TextRow(*run, 11), "                Resistor tolerance (1, 5, or 10)=");
  EXPECT_EQ(run->host->beeps(), 1);
  EXPECT_EQ(run->program.design.frequency, 1000);
}

// --- monostable ------------------------------------------------------------

const char* const kMonostablePulse = R"(
                                ZEVA - TRILLOBEN




                             MONOSTABLE MULTIVIBRATOR

                    Pulse duration (in seconds)=
















       Provide the required parameters then <ENTER>;     <M> for MAIN MENU
)";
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

TEST(MonostableForm, WaitsForThePulseDuration) {
  auto run = RunForm(EnterMonostableParameters, "");
  EXPECT_TRUE(run->waiting);
  EXPECT_EQ(ScreenText(run->program.screen), kMonostablePulse);
  EXPECT_EQ(ScreenColours(run->program.screen, kLegend), kMonostablePulseColours);
  ExpectCursor(*run, 8, 51);
}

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
  ExpectCursor(*run, 9, 48);
}

TEST(MonostableForm, RejectsAPulseDurationWithTheFirstMatchingRow) {
  const char* const positive = "                    Pluse duration must be positive.";
  const char* const zero = "                    Pulse duration must be greater then 0.";
  const char* const range = "                    Beyond design range.";
  const char* const again = "                    Press <ENTER> to try again.";
  const char* const agian = "                    Press <ENTER> to try agian.";
  const struct {
    const char* typed;
    const char* message;  // row 8
    const char* prompt;   // row 9
    float stored;
  } cases[] = {
      {"-1", positive, again, -1},         {"-1E39", positive, again, -kInf},
      {"", zero, agian, 0},                {"abc", zero, agian, 0},
      {"0.0000005", range, again, 0.0000005f}, {"1E-40", range, again, 1e-40f},
      {"90001", range, again, 90001},      {"1E39", range, again, kInf},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    auto run = RunForm(EnterMonostableParameters, std::string(c.typed) + "\n");
    EXPECT_TRUE(run->waiting);
    EXPECT_EQ(TextRow(*run, 8), c.message);
    EXPECT_EQ(TextRow(*run, 9), c.prompt);
    ExpectCursor(*run, 9, 48);
    EXPECT_EQ(run->host->beeps(), 1);
    EXPECT_EQ(run->program.design.pulseDuration, c.stored);
  }
}

TEST(MonostableForm, AcceptsThePulseBoundsAndAsksForTheSupply) {
  const struct {
    const char* typed;
    float stored;
  } cases[] = {{"0.000001", 0.000001f}, {"90000", 90000}, {"0.001", 0.001f}, {"1E-6", 0.000001f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    auto run = RunForm(EnterMonostableParameters, std::string(c.typed) + "\n");
    EXPECT_EQ(TextRow(*run, 8), "                    Pulse duration (in seconds)=  " + std::string(c.typed));
    EXPECT_EQ(TextRow(*run, 10), "                    Vcc (in volts)=");
    EXPECT_EQ(TextRow(*run, 11), "");
    EXPECT_EQ(ColourRow(*run, 10),
              "cccccccccccccccccccwwwwwwwwwwwwwwwwwBBBBBwwwwwwwwwwwwwwwwwwwwwcccccccccccccccccc");
    EXPECT_EQ(ColourRow(*run, 11),
              "cccccccccccccccccccwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwcccccccccccccccccc");
    ExpectCursor(*run, 10, 38);
    EXPECT_EQ(run->program.design.pulseDuration, c.stored);
  }
}

TEST(MonostableForm, RejectsASupplyVoltageAndAsksForItAlone) {
  const char* const positive = "                    Vcc must be positive.";
  const char* const low = "                    Vcc must be greater then 5.";
  const char* const high = "                    Max supply voltage is 15 vdc.";
  const char* const again = "                    Press <ENTER> to try again.";
  const char* const agian = "                    Press <ENTER> to try agian.";
  const struct {
    const char* typed;
    const char* message;  // row 10
    const char* prompt;   // row 11
    float stored;
  } cases[] = {
      {"", low, again, 0},       {"-12", positive, again, -12},   {"4.9", low, again, 4.9f},
      {"15.5", high, agian, 15.5f}, {"abc", low, again, 0},       {"1E39", high, agian, kInf},
      {"-1E39", positive, again, -kInf},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    auto run = RunForm(EnterMonostableParameters, "0.001\n" + std::string(c.typed) + "\n");
    EXPECT_TRUE(run->waiting);
    EXPECT_EQ(TextRow(*run, 8), "                    Pulse duration (in seconds)=  0.001");
    EXPECT_EQ(TextRow(*run, 10), c.message);
    EXPECT_EQ(TextRow(*run, 11), c.prompt);
    EXPECT_EQ(ColourRow(*run, 10),
              "cccccccccccccccccccwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwcccccccccccccccccc");
    ExpectCursor(*run, 11, 48);
    EXPECT_EQ(run->host->beeps(), 1);
    EXPECT_EQ(run->program.design.supplyVoltage, c.stored);
    EXPECT_EQ(run->program.design.pulseDuration, 0.001f);
  }
  // The retry redraws the supply rows only; M at the try-again prompt is thrown away.
  for (const char* keys : {"0.001\n4\n\n", "0.001\n16\nM\n", "0.001\n\nm\n-1\n\n"}) {
    SCOPED_TRACE(keys);
    auto run = RunForm(EnterMonostableParameters, keys);
    EXPECT_EQ(TextRow(*run, 8), "                    Pulse duration (in seconds)=  0.001");
    EXPECT_EQ(TextRow(*run, 10), "                    Vcc (in volts)=");
    EXPECT_EQ(TextRow(*run, 11), "");
    ExpectCursor(*run, 10, 38);
    EXPECT_EQ(run->program.design.ReturnToMenu, "");
  }
}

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
  ExpectCursor(*run, 12, 56);
  EXPECT_EQ(run->host->beeps(), 2);
  for (const char* supply : {"5", "15", "9"}) {
    SCOPED_TRACE(supply);
    auto accepted = RunForm(EnterMonostableParameters, "1\n" + std::string(supply) + "\n");
    EXPECT_EQ(TextRow(*accepted, 10), "                    Vcc (in volts)=  " + std::string(supply));
    EXPECT_EQ(TextRow(*accepted, 12), "                    Resistor tolerance (1, 5, or 10)=");
    ExpectCursor(*accepted, 12, 56);
    EXPECT_EQ(accepted->program.design.supplyVoltage, std::stof(supply));
  }
}

// --- every form of the circuits' table -------------------------------------

// The forms of the table's circuits that have one, each asked its inputs in
// order, then the tolerance.
std::vector<const CircuitKind*> Forms() {
  std::vector<const CircuitKind*> forms;
  for (const CircuitKind& circuit : Circuits())
    if (circuit.enter) forms.push_back(&circuit);
  return forms;
}

std::string Typed(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// The keys that answer the first `count` inputs with their ordinary values.
std::string Answers(const CircuitKind& circuit, std::size_t count) {
  std::string keys;
  for (std::size_t i = 0; i < count; ++i) keys += Typed(circuit.inputs[i].typical) + "\n";
  return keys;
}

TEST(EveryForm, StoresAnyToleranceAndLeavesFifteenOnOne) {
  const struct {
    const char* typed;
    float stored;
  } cases[] = {{"5", 5},    {"", 0},          {"7", 7},          {"2", 2}, {"-1", -1}, {"-10", -10},
               {"10", 10}, {"1E39", kInf}, {"-1E39", -kInf}, {"x", 0}};
  ASSERT_FALSE(Forms().empty());
  for (const CircuitKind* circuit : Forms()) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(circuit->name) + " " + c.typed);
      auto run = RunForm(circuit->enter, Answers(*circuit, circuit->inputs.size()) + c.typed + "\n");
      EXPECT_FALSE(run->waiting);
      EXPECT_FALSE(run->ended);
      const DesignState& d = run->program.design;
      EXPECT_EQ(d.toleranceClass, c.stored);
      for (const CircuitInput& input : circuit->inputs)
        EXPECT_EQ(d.*input.field, static_cast<float>(input.typical)) << input.option;
      EXPECT_EQ(d.ReturnToMenu, "");
      ExpectColors(*run, kBright, kBlue);
    }
  }
}

// M at an input's prompt leaves the form's 0 on 7, at the tolerance's the
// field's 15 on 1; after a refusal it is read at the try-again prompt's
// return, then at the prompt asked again.
TEST(EveryForm, MAtAnyPromptReturnsToTheMenu) {
  for (const CircuitKind* circuit : Forms()) {
    const std::size_t inputs = circuit->inputs.size();
    for (std::size_t prompt = 0; prompt <= inputs; ++prompt) {
      const bool tolerance = prompt == inputs;
      std::vector<std::string> before = {Answers(*circuit, prompt)};
      if (!tolerance) {
        const std::string refused[] = {"-5", "", Typed(circuit->inputs[prompt].lowest / 2)};
        for (const std::string& value : refused) before.push_back(Answers(*circuit, prompt) + value + "\n\n");
      }
      for (const std::string& keys : before) {
        for (const char* escape : {"M", "m", "Main", "m5", "menu"}) {
          SCOPED_TRACE(std::string(circuit->name) + " " + keys + escape);
          auto run = RunForm(circuit->enter, keys + escape + "\n");
          EXPECT_FALSE(run->waiting);
          EXPECT_EQ(run->program.design.ReturnToMenu, "TRUE");
          EXPECT_EQ(run->program.design.toleranceClass, 0);
          if (tolerance) ExpectColors(*run, kBright, kBlue);
          else ExpectColors(*run, kBlack, kWhite);
        }
      }
    }
  }
}

TEST(IsMenuEscape, OnlyTheFirstCharacterCounts) {
  for (const char* text : {"M", "m", "Menu", "m5", "MAIN MENU"}) EXPECT_TRUE(IsMenuEscape(text)) << text;
  for (const char* text : {"", " M", "5m", "n", "\xED"}) EXPECT_FALSE(IsMenuEscape(text)) << text;
}

// --- whole program on key files ---------------------------------------------

TEST(Designs, FormsAppearFromTheMenu) {
  auto astable = testing::RunKeys("\n1\n", "/nonexistent");
  EXPECT_EQ(ScreenText(astable->screen()), kAstableFrequency);
  auto monostable = testing::RunKeys("\n2\n", "/nonexistent");
  EXPECT_EQ(ScreenText(monostable->screen()), kMonostablePulse);
  EXPECT_EQ(monostable->outcome.status, 3);
}

TEST(Designs, MenuEscapeOpensNoFileAndReturnsToAFreshMenu) {
  // Drive C: does not exist: a lookup would end the program with status 255.
  for (const char* keys : {"\n1\nM\n3\n", "\n1\n1000\nm\n3\n", "\n2\nM\n3\n", "\n2\n1\n9\nm\n3\n",
                           "\n2\n1\n3\n\nMain\n3\n"}) {
    SCOPED_TRACE(keys);
    auto run = testing::RunKeys(keys, "/nonexistent");
    EXPECT_TRUE(run->outcome.ended);
    EXPECT_EQ(run->outcome.status, 0);
  }
}

TEST(Designs, MissingValueDirectoryIsAFatalStop) {
  // The notice is cleared in the colours the form leaves, 15 on 1; the stop
  // writes into those cells from the row after it.
  const struct {
    const char* keys;
    const char* report;
  } cases[] = {{"\n1\n1000\n5\nx", "Path not found in module QUORVELT at address 0310:0010"},
               {"\n2\n0.001\n9\n\nx", "Path not found in module QUORVELT at address 0310:0020"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    testing::FixtureDrive drive;
    auto run = testing::RunKeys(c.keys, drive.root());
    EXPECT_TRUE(run->outcome.ended);
    EXPECT_EQ(run->outcome.status, 255);
    const std::string text = ScreenText(run->screen());
    EXPECT_EQ(RowOf(text, 12), "                               COMPUTING VALUES");
    EXPECT_EQ(RowOf(text, 13), "");
    EXPECT_EQ(RowOf(text, 14), c.report);
    EXPECT_EQ(RowOf(text, 15), "");
    EXPECT_EQ(RowOf(text, 16), "Hit any key to return to system");
    std::string blue = "\n";
    for (int row = 0; row < 25; ++row) blue += std::string(80, 'B') + "\n";
    EXPECT_EQ(ScreenColours(run->screen(), "B=15/1"), blue);
  }
}

TEST(Designs, MissingValueFileIsAFatalStop) {
  testing::FixtureDrive drive;
  drive.Write("1resary.dat", {1, 1e7}, "Quorvelt");  // found whatever the case
  auto run = testing::RunKeys("\n1\n1000\n\nx", drive.root());
  EXPECT_EQ(run->outcome.status, 255);
  EXPECT_EQ(run->screen().console.row, 17);
  EXPECT_EQ(RowOf(ScreenText(run->screen()), 14),
            "File not found in module QUORVELT at address 0310:0030");
}

}  // namespace
}  // namespace trilloben
