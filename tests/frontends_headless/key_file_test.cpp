/*
 * Checks ParseKeyFile, which turns key-file text into a list of Key values or throws KeyFileError.
 * Tables pair an input with either the keys it must give or the position its error must name, and
 * each test loops over one table. The first test covers the names in braces, the next covers plain
 * characters, escapes and code page 437 codes, and the last two cover the error text. PrintTo
 * makes a failed key comparison readable.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontends/headless/headless.h"

namespace trilloben {

// Readable failures: "Ctrl+Left", "Char 234".
void PrintTo(const Key& key, std::ostream* os) {
  // Widened to int because an 8-bit code would stream as a raw character. PrintTo sits outside the
  // unnamed namespace so that googletest finds it through the namespace of Key.
  if (key.name == KeyName::Char) *os << "Char " << int{key.code};
  else *os << KeyNameText(key.name);
}

namespace {

// Pairs a spelling, written without its braces, with the key it must parse to.
struct NamedCase {
  const char* text;
  KeyName name;
};

// Every name the key-file format lists.
const NamedCase kNamedKeys[] = {
    {"Enter", KeyName::Enter},         {"Esc", KeyName::Esc},
    {"Backspace", KeyName::Backspace}, {"Tab", KeyName::Tab},
    {"Delete", KeyName::Delete},       {"Insert", KeyName::Insert},
    {"Left", KeyName::Left},           {"Right", KeyName::Right},
    {"Up", KeyName::Up},               {"Down", KeyName::Down},
    {"Home", KeyName::Home},           {"End", KeyName::End},
    {"PgUp", KeyName::PgUp},           {"PgDn", KeyName::PgDn},
    {"Ctrl+Left", KeyName::CtrlLeft},  {"Ctrl+Right", KeyName::CtrlRight},
    {"Ctrl+Home", KeyName::CtrlHome},  {"Ctrl+End", KeyName::CtrlEnd},
    {"Ctrl+PgUp", KeyName::CtrlPgUp},  {"Ctrl+PgDn", KeyName::CtrlPgDn},
    {"F1", KeyName::F1},   {"F2", KeyName::F2},   {"F3", KeyName::F3},   {"F4", KeyName::F4},
    {"F5", KeyName::F5},   {"F6", KeyName::F6},   {"F7", KeyName::F7},   {"F8", KeyName::F8},
    {"F9", KeyName::F9},   {"F10", KeyName::F10}, {"F11", KeyName::F11}, {"F12", KeyName::F12},
    {"Ctrl+A", KeyName::CtrlA}, {"Ctrl+B", KeyName::CtrlB}, {"Ctrl+C", KeyName::CtrlC},
    {"Ctrl+D", KeyName::CtrlD}, {"Ctrl+E", KeyName::CtrlE}, {"Ctrl+F", KeyName::CtrlF},
    {"Ctrl+G", KeyName::CtrlG}, {"Ctrl+H", KeyName::CtrlH}, {"Ctrl+I", KeyName::CtrlI},
    {"Ctrl+J", KeyName::CtrlJ}, {"Ctrl+K", KeyName::CtrlK}, {"Ctrl+L", KeyName::CtrlL},
    {"Ctrl+M", KeyName::CtrlM}, {"Ctrl+N", KeyName::CtrlN}, {"Ctrl+O", KeyName::CtrlO},
    {"Ctrl+P", KeyName::CtrlP}, {"Ctrl+Q", KeyName::CtrlQ}, {"Ctrl+R", KeyName::CtrlR},
    {"Ctrl+S", KeyName::CtrlS}, {"Ctrl+T", KeyName::CtrlT}, {"Ctrl+U", KeyName::CtrlU},
    {"Ctrl+V", KeyName::CtrlV}, {"Ctrl+W", KeyName::CtrlW}, {"Ctrl+X", KeyName::CtrlX},
    {"Ctrl+Y", KeyName::CtrlY}, {"Ctrl+Z", KeyName::CtrlZ},
    {"Ctrl+\\", KeyName::CtrlBackslash}, {"Ctrl+]", KeyName::CtrlRightBracket},
    {"Ctrl+Break", KeyName::CtrlBreak},
};

// Works on its own copy. The cast to unsigned char matters because std::tolower is undefined for a
// negative char.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
// Same scheme as Lower: "Ctrl+PgUp" becomes "CTRL+PGUP".
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Each name is tried as listed, in lower case and in upper case. Comparing with a one-element list
// also proves that the braces leave no extra keys behind.
TEST(KeyFile, EveryNamedKeyInAnyCase) {
  for (const auto& [text, name] : kNamedKeys) {
    for (const std::string& spelled : {std::string(text), Lower(text), Upper(text)}) {
      EXPECT_EQ(ParseKeyFile("{" + spelled + "}"), std::vector<Key>{Key::Named(name)}) << spelled;
    }
  }
}

// Takes an int so the tables can hold 'a' and 234 alike. The cast keeps the low eight bits, so
// codes must stay within 0 to 255.
constexpr Key C(int code) { return Key::Char(static_cast<std::uint8_t>(code)); }
constexpr Key N(KeyName name) { return Key::Named(name); }

struct ParseCase {
  std::string text;
  std::vector<Key> keys;
};

// Line ends are the subtle part: "\n" is one Enter, "\r\n" is also one, and a lone "\r" gives
// nothing. A doubled "{" gives one literal brace and opens no name, so "{{Enter}" yields seven
// plain characters.
TEST(KeyFile, CharactersAndEscapes) {
  const ParseCase cases[] = {
      {"", {}},
      {"a Z~", {C('a'), C(' '), C('Z'), C('~')}},
      {"1\n", {C('1'), N(KeyName::Enter)}},
      {"1\r\n2\r\n", {C('1'), N(KeyName::Enter), C('2'), N(KeyName::Enter)}},
      {"\r", {}},
      {"{{", {C('{')}},
      {"{{Enter}", {C('{'), C('E'), C('n'), C('t'), C('e'), C('r'), C('}')}},
      {"}", {C('}')}},
      {"{Char:32}{char:65}{CHAR:255}", {C(32), C(65), C(255)}},
      {"{Char:123}", {C('{')}},
      {"3{Enter}{F1}x", {C('3'), N(KeyName::Enter), N(KeyName::F1), C('x')}},
      // Characters typed as their code page 437 codes.
      {"\u03A9", {C(234)}},   // Ω
      {"\u00E9", {C(130)}},   // é
      {"\u2588", {C(219)}},   // █
      {"\u00A0", {C(255)}},
      {"\u2302", {C(127)}},   // ⌂
      {"\u03C0r\u00B2", {C(227), C('r'), C(253)}},
      // Codes below 32 are the keys that type them.
      {"\u263A", {N(KeyName::CtrlA)}},     // code 1
      {"\u25D8", {N(KeyName::CtrlH)}},     // code 8
      {"\u266A", {N(KeyName::CtrlM)}},     // code 13
      {"\u2190", {N(KeyName::Esc)}},       // code 27
      {"\u221F", {N(KeyName::CtrlBackslash)}},     // code 28
      {"\u2194", {N(KeyName::CtrlRightBracket)}},  // code 29
      {"\x08\t\x1b", {N(KeyName::CtrlH), N(KeyName::CtrlI), N(KeyName::Esc)}},
      {"\x03", {N(KeyName::CtrlC)}},
  };
  for (const auto& [text, keys] : cases) EXPECT_EQ(ParseKeyFile(text), keys) << text;
}

struct ErrorCase {
  std::string text;
  std::string where;  // "line L, column C"
};

TEST(KeyFile, ErrorsNameTheLineAndColumn) {
  // The case with a NUL passes its length, as a plain literal would end at the NUL and lose the
  // "b".
  const ErrorCase cases[] = {
      {"{Foo}", "line 1, column 1"},
      {"ab\ncd{Nope}", "line 2, column 3"},
      {"{Enter", "line 1, column 1"},
      {"x{", "line 1, column 2"},
      {"{Esc\n}", "line 1, column 1"},
      {"{}", "line 1, column 1"},
      {"{Ctrl+}", "line 1, column 1"},
      {"{F13}", "line 1, column 1"},
      {"{Char:31}", "line 1, column 1"},
      {"{Char:256}", "line 1, column 1"},
      {"{Char:}", "line 1, column 1"},
      {"{Char:4x}", "line 1, column 1"},
      {"{Char:-40}", "line 1, column 1"},
      {"\n\n  \u20AC", "line 3, column 3"},  // € has no code page 437 code
      {std::string("a\0b", 3), "line 1, column 2"},
      {"\xff", "line 1, column 1"},
      {"ok\xc3", "line 1, column 3"},           // cut short
      {"\xc0\x80", "line 1, column 1"},         // overlong
      {"\xe0\x80\xaf", "line 1, column 1"},     // overlong
      {"\xed\xa0\x80", "line 1, column 1"},     // a surrogate
      {"\xf4\x90\x80\x80", "line 1, column 1"}, // past U+10FFFF
      {"\u00E9\x80", "line 1, column 2"},       // a stray continuation byte
  };
  for (const auto& [text, where] : cases) {
    try {
      ParseKeyFile(text);
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << "no error for " << text;
    } catch (const KeyFileError& e) {
      const std::string message = e.what();
      // rfind with position 0 can match only at the start, which makes this a prefix test. The
      // added ": " keeps "column 1" from also accepting "column 12".
      EXPECT_EQ(message.rfind(where + ": ", 0), 0u) << message;
      // Matters for "{Esc\n}", where the bad name itself holds a line break.
      EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
  }
}

// The name carries an escape byte that, echoed raw, would start a terminal's clear-screen
// sequence. It must come out as "?" while the printable rest stays as typed.
TEST(KeyFile, MessagesShowNamesSafely) {
  try {
    ParseKeyFile("{Bad\x1b[2JName}");
    ADD_FAILURE();
  } catch (const KeyFileError& e) {
    EXPECT_STREQ(e.what(), "line 1, column 1: unknown key name {Bad?[2JName}");
  }
}

}  // namespace
}  // namespace trilloben
