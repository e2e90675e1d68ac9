// What the fuzz targets share: a host fed from the fuzzer's bytes that checks,
// at every key wait, that the screen records are within their ranges.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <string>
#include <string_view>

#include "host/host.h"
#include "screen/screen.h"

namespace trilloben::fuzz {

struct OutOfKeys {};

inline void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

// Eight pixels at a time, and kept out of the coverage counters and the
// address checks, which would make it the slowest part of every run.
__attribute__((no_sanitize("address", "coverage"))) inline bool PixelsInRange(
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

// `pixels`: also the whole picture (a text-screen wait may skip it: nothing
// draws there, and the end of every run checks it).
inline void CheckScreen(const Screen& s, bool pixels = true) {
  const ConsoleState& c = s.console;
  Check(c.mode == ScreenMode::Text || c.mode == ScreenMode::Graphics, "screen mode");
  Check(c.row >= 1 && c.row <= VisibleRows(c), "cursor row");
  Check(c.column >= 1 && c.column <= kColumns + 1, "cursor column");
  Check(c.foreground >= 0 && c.foreground <= 31, "foreground");
  Check(c.background >= 0 && c.background <= 15, "background");
  Check(c.cursor == CursorShape::Hidden || c.cursor == CursorShape::Underline ||
            c.cursor == CursorShape::HalfBlock,
        "cursor shape");
  for (const Cell& cell : c.cells) Check(cell.fg < 16 && cell.bg < 8, "cell colours");
  for (const auto& cell : s.canvas.text) Check(cell.fg < 16, "shadow colour");
  Check(s.canvas.foreground >= 0 && s.canvas.foreground <= 15, "canvas foreground");
  Check(s.canvas.pixels.size() == static_cast<std::size_t>(kScreenWidth * kScreenHeight),
        "canvas size");
  if (pixels) Check(PixelsInRange(s.canvas.pixels.data(), s.canvas.pixels.size()), "pixel colour");
}

// Whether the screen shows `text` (plain ASCII) somewhere on one row: the
// text screen's cells, or the characters printed on the graphics screen.
__attribute__((no_sanitize("coverage"))) inline bool ShowsText(const Screen& s,
                                                               std::string_view text) {
  const bool graphics = s.console.mode == ScreenMode::Graphics;
  const auto at = [&](int row, int column) {
    return graphics ? ShadowCell(s.canvas, row, column).ch : TextCell(s.console, row, column).ch;
  };
  const int length = static_cast<int>(text.size());
  for (int row = 1; row <= VisibleRows(s.console); ++row) {
    for (int column = 1; column + length - 1 <= kColumns; ++column) {
      int k = 0;
      while (k < length && at(row, column + k) == static_cast<std::uint8_t>(text[k])) ++k;
      if (k == length) return true;
    }
  }
  return false;
}

inline bool TextScreenBlank(const Screen& s) {
  if (s.console.mode != ScreenMode::Text) return false;
  for (const Cell& cell : s.console.cells)
    if (cell.ch != ' ') return false;
  return true;
}

inline constexpr std::string_view kHitAnyKey = "Hit any key to return to system";

// Turns bytes into keys: every key of the line editor's key table can come out.
inline Key KeyFromByte(std::uint8_t selector, std::uint8_t code) {
  constexpr int kNamedCount = static_cast<int>(KeyName::CtrlBreak);
  if (selector < 160) return Key::Char(code);
  return Key::Named(static_cast<KeyName>(1 + code % kNamedCount));
}

class BytesHost : public Host {
 public:
  BytesHost(const std::uint8_t* data, std::size_t size, std::size_t maxKeys)
      : data_(data), size_(size), maxKeys_(maxKeys) {}
  Key WaitKey(const Screen& screen) override {
    CheckScreen(screen, screen.console.mode == ScreenMode::Graphics);
    promptAtLastWait = ShowsText(screen, kHitAnyKey);
    if (pos_ + 2 > size_ || keys_ >= maxKeys_) throw OutOfKeys{};
    ++keys_;
    const Key key = KeyFromByte(data_[pos_], data_[pos_ + 1]);
    pos_ += 2;
    return key;
  }
  void Bell() override {}
  void DiscardTypedKeys() override {}

  // Whether the last key wait showed the prompt of the program's last wait:
  // after it the screen may already be back in text mode, cleared.
  bool promptAtLastWait = false;

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t maxKeys_;
  std::size_t pos_ = 0;
  std::size_t keys_ = 0;
};

// Passes key waits on to another host, checking the screen at each and
// remembering what the last one showed.
class WatchingHost : public Host {
 public:
  explicit WatchingHost(Host& inner) : inner_(inner) {}
  Key WaitKey(const Screen& screen) override {
    CheckScreen(screen);
    promptAtLastWait = ShowsText(screen, kHitAnyKey);
    lastWait = screen;
    return inner_.WaitKey(screen);
  }
  void Bell() override { inner_.Bell(); }
  void DiscardTypedKeys() override { inner_.DiscardTypedKeys(); }

  bool promptAtLastWait = false;
  Screen lastWait;  // a copy of the screen at the last key wait

 private:
  Host& inner_;
};

}  // namespace trilloben::fuzz
