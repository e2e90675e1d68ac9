// What the fuzz targets share: keys from the fuzzer's bytes for the scripted
// host, and checks, at every key wait, that the screen records are within
// their ranges.
#pragma once

#ifndef TRILLOBEN_FUZZ_DRIVE_C
#error "TRILLOBEN_FUZZ_DRIVE_C must name the shipped value files"
#endif

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/headless/headless.h"
#include "host/host.h"
#include "program/program.h"
#include "screen/screen.h"

namespace trilloben::fuzz {

__attribute__((no_sanitize("coverage"))) inline void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

// Eight pixels at a time, and kept out of the coverage counters and the
// address checks, which would make it the slowest part of every run.
__attribute__((no_sanitize("address", "undefined", "coverage"))) inline bool PixelsInRange(
    const std::uint8_t* pixels, std::size_t count) {
  std::uint64_t any = 0;
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    std::uint64_t eight;
    std::memcpy(&eight, pixels + i, 8);
    any |= eight;
  }
  for (; i < count; ++i) any |= pixels[i];
  return (any & 0xF0F0F0F0F0F0F0F0u) == 0;
}

// Plain pointers and counts: a function kept out of the sanitizers cannot
// inline the library's (instrumented) accessors, so each would be a call.
// A cell at a time as one word, every word or-ed together: the loops
// vectorise, where a test per cell made this a tenth of every run.
__attribute__((no_sanitize("address", "undefined", "coverage"))) inline bool CellsInRange(
    const Cell* cells, std::size_t count, const TextShadowCell* shadow, std::size_t shadowCount) {
  static_assert(sizeof(Cell) == 4 && offsetof(Cell, fg) == 1 && offsetof(Cell, bg) == 2);
  static_assert(sizeof(TextShadowCell) == 2 && offsetof(TextShadowCell, fg) == 1);
  std::uint32_t any = 0;
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t word;
    std::memcpy(&word, cells + i, 4);
    any |= word;
  }
  std::uint16_t anyShadow = 0;
  for (std::size_t i = 0; i < shadowCount; ++i) {
    std::uint16_t half;
    std::memcpy(&half, shadow + i, 2);
    anyShadow = static_cast<std::uint16_t>(anyShadow | half);
  }
  // Little-endian: fg is bits 8 to 15, bg bits 16 to 23; fg < 16, bg < 8.
  return (any & 0x00F8F000u) == 0 && (anyShadow & 0xF000u) == 0;
}

// `pixels`: also the whole picture (a text-screen wait may skip it: nothing
// draws there, and the end of every run checks it).
__attribute__((no_sanitize("coverage"))) inline void CheckScreen(const Screen& s,
                                                                  bool pixels = true) {
  const ConsoleState& c = s.console;
  Check(c.mode == ScreenMode::Text || c.mode == ScreenMode::Graphics, "screen mode");
  Check(c.row >= 1 && c.row <= VisibleRows(c), "cursor row");
  Check(c.column >= 1 && c.column <= kColumns + 1, "cursor column");
  Check(c.foreground >= 0 && c.foreground <= 31, "foreground");
  Check(c.background >= 0 && c.background <= 15, "background");
  Check(c.cursor == CursorShape::Hidden || c.cursor == CursorShape::Underline ||
            c.cursor == CursorShape::HalfBlock,
        "cursor shape");
  Check(CellsInRange(c.cells.data(), c.cells.size(), s.canvas.text.data(), s.canvas.text.size()),
        "cell colours");
  Check(s.canvas.foreground >= 0 && s.canvas.foreground <= 15, "canvas foreground");
  Check(s.canvas.pixels.size() == static_cast<std::size_t>(kScreenWidth * kScreenHeight),
        "canvas size");
  if (pixels) Check(PixelsInRange(s.canvas.pixels.data(), s.canvas.pixels.size()), "pixel colour");
}

// The characters of a row of cells (text cells or the graphics grid's shadow).
// Whether the cells from `index` on hold `want` within their row.
template <typename CellT>
__attribute__((no_sanitize("address", "undefined", "coverage"))) inline bool ShowsAt(const CellT* cells,
                                                                        std::size_t index, const char* want,
                                                                        std::size_t length) {
  if (index % kColumns + length > static_cast<std::size_t>(kColumns)) return false;
  for (std::size_t k = 0; k < length; ++k)
    if (cells[index + k].ch != static_cast<std::uint8_t>(want[k])) return false;
  return true;
}

