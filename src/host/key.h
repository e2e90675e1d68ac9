// A key press as the line editor sees it: a typed character (code page 437
// code 0-255) or one of the named keys of a PC keyboard. Front ends turn
// their own input into these; nothing below them knows where a key came from.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace trilloben {

enum class KeyName : std::uint8_t {
  Char,  // a typed character; see Key::code
  Enter, Esc, Backspace, Tab, Delete, Insert,
  Left, Right, Up, Down, Home, End, PgUp, PgDn,
  CtrlLeft, CtrlRight, CtrlHome, CtrlEnd, CtrlPgUp, CtrlPgDn,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  CtrlA, CtrlB, CtrlC, CtrlD, CtrlE, CtrlF, CtrlG, CtrlH, CtrlI, CtrlJ, CtrlK, CtrlL, CtrlM,
  CtrlN, CtrlO, CtrlP, CtrlQ, CtrlR, CtrlS, CtrlT, CtrlU, CtrlV, CtrlW, CtrlX, CtrlY, CtrlZ,
  CtrlBackslash, CtrlRightBracket, CtrlCaret, CtrlUnderscore,
  CtrlBreak,
};

struct Key {
  KeyName name = KeyName::Char;
  std::uint8_t code = 0;  // meaningful only for KeyName::Char

  static constexpr Key Char(std::uint8_t c) { return Key{KeyName::Char, c}; }
  static constexpr Key Named(KeyName n) { return Key{n, 0}; }
  static constexpr Key Ctrl(char letter) {  // 'A' .. 'Z'
    return Key{static_cast<KeyName>(static_cast<int>(KeyName::CtrlA) + (letter - 'A')), 0};
  }
  friend constexpr bool operator==(const Key&, const Key&) = default;
};

// The key-file names of the named keys ("Enter", "Ctrl+Left", "F1", ...),
// matched without regard to case. Char has no name.
std::optional<KeyName> KeyNameFromText(std::string_view text);
std::string_view KeyNameText(KeyName name);

// The key a PC keyboard sends for a control code below 32 (1-26 Ctrl+A to
// Ctrl+Z, 27 Esc, 28 Ctrl+\, 29 Ctrl+], 30 Ctrl+^, 31 Ctrl+_); 0 has none.
std::optional<Key> KeyForControlCode(std::uint8_t code);

}  // namespace trilloben
