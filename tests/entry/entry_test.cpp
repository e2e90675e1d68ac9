// The two entry forms, each compared with pictures written from the forms'
// tables: the fixed part, every prompt, each rejection with its message and
// try-again prompt, the retries, M at each prompt, and what is stored.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "entry/entry.h"
#include "stage_support.h"

namespace trilloben {
namespace {

using testing::ExpectedScreen;
using testing::StageRun;

constexpr int kBlack = 0, kBlue = 1, kCyan = 3, kWhite = 7, kBright = 15;
const float kInf = std::numeric_limits<float>::infinity();

std::string Sp(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// The form on its own, on the keys given, from a fresh screen.
std::unique_ptr<StageRun> RunForm(void (*form)(Program&), std::string_view keys) {
  auto run = std::make_unique<StageRun>("/nonexistent", keys);
  run->Run(form);
  return run;
}

void ExpectCursor(const StageRun& run, int row, int column) {
  EXPECT_EQ(run.program.screen.console.row, row);
  EXPECT_EQ(run.program.screen.console.column, column);
}

void ExpectColors(const StageRun& run, int fg, int bg) {
  EXPECT_EQ(run.program.screen.console.foreground, fg);
  EXPECT_EQ(run.program.screen.console.background, bg);
}

// The fixed part both forms share, after the hint bar's scroll.
ExpectedScreen FormFrame() {
  ExpectedScreen e(kBlack, kCyan);
  e.Put(1, 1, Sp(32) + "ZEVA - TRILLOBEN" + Sp(32), kBright, kBlue);
  e.FillRow(24, kBright, kBlue);
  e.Put(25, 1,
        Sp(7) + "Provide the required parameters then <ENTER>;     <M> for MAIN MENU" + Sp(6),
        kBright, kBlue);
  return e;
}

// --- astable ---------------------------------------------------------------

ExpectedScreen AstableFrequencyPrompt() {
  ExpectedScreen e = FormFrame();
  e.Put(6, 16, Sp(14) + "ASTABLE MULTIVIBRATOR" + Sp(13), kBright, kBlue);
  e.Fill(7, 16, 48, kBlack, kWhite);
  e.Put(8, 16, " Frequency of operation (in Hertz)=" + Sp(13), kBlack, kWhite);
  e.Put(9, 16, " The 555 is not recommended above 100 kHz." + Sp(6), kBlack, kWhite);
  e.Fill(10, 16, 48, kBlack, kWhite);
  e.Fill(8, 52, 11, kBright, kBlue);
  return e;
}

ExpectedScreen AstableTolerancePrompt(const std::string& frequency) {
  ExpectedScreen e = AstableFrequencyPrompt();
  e.Put(8, 53, frequency, kBright, kBlue);
  e.Put(11, 16, " Resistor tolerance (1, 5, or 10)=" + Sp(14), kBlack, kWhite);
  e.Put(12, 16, " On <ENTER> computer defualts to 1%." + Sp(12), kBlack, kWhite);
  e.Fill(13, 16, 48, kBlack, kWhite);
  e.Fill(11, 51, 4, kBright, kBlue);
  return e;
}

TEST(AstableForm, WaitsForTheFrequency) {
  auto run = RunForm(EnterAstableParameters, "");
  EXPECT_TRUE(run->waiting);
  testing::ExpectScreen(run->program.screen, AstableFrequencyPrompt());
  ExpectCursor(*run, 8, 53);
  EXPECT_EQ(run->host->beeps(), 0);
}

TEST(AstableForm, RejectsWithTheFirstMatchingRow) {
  const std::string positive = " Frequency must be positive.";
  const std::string zero = " Frequeny must be greater then zero.";
  const std::string range = " Frequency out of range." + Sp(12);
  const struct {
    const char* typed;
    const std::string& message;
    float stored;
  } cases[] = {
      {"-5", positive, -5},      {"", zero, 0},
      {"abc", zero, 0},          {"0.05", range, 0.05f},
      {"200000000", range, 2e8f}, {"108000010", range, 108000010.0f},
      {"1E39", range, kInf},     {"-1E39", positive, -kInf},
      {"-0.01", positive, -0.01f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    auto run = RunForm(EnterAstableParameters, std::string(c.typed) + "\n");
    EXPECT_TRUE(run->waiting);
    ExpectedScreen e = AstableFrequencyPrompt();
    e.Put(7, 16, c.message, kBlack, kWhite);
    e.Put(8, 16, " Press <ENTER> to try again." + Sp(19) + " ", kBlack, kWhite);
    testing::ExpectScreen(run->program.screen, e);
    ExpectCursor(*run, 8, 63);
    EXPECT_EQ(run->host->beeps(), 1);
    EXPECT_EQ(run->program.design.frequency, c.stored) << "stored before the checks";
    EXPECT_EQ(run->program.design.ReturnToMenu, "");
  }
}

TEST(AstableForm, EveryRetryStartsFromTheSamePicture) {
  // M at a try-again prompt is thrown away.
  // A reply typed there runs on from column 63; the redraw covers only that
  // column, so the rest of the reply stays.
  const struct {
    const char* keys;
    const char* leftOver;
  } cases[] = {{"-5\n\n", ""}, {"-5\nM\n", ""}, {"\nm\n0.05\nMain\n", "ain"}};
  for (const auto& [keys, leftOver] : cases) {
    SCOPED_TRACE(keys);
    auto run = RunForm(EnterAstableParameters, keys);
    EXPECT_TRUE(run->waiting);
    ExpectedScreen e = AstableFrequencyPrompt();
    e.Put(8, 64, leftOver, kBlack, kWhite);
    testing::ExpectScreen(run->program.screen, e);
    ExpectCursor(*run, 8, 53);
    EXPECT_EQ(run->program.design.ReturnToMenu, "");
  }
}

TEST(AstableForm, AcceptsTheBoundsAndAsksForTheTolerance) {
  const struct {
    const char* typed;
    float stored;
  } cases[] = {{"0.09", 0.09f}, {"108000000", 108000000}, {"250000", 250000}, {"1000", 1000},
               {"1.08E8", 108000000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    auto run = RunForm(EnterAstableParameters, std::string(c.typed) + "\n");
    testing::ExpectScreen(run->program.screen, AstableTolerancePrompt(c.typed));
    ExpectCursor(*run, 11, 52);
    EXPECT_EQ(run->host->beeps(), 0);
    EXPECT_EQ(run->program.design.frequency, c.stored);
  }
}

TEST(AstableForm, AcceptsAfterARejection) {
  auto run = RunForm(EnterAstableParameters, "-5\n\n1000\n");
  testing::ExpectScreen(run->program.screen, AstableTolerancePrompt("1000"));
  EXPECT_EQ(run->host->beeps(), 1);
  EXPECT_EQ(run->program.design.frequency, 1000);
}

TEST(AstableForm, StoresAnyToleranceAndLeavesFifteenOnOne) {
  const struct {
    const char* typed;
    float stored;
  } cases[] = {{"5", 5}, {"", 0}, {"7", 7}, {"-1", -1}, {"10", 10}, {"1E39", kInf}, {"x", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    auto run = RunForm(EnterAstableParameters, "1000\n" + std::string(c.typed) + "\n");
    EXPECT_FALSE(run->waiting);
    EXPECT_FALSE(run->ended);
    EXPECT_EQ(run->program.design.toleranceClass, c.stored);
    EXPECT_EQ(run->program.design.frequency, 1000);
    EXPECT_EQ(run->program.design.ReturnToMenu, "");
    ExpectColors(*run, kBright, kBlue);
  }
}

TEST(AstableForm, MAtEitherPromptReturnsToTheMenu) {
  const struct {
    const char* keys;
    int fg, bg;
  } cases[] = {{"M\n", kBlack, kWhite},      {"m\n", kBlack, kWhite},
               {"Main\n", kBlack, kWhite},   {"m5\n", kBlack, kWhite},
               {"1000\nM\n", kBright, kBlue}, {"1000\nmenu\n", kBright, kBlue},
               {"-5\n\nM\n", kBlack, kWhite}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    auto run = RunForm(EnterAstableParameters, c.keys);
    EXPECT_FALSE(run->waiting);
    EXPECT_EQ(run->program.design.ReturnToMenu, "TRUE");
    EXPECT_EQ(run->program.design.toleranceClass, 0);
    ExpectColors(*run, c.fg, c.bg);
  }
}

// --- monostable ------------------------------------------------------------

ExpectedScreen MonostablePulsePrompt() {
  ExpectedScreen e = FormFrame();
  e.Put(6, 20, Sp(10) + "MONOSTABLE MULTIVIBRATOR" + Sp(9), kBright, kBlue);
  e.Fill(7, 20, 43, kBlack, kWhite);
  e.Put(8, 20, " Pulse duration (in seconds)=" + Sp(14), kBlack, kWhite);
  e.Fill(9, 20, 43, kBlack, kWhite);
  e.Fill(8, 50, 10, kBright, kBlue);
  return e;
}

ExpectedScreen MonostableSupplyPrompt(const std::string& pulse) {
  ExpectedScreen e = MonostablePulsePrompt();
  e.Put(8, 51, pulse, kBright, kBlue);
  e.Put(10, 20, " Vcc (in volts)=" + Sp(27), kBlack, kWhite);
  e.Fill(11, 20, 43, kBlack, kWhite);
  e.Fill(10, 37, 5, kBright, kBlue);
  return e;
}

ExpectedScreen MonostableTolerancePrompt(const std::string& pulse, const std::string& supply) {
  ExpectedScreen e = MonostableSupplyPrompt(pulse);
  e.Put(10, 38, supply, kBright, kBlue);
  e.Put(12, 20, " Resistor tolerance (1, 5, or 10)=" + Sp(9), kBlack, kWhite);
  e.Put(13, 20, " On <ENTER> computer defualts to 1%" + Sp(8), kBlack, kWhite);
  e.Fill(14, 20, 43, kBlack, kWhite);
  e.Fill(12, 55, 4, kBright, kBlue);
  return e;
}

const std::string kTryAgain = " Press <ENTER> to try again.";
const std::string kTryAgian = " Press <ENTER> to try agian.";

TEST(MonostableForm, WaitsForThePulseDuration) {
  auto run = RunForm(EnterMonostableParameters, "");
  EXPECT_TRUE(run->waiting);
  testing::ExpectScreen(run->program.screen, MonostablePulsePrompt());
  ExpectCursor(*run, 8, 51);
}

TEST(MonostableForm, RejectsAPulseDurationWithTheFirstMatchingRow) {
  const std::string positive = " Pluse duration must be positive." + Sp(8);
  const std::string zero = " Pulse duration must be greater then 0." + Sp(2);
  const std::string range = " Beyond design range." + Sp(20);
  const struct {
    const char* typed;
    const std::string& message;
    const std::string& prompt;
    float stored;
  } cases[] = {
      {"-1", positive, kTryAgain, -1},           {"", zero, kTryAgian, 0},
      {"abc", zero, kTryAgian, 0},               {"0.0000005", range, kTryAgain, 0.0000005f},
      {"90001", range, kTryAgain, 90001},        {"1E39", range, kTryAgain, kInf},
      {"-1E39", positive, kTryAgain, -kInf},     {"1E-40", range, kTryAgain, 1e-40f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    auto run = RunForm(EnterMonostableParameters, std::string(c.typed) + "\n");
    EXPECT_TRUE(run->waiting);
    ExpectedScreen e = MonostablePulsePrompt();
    // The message (41 wide) and the prompt leave the rest of rows 8 and 9 as they were.
    e.Fill(8, 20, 43, kBlack, kWhite);
    e.Put(8, 20, c.message, kBlack, kWhite);
    e.Put(9, 20, c.prompt, kBlack, kWhite);
    testing::ExpectScreen(run->program.screen, e);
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
    testing::ExpectScreen(run->program.screen, MonostableSupplyPrompt(c.typed));
    ExpectCursor(*run, 10, 38);
    EXPECT_EQ(run->program.design.pulseDuration, c.stored);
  }
}

TEST(MonostableForm, RejectsASupplyVoltageAndAsksForItAlone) {
  const std::string positive = " Vcc must be positive." + Sp(8);
  const std::string low = " Vcc must be greater then 5.";
  const std::string high = " Max supply voltage is 15 vdc.";
  const struct {
    const char* typed;
    const std::string& message;
    const std::string& prompt;
    float stored;
  } cases[] = {
      {"", low, kTryAgain, 0},        {"-12", positive, kTryAgain, -12},
      {"4.9", low, kTryAgain, 4.9f},  {"15.5", high, kTryAgian, 15.5f},
      {"abc", low, kTryAgain, 0},     {"1E39", high, kTryAgian, kInf},
      {"-1E39", positive, kTryAgain, -kInf},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    auto run = RunForm(EnterMonostableParameters, "0.001\n" + std::string(c.typed) + "\n");
    EXPECT_TRUE(run->waiting);
    ExpectedScreen e = MonostableSupplyPrompt("0.001");
    e.Fill(10, 20, 43, kBlack, kWhite);
    e.Put(10, 20, c.message, kBlack, kWhite);
    e.Put(11, 20, c.prompt, kBlack, kWhite);
    testing::ExpectScreen(run->program.screen, e);
    ExpectCursor(*run, 11, 48);
    EXPECT_EQ(run->host->beeps(), 1);
    EXPECT_EQ(run->program.design.supplyVoltage, c.stored);
    EXPECT_EQ(run->program.design.pulseDuration, 0.001f);
  }
  // The retry redraws the supply rows only; M at the try-again prompt is thrown away.
  for (const char* keys : {"0.001\n4\n\n", "0.001\n16\nM\n", "0.001\n\nm\n-1\n\n"}) {
    SCOPED_TRACE(keys);
    auto run = RunForm(EnterMonostableParameters, keys);
    testing::ExpectScreen(run->program.screen, MonostableSupplyPrompt("0.001"));
    ExpectCursor(*run, 10, 38);
    EXPECT_EQ(run->program.design.ReturnToMenu, "");
  }
}

TEST(MonostableForm, AcceptsTheSupplyBoundsAndAsksForTheTolerance) {
  for (const char* supply : {"5", "15", "9"}) {
    SCOPED_TRACE(supply);
    auto run = RunForm(EnterMonostableParameters, "-1\n\n1\n4\n\n" + std::string(supply) + "\n");
    testing::ExpectScreen(run->program.screen, MonostableTolerancePrompt("1", supply));
    ExpectCursor(*run, 12, 56);
    EXPECT_EQ(run->host->beeps(), 2);
    EXPECT_EQ(run->program.design.supplyVoltage, std::stof(supply));
  }
}

TEST(MonostableForm, StoresAnyToleranceAndLeavesFifteenOnOne) {
  const struct {
    const char* typed;
    float stored;
  } cases[] = {{"5", 5}, {"", 0}, {"2", 2}, {"-10", -10}, {"1E39", kInf}, {"-1E39", -kInf}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    auto run = RunForm(EnterMonostableParameters, "0.001\n9\n" + std::string(c.typed) + "\n");
    EXPECT_FALSE(run->waiting);
    EXPECT_FALSE(run->ended);
    const DesignState& d = run->program.design;
    EXPECT_EQ(d.toleranceClass, c.stored);
    EXPECT_EQ(d.pulseDuration, 0.001f);
    EXPECT_EQ(d.supplyVoltage, 9);
    EXPECT_EQ(d.ReturnToMenu, "");
    ExpectColors(*run, kBright, kBlue);
  }
}

TEST(MonostableForm, MAtAnyPromptReturnsToTheMenu) {
  const struct {
    const char* keys;
    int fg, bg;
  } cases[] = {{"M\n", kBlack, kWhite},          {"m\n", kBlack, kWhite},
               {"0.001\nMain\n", kBlack, kWhite}, {"0.001\n9\nm\n", kBright, kBlue},
               {"\n\nM\n", kBlack, kWhite},       {"0.001\n3\n\nm\n", kBlack, kWhite}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    auto run = RunForm(EnterMonostableParameters, c.keys);
    EXPECT_FALSE(run->waiting);
    EXPECT_EQ(run->program.design.ReturnToMenu, "TRUE");
    ExpectColors(*run, c.fg, c.bg);
  }
}

TEST(IsMenuEscape, OnlyTheFirstCharacterCounts) {
  for (const char* text : {"M", "m", "Menu", "m5", "MAIN MENU"}) EXPECT_TRUE(IsMenuEscape(text)) << text;
  for (const char* text : {"", " M", "5m", "n", "\xED"}) EXPECT_FALSE(IsMenuEscape(text)) << text;
}

// --- whole program on key files ---------------------------------------------

ExpectedScreen ComputingNotice(int fg, int bg) {
  ExpectedScreen e(fg, bg);
  e.Put(12, 32, "COMPUTING VALUES", fg, bg);
  return e;
}

TEST(Designs, FormsAppearFromTheMenu) {
  auto astable = testing::RunKeys("\n1\n", "/nonexistent");
  testing::ExpectScreen(astable->screen(), AstableFrequencyPrompt());
  auto monostable = testing::RunKeys("\n2\n0.001\n", "/nonexistent");
  testing::ExpectScreen(monostable->screen(), MonostableSupplyPrompt("0.001"));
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
    const char* location;
  } cases[] = {{"\n1\n1000\n5\nx", "0310:0010"}, {"\n2\n0.001\n9\n\nx", "0310:0020"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    testing::FixtureDrive drive;
    auto run = testing::RunKeys(c.keys, drive.root());
    EXPECT_TRUE(run->outcome.ended);
    EXPECT_EQ(run->outcome.status, 255);
    ExpectedScreen e = ComputingNotice(kBright, kBlue);
    e.Put(14, 1, std::string("Path not found in module QUORVELT at address ") + c.location, kBright,
          kBlue);
    e.Put(16, 1, "Hit any key to return to system", kBright, kBlue);
    testing::ExpectScreen(run->screen(), e);
  }
}

TEST(Designs, MissingValueFileIsAFatalStop) {
  testing::FixtureDrive drive;
  drive.Write("1resary.dat", {1, 1e7}, "Quorvelt");  // found whatever the case
  auto run = testing::RunKeys("\n1\n1000\n\nx", drive.root());
  EXPECT_EQ(run->outcome.status, 255);
  EXPECT_EQ(run->screen().console.row, 17);
  const std::string report = "File not found in module QUORVELT at address 0310:0030";
  EXPECT_EQ(testing::CharRows(run->screen())[13].substr(0, report.size()), report);
}

}  // namespace
}  // namespace trilloben
