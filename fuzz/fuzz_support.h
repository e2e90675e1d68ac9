// What the fuzz targets share: a host fed from the fuzzer's bytes that checks,
// at every key wait, that the screen records are within their ranges.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>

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

inline void CheckScreen(const Screen& s) {
  const ConsoleState& c = s.console;
  Check(c.row >= 1 && c.row <= VisibleRows(c), "cursor row");
  Check(c.column >= 1 && c.column <= kColumns + 1, "cursor column");
  Check(c.foreground >= 0 && c.foreground <= 31, "foreground");
  Check(c.background >= 0 && c.background <= 15, "background");
  for (const Cell& cell : c.cells) Check(cell.fg < 16 && cell.bg < 8, "cell colours");
  for (const auto& cell : s.canvas.text) Check(cell.fg < 16, "shadow colour");
  Check(s.canvas.pixels.size() == static_cast<std::size_t>(kScreenWidth * kScreenHeight),
        "canvas size");
  for (std::uint8_t px : s.canvas.pixels) Check(px < 16, "pixel colour");
}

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
    CheckScreen(screen);
    if (pos_ + 2 > size_ || keys_ >= maxKeys_) throw OutOfKeys{};
    ++keys_;
    const Key key = KeyFromByte(data_[pos_], data_[pos_ + 1]);
    pos_ += 2;
    return key;
  }
  void Bell() override {}
  void DiscardTypedKeys() override {}

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t maxKeys_;
  std::size_t pos_ = 0;
  std::size_t keys_ = 0;
};

}  // namespace trilloben::fuzz
