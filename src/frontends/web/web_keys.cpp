#include "frontends/web/web_keys.h"

#include "screen/cp437.h"

namespace trilloben {
namespace {

struct NamedKey {
  std::string_view name;
  KeyName plain;
  KeyName withCtrl;
};

// Ctrl+Up, Ctrl+Down, Ctrl+Insert and Ctrl+Delete have no keys of their own
// here; on a PC they reach the editor as the plain keys do.
constexpr NamedKey kNamedKeys[] = {
    {"ArrowLeft", KeyName::Left, KeyName::CtrlLeft},
    {"ArrowRight", KeyName::Right, KeyName::CtrlRight},
    {"ArrowUp", KeyName::Up, KeyName::Up},
    {"ArrowDown", KeyName::Down, KeyName::Down},
    {"Home", KeyName::Home, KeyName::CtrlHome},
    {"End", KeyName::End, KeyName::CtrlEnd},
    {"PageUp", KeyName::PgUp, KeyName::CtrlPgUp},
    {"PageDown", KeyName::PgDn, KeyName::CtrlPgDn},
    {"Insert", KeyName::Insert, KeyName::Insert},
    {"Delete", KeyName::Delete, KeyName::Delete},
    {"Escape", KeyName::Esc, KeyName::Esc},
    {"Enter", KeyName::Enter, KeyName::CtrlJ},
};

// The line editor passes the function keys over, so they stay the browser's
// (F5 reloads, F11 fills the screen, F12 opens its tools).
bool IsFunctionKey(std::string_view name) {
  return name.size() >= 2 && name.size() <= 3 && name[0] == 'F' && name[1] >= '1' && name[1] <= '9';
}

// The letter of a Ctrl+letter press: the character for a Latin layout (so
// Dvorak's c is C), the physical key for any other.
std::optional<char> CtrlLetter(const BrowserKeyEvent& e) {
  const char32_t c = e.character;
  if (c >= 'a' && c <= 'z') return static_cast<char>('A' + (c - 'a'));
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c);
  if (e.code.size() == 4 && e.code.starts_with("Key") && e.code[3] >= 'A' && e.code[3] <= 'Z') return e.code[3];
  return std::nullopt;
}

// Ctrl with these letters is a browser shortcut people reach for (reload,
// address bar, find, print, paste, ...); each does nothing the program
// cannot do with a key of its own, so the browser keeps them, and Ctrl+Shift
// with a letter, and the zoom keys.
constexpr std::string_view kBrowserCtrlLetters = "DFHJLNOPRSTVW";
constexpr std::u32string_view kZoomKeys = U"-_=+0";

bool IsAsciiLetterOrDigit(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

bool IsBrowserShortcut(const BrowserKeyEvent& e) {
  // Alt+Left is back, Alt+D the address bar; a Mac's Option types other
  // characters, which the program takes. Ctrl+Alt is AltGr.
  if (e.alt && !e.ctrl) return e.character == 0 || IsAsciiLetterOrDigit(e.character);
  if (!e.ctrl || e.alt || e.character == 0) return false;
  if (kZoomKeys.find(e.character) != std::u32string_view::npos) return true;
  const auto letter = CtrlLetter(e);
  return letter && (e.shift || kBrowserCtrlLetters.find(*letter) != std::string_view::npos);
}

std::optional<Key> KeyForName(const BrowserKeyEvent& e) {
  if (IsFunctionKey(e.name)) return std::nullopt;
  if (e.name == "Backspace") return e.ctrl ? Key::Char(127) : Key::Named(KeyName::Backspace);
  if (e.name == "Tab") {
    if (e.ctrl || e.shift) return std::nullopt;
    return Key::Named(KeyName::Tab);
  }
  // Ctrl+Pause arrives as "Cancel" on some systems.
  if (e.name == "Pause" || e.name == "Cancel") {
    if (e.ctrl) return Key::Named(KeyName::CtrlBreak);
    return std::nullopt;
  }
  for (const auto& k : kNamedKeys) {
    if (e.name == k.name) return Key::Named(e.ctrl ? k.withCtrl : k.plain);
  }
  return std::nullopt;
}

// Ctrl with a key that types a control code on a PC keyboard; Ctrl+C is
// Ctrl+C on a Cyrillic layout too.
std::optional<Key> ControlCodeFor(const BrowserKeyEvent& e) {
  if (const auto letter = CtrlLetter(e)) return Key::Ctrl(*letter);
  switch (e.character) {
    case '[': return KeyForControlCode(27);
    case '\\': return KeyForControlCode(28);
    case ']': return KeyForControlCode(29);
    case '6': case '^': return KeyForControlCode(30);
    default: return std::nullopt;
  }
}

std::optional<Key> KeyForCharacter(const BrowserKeyEvent& e) {
  // Ctrl+Alt is AltGr on some systems: it types the character shown.
  if (e.ctrl && !e.alt) return ControlCodeFor(e);
  const auto code = UnicodeToCp437(e.character);
  if (!code || *code < 32) return std::nullopt;
  return Key::Char(*code);
}

}  // namespace

std::optional<Key> TranslateBrowserKey(const BrowserKeyEvent& event) {
  if (event.meta || IsBrowserShortcut(event)) return std::nullopt;  // the system's and the browser's own
  return event.character != 0 ? KeyForCharacter(event) : KeyForName(event);
}

}  // namespace trilloben
