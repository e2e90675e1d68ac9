// What every entry form of the circuits' table does alike (the tolerance,
// M at each prompt), and the forms reached from the menu. Each circuit's own
// form is tested beside it, under tests/circuits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "circuits/circuits.h"
#include "entry/entry.h"
#include "form_support.h"

namespace trilloben {
namespace {

using testing::ExpectColors, testing::RowOf, testing::RunForm, testing::ScreenColours, testing::ScreenText,
    testing::kBright, testing::kInf, testing::kLegend;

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

// Each form's own screen is written out beside it (tests/circuits); from
// the menu it is the same, its number the form's place in the table.
TEST(Designs, FormsAppearFromTheMenu) {
  const std::vector<const CircuitKind*> forms = Forms();
  for (std::size_t i = 0; i < forms.size(); ++i) {
    SCOPED_TRACE(forms[i]->name);
    auto fromMenu = testing::RunKeys("\n" + std::to_string(i + 1) + "\n", "/nonexistent");
    auto alone = RunForm(forms[i]->enter, "");
    EXPECT_EQ(ScreenText(fromMenu->screen()), ScreenText(alone->program.screen));
    EXPECT_EQ(ScreenColours(fromMenu->screen(), kLegend), ScreenColours(alone->program.screen, kLegend));
    EXPECT_EQ(fromMenu->outcome.status, 3);
  }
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
