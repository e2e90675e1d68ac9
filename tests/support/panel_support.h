// The results panel as a design pass leaves it at its wait, read cell by cell.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "display/display.h"
#include "program/program.h"
#include "screen/console.h"
#include "test_support.h"

namespace trilloben::testing {

inline const std::string kOhm = "\xEA";

// A UTF-8 row holds `want` from byte `offset` on.
inline void ExpectAt(const std::string& row, std::size_t offset, std::string_view want) {
  EXPECT_EQ(row.substr(offset, want.size()), want) << "in the row \"" << row << '"';
}

// Enter for the panel's wait; keeps the graphics grid shown at the last wait.
struct PanelHost {
  ScriptedHost keys{ParseKeyFile("\n")};
  int waits = 0;
  int row = 0;
  int column = 0;
  std::vector<std::string> chars, fg;
  PanelHost() {
    keys.onWait = [this](const Screen& screen) {
      ++waits;
      chars = testing::CharRows(screen);
      fg = testing::FgRows(screen);
      row = screen.console.row;
      column = screen.console.column;
    };
  }
  PanelHost(const PanelHost&) = delete;
  PanelHost& operator=(const PanelHost&) = delete;
};

// The first `count` cells of a UTF-8 row.
inline std::string Cells(const std::string& row, int count) {
  std::size_t end = 0;
  for (int cells = 0; end < row.size(); ++end) {
    if ((static_cast<unsigned char>(row[end]) & 0xC0) == 0x80) continue;
    if (cells++ == count) break;
  }
  return row.substr(0, end);
}

// The panel's corner, columns 1 to 23 of rows 1 to 11, written out from the
// panel's table (labels from column 4, "Freq" from 3; computed values from
// column 10 with their sign space, fixed texts from 11), and row 30.
inline void ExpectPanel(const PanelHost& host, const std::vector<std::string>& corner,
                 const std::string& title, const std::string& prompt) {
  ASSERT_EQ(host.chars.size(), static_cast<std::size_t>(kGraphicsRows));
  EXPECT_EQ(host.chars[0], std::string(15, ' ') + title + std::string(65 - title.size(), ' '));
  for (std::size_t r = 1; r < corner.size(); ++r) {
    EXPECT_EQ(Cells(host.chars[r], 23), Cells(corner[r] + std::string(23, ' '), 23))
        << "row " << r + 1;
  }
  EXPECT_EQ(host.chars[29], std::string(19, ' ') + prompt + std::string(61 - prompt.size(), ' '));
}

struct PanelRun {
  PanelHost host;
  Program p;
  PanelRun() { p.screen.host = &host.keys; }
};

}  // namespace trilloben::testing
