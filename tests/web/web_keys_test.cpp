// Every key of the line editor's key table, as a browser reports it,
// reaches the core as the right Key.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "frontends/web/web_keys.h"
#include "screen/cp437.h"

namespace trilloben {
namespace {

struct Mods {
  bool ctrl = false, alt = false, shift = false, meta = false;
};
constexpr Mods kNone{}, kCtrl{true}, kShift{false, false, true}, kAltGr{true, true};

std::optional<Key> Named(std::string_view name, Mods m = kNone) {
  return TranslateBrowserKey({name, 0, "", m.ctrl, m.alt, m.shift, m.meta});
}
std::optional<Key> Typed(char32_t ch, std::string_view code = "", Mods m = kNone) {
  return TranslateBrowserKey({"", ch, code, m.ctrl, m.alt, m.shift, m.meta});
}

TEST(WebKeys, EveryCharacterFrom32To255ArrivesAsItsCodePage437Code) {
  for (int code = 32; code <= 255; ++code) {
    const auto c = static_cast<std::uint8_t>(code);
    EXPECT_EQ(Typed(Cp437ToUnicode(c)), Key::Char(c)) << "code " << code;
    EXPECT_EQ(Typed(Cp437ToUnicode(c), "", kAltGr), Key::Char(c)) << "AltGr, code " << code;
  }
}

TEST(WebKeys, CharactersCodePage437LacksAndControlGlyphsTypeNothing) {
  EXPECT_EQ(Typed(U'\u20AC'), std::nullopt);  // euro sign
  EXPECT_EQ(Typed(U'\u263A'), std::nullopt);  // the glyph of code 1 is no key a browser sends
  EXPECT_EQ(Typed(U'\t'), std::nullopt);
}

// The letters whose Ctrl form the browser keeps (reload, find, print, ...).
constexpr std::string_view kBrowsers = "DFHJLNOPRSTVW";

TEST(WebKeys, CtrlWithEveryOtherLetterIsThatControlKeyOnAnyLayout) {
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (kBrowsers.find(letter) != std::string_view::npos) continue;
    const std::string code = std::string("Key") + letter;
    const char32_t lower = static_cast<char32_t>(letter - 'A' + 'a');
    EXPECT_EQ(Typed(lower, code, kCtrl), Key::Ctrl(letter)) << letter;
  }
  // A Cyrillic layout: the key of C types es, Ctrl+it is still Ctrl+C.
  EXPECT_EQ(Typed(U'\u0441', "KeyC", kCtrl), Key::Ctrl('C'));
  // Dvorak: the key where QWERTY has J types c; the character decides.
  EXPECT_EQ(Typed(U'c', "KeyJ", kCtrl), Key::Ctrl('C'));
}

TEST(WebKeys, TheBrowsersShortcutsReachTheBrowser) {
  const Mods alt{false, true}, ctrlShift{true, false, true};
  for (const char letter : kBrowsers) {
    const std::string code = std::string("Key") + letter;
    EXPECT_EQ(Typed(static_cast<char32_t>(letter - 'A' + 'a'), code, kCtrl), std::nullopt) << letter;
    // Dvorak's r is on the key where QWERTY has O: still reload.
    EXPECT_EQ(Typed(static_cast<char32_t>(letter - 'A' + 'a'), "KeyQ", kCtrl), std::nullopt) << letter;
  }
  EXPECT_EQ(Typed(U'\u0440', "KeyR", kCtrl), std::nullopt);  // Cyrillic er on the R key
  EXPECT_EQ(Typed('C', "KeyC", ctrlShift), std::nullopt);     // Ctrl+Shift+C, the inspector
  for (const char32_t zoom : {U'-', U'_', U'=', U'+', U'0'}) EXPECT_EQ(Typed(zoom, "", kCtrl), std::nullopt);
  for (int n = 1; n <= 12; ++n) EXPECT_EQ(Named("F" + std::to_string(n)), std::nullopt) << n;
  EXPECT_EQ(Named("ArrowLeft", alt), std::nullopt);  // back
  EXPECT_EQ(Typed('d', "KeyD", alt), std::nullopt);  // the address bar
  EXPECT_EQ(Typed('1', "Digit1", alt), std::nullopt);
  // A Mac's Option+5 types [ and Option+m types µ: the program's.
  EXPECT_EQ(Typed('[', "Digit5", alt), Key::Char('['));
  EXPECT_EQ(Typed(U'\u00B5', "KeyM", alt), Key::Char(*UnicodeToCp437(U'\u00B5')));
}

TEST(WebKeys, CtrlWithPunctuationTypesTheControlCodesAbove26) {
  const struct {
    char32_t ch;
    std::optional<Key> key;
  } cases[] = {
      {'[', Key::Named(KeyName::Esc)},
      {'\\', Key::Named(KeyName::CtrlBackslash)},
      {']', Key::Named(KeyName::CtrlRightBracket)},
      {'6', Key::Named(KeyName::CtrlCaret)},
      {'^', Key::Named(KeyName::CtrlCaret)},
      {'1', std::nullopt},
      {'.', std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(Typed(c.ch, "", kCtrl), c.key) << static_cast<int>(c.ch);
}

TEST(WebKeys, NamedKeysAndTheirCtrlForms) {
  const struct {
    std::string_view name;
    Mods mods;
    std::optional<Key> key;
  } cases[] = {
      {"Enter", kNone, Key::Named(KeyName::Enter)},
      {"Enter", kCtrl, Key::Named(KeyName::CtrlJ)},
      {"Escape", kNone, Key::Named(KeyName::Esc)},
      {"Backspace", kNone, Key::Named(KeyName::Backspace)},
      {"Backspace", kCtrl, Key::Char(127)},
      {"Tab", kNone, Key::Named(KeyName::Tab)},
      {"Tab", kShift, std::nullopt},
      {"Tab", kCtrl, std::nullopt},
      {"Insert", kNone, Key::Named(KeyName::Insert)},
      {"Delete", kNone, Key::Named(KeyName::Delete)},
      {"ArrowLeft", kNone, Key::Named(KeyName::Left)},
      {"ArrowLeft", kCtrl, Key::Named(KeyName::CtrlLeft)},
      {"ArrowRight", kNone, Key::Named(KeyName::Right)},
      {"ArrowRight", kCtrl, Key::Named(KeyName::CtrlRight)},
      {"ArrowUp", kCtrl, Key::Named(KeyName::Up)},
      {"ArrowDown", kNone, Key::Named(KeyName::Down)},
      {"Home", kNone, Key::Named(KeyName::Home)},
      {"Home", kCtrl, Key::Named(KeyName::CtrlHome)},
      {"End", kNone, Key::Named(KeyName::End)},
      {"End", kCtrl, Key::Named(KeyName::CtrlEnd)},
      {"PageUp", kCtrl, Key::Named(KeyName::CtrlPgUp)},
      {"PageDown", kNone, Key::Named(KeyName::PgDn)},
      {"Pause", kCtrl, Key::Named(KeyName::CtrlBreak)},
      {"Cancel", kCtrl, Key::Named(KeyName::CtrlBreak)},
      {"Pause", kNone, std::nullopt},
      {"Shift", kShift, std::nullopt},
      {"Control", kCtrl, std::nullopt},
      {"Dead", kNone, std::nullopt},
      {"Unidentified", kNone, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(Named(c.name, c.mods), c.key) << c.name;
}

TEST(WebKeys, TheSystemKeyLeavesEveryPressToTheBrowser) {
  const Mods meta{false, false, false, true};
  EXPECT_EQ(Typed('c', "KeyC", meta), std::nullopt);
  EXPECT_EQ(Named("Enter", meta), std::nullopt);
}

}  // namespace
}  // namespace trilloben