// The first character looked for with memchr over the cells' bytes: a
// cell's other bytes are colours below 16 and a blink flag (checked before
// this is asked), so a byte of 16 or more that matches is a character.
template <typename CellT>
__attribute__((no_sanitize("address", "undefined", "coverage"))) inline bool RowsShow(const CellT* cells, int rows,
                                                                         const char* want,
                                                                         std::size_t length) {
  const std::size_t count = static_cast<std::size_t>(rows) * kColumns;
  if (length == 0) return true;
  if (static_cast<std::uint8_t>(want[0]) < 16) {
    for (std::size_t i = 0; i < count; ++i)
      if (ShowsAt(cells, i, want, length)) return true;
    return false;
  }
  const auto* first = reinterpret_cast<const unsigned char*>(cells);
  const unsigned char* end = first + count * sizeof(CellT);
  for (const unsigned char* at = first;
       (at = static_cast<const unsigned char*>(std::memchr(at, want[0], static_cast<std::size_t>(end - at)))) != nullptr;
       ++at) {
    const auto offset = static_cast<std::size_t>(at - first);
    if (offset % sizeof(CellT) == 0 && ShowsAt(cells, offset / sizeof(CellT), want, length)) return true;
  }
  return false;
}

// Whether the screen shows `text` (plain ASCII) somewhere on one row: the
// text screen's cells, or the characters printed on the graphics screen.
// Kept out of the coverage counters, like every check here: they would
// steer the fuzzer by the checks' own branches and slow every run.
__attribute__((no_sanitize("coverage"))) inline bool ShowsText(const Screen& s, std::string_view text) {
  if (s.console.mode == ScreenMode::Graphics) return RowsShow(s.canvas.text.data(), kGraphicsRows, text.data(), text.size());
  return RowsShow(s.console.cells.data(), kTextRows, text.data(), text.size());
}

__attribute__((no_sanitize("coverage"))) inline bool TextScreenBlank(const Screen& s) {
  if (s.console.mode != ScreenMode::Text) return false;
  for (const Cell& cell : s.console.cells)
    if (cell.ch != ' ') return false;
  return true;
}

inline constexpr std::string_view kHitAnyKey = "Hit any key to return to system";

// The shipped value files, read once, held in memory under their DOS paths.
inline const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& ShippedValueFiles() {
  static const auto files = [] {
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> read;
    for (const char* name : {"POTARRAY.DAT", "1RESARY.DAT", "5RESARY.DAT", "10RESARY.DAT"}) {
      std::ifstream in(std::filesystem::path(TRILLOBEN_FUZZ_DRIVE_C) / "quorvelt" / name, std::ios::binary);
      std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      Check(!bytes.empty(), "a shipped value file could not be read");
      read.emplace_back(std::string("C:\\quorvelt\\") + name, std::move(bytes));
    }
    return read;
  }();
  return files;
}

// Turns bytes into keys: every key of the line editor's key table can come out.
inline Key KeyFromByte(std::uint8_t selector, std::uint8_t code) {
  constexpr int kNamedCount = static_cast<int>(KeyName::CtrlBreak);
  if (selector < 160) return Key::Char(code);
  return Key::Named(static_cast<KeyName>(1 + code % kNamedCount));
}

// The fuzzer's bytes as keys, two bytes a key, at most `maxKeys`.
inline std::vector<Key> KeysFromBytes(const std::uint8_t* data, std::size_t size, std::size_t maxKeys) {
  std::vector<Key> keys;
  keys.reserve(std::min(size / 2, maxKeys));
  for (std::size_t i = 0; i + 2 <= size && keys.size() < maxKeys; i += 2)
    keys.push_back(KeyFromByte(data[i], data[i + 1]));
  return keys;
}

// Checks the screen at every key wait of a scripted host and remembers
// whether the last wait showed the prompt of the program's last wait: after
// it the screen may already be back in text mode, cleared. The pixels are
// checked at the first wait of each visit to the graphics screen, after its
// drawing: later waits only add text in the foreground colour, which every
// wait checks, and the end of every run checks them all again.
struct WaitChecks {
  bool promptAtLastWait = false;
  bool onGraphics = false;
  void Watch(ScriptedHost& host) {
    host.onWait = [this](const Screen& screen) {
      const bool graphics = screen.console.mode == ScreenMode::Graphics;
      CheckScreen(screen, graphics && !onGraphics);
      onGraphics = graphics;
      promptAtLastWait = ShowsText(screen, kHitAnyKey);
    };
  }
};

}  // namespace trilloben::fuzz
