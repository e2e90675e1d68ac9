// The entry forms run on their own, and their screens read row by row.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "program/program.h"
#include "stage_support.h"

namespace trilloben::testing {

// The colours as trilloben names them (kBlack, kBlue, kWhite), and the bright white.
inline constexpr int kBright = 15;
inline const float kInf = std::numeric_limits<float>::infinity();

// c: the cleared screen (0 on 3), B: bars and fields (15 on 1), w: the form's lines (0 on 7).
inline constexpr const char* kLegend = "c=0/3 B=15/1 w=0/7";

// The form on its own, on the keys given, from a fresh screen.
inline std::unique_ptr<StageRun> RunForm(void (*form)(Program&), std::string_view keys) {
  auto run = std::make_unique<StageRun>("/nonexistent", keys);
  run->Run(form);
  return run;
}

// Row `row` (from 1) of a screen's text or colours as ScreenText and
// ScreenColours give them.
inline std::string RowOf(const std::string& screen, int row) {
  std::size_t at = 1;
  for (int r = 1; r < row; ++r) at = screen.find('\n', at) + 1;
  return screen.substr(at, screen.find('\n', at) - at);
}
inline std::string TextRow(const StageRun& run, int row) { return RowOf(ScreenText(run.program.screen), row); }
inline std::string ColourRow(const StageRun& run, int row) {
  return RowOf(ScreenColours(run.program.screen, kLegend), row);
}

inline void ExpectCursor(const StageRun& run, int row, int column) {
  EXPECT_EQ(run.program.screen.console.row, row);
  EXPECT_EQ(run.program.screen.console.column, column);
}

inline void ExpectColors(const StageRun& run, int fg, int bg) {
  EXPECT_EQ(run.program.screen.console.foreground, fg);
  EXPECT_EQ(run.program.screen.console.background, bg);
}

// A prompt's refusals, each typed (after the keys `before`) and refused
// with the message on `messageRow`, the try-again prompt under it and the
// cursor there at `column`, one beep, and what was typed stored in `field`
// before the checks; `more` checks what else each refusal leaves.
struct Refusal {
  const char* typed;
  std::string_view message;
  std::string_view prompt;
  float stored;
};
struct RefusedAt {
  void (*form)(Program&);
  std::string before;
  int messageRow;
  int column;
  float DesignState::*field;
};
inline void ExpectRefusals(const RefusedAt& at, std::initializer_list<Refusal> refusals,
                           const std::function<void(const StageRun&)>& more = nullptr) {
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.typed);
    auto run = RunForm(at.form, at.before + r.typed + "\n");
    EXPECT_TRUE(run->waiting);
    EXPECT_EQ(TextRow(*run, at.messageRow), r.message);
    EXPECT_EQ(TextRow(*run, at.messageRow + 1), r.prompt);
    ExpectCursor(*run, at.messageRow + 1, at.column);
    EXPECT_EQ(run->host->beeps(), 1);
    EXPECT_EQ(run->program.design.*at.field, r.stored) << "stored before the checks";
    if (more) more(*run);
  }
}

}  // namespace trilloben::testing
