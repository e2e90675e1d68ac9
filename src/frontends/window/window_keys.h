// Turns the window system's key events into the keys of a PC keyboard. Pure:
// no window, no clock, so every key of the line editor is testable.
#pragma once

#include <SDL_keycode.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "host/key.h"

namespace trilloben {

// One event as SDL reports it: a key press (sym and mod; text empty) or a
// text input (text holds the UTF-8 that the press typed). A printable key
// sends both; only the text one types its character, so layouts, dead keys
// and compose sequences come out as the user meant them.
struct WindowKeyEvent {
  SDL_Keycode sym = SDLK_UNKNOWN;
  std::uint16_t mod = KMOD_NONE;
  std::string_view text;
};

// The keys the event stands for: none for a lone modifier, a printable key's
// press (its text follows), or a character that code page 437 lacks.
std::vector<Key> TranslateKeyEvent(const WindowKeyEvent& event);

// Alt+Enter switches between a window and the full screen; the program
// never sees it.
bool IsFullScreenToggle(SDL_Keycode sym, std::uint16_t mod);

}  // namespace trilloben
