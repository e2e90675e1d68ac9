// Text from outside (a file name, a line of a file, another program's log)
// made safe to print in a message: no byte of it can move the cursor, clear
// the screen or start an escape sequence on the user's terminal.
#pragma once

#include <cstddef>
#include <exception>
#include <new>
#include <string>
#include <string_view>

namespace trilloben {

// `text` on one line and valid UTF-8: control characters and bytes that are
// not UTF-8 become '?', and it is cut after about `maxBytes` bytes (never
// inside a character), "..." marking the cut.
std::string PrintableText(std::string_view text, std::size_t maxBytes = 40);

// The same for text of several lines: line feeds stay, carriage returns go,
// every other control character or stray byte becomes '?'. Not cut.
std::string PrintableLines(std::string_view text);

// What a failure says: memory running out in words, not the runtime's name
// for it; anything else made printable.
inline std::string FailureReason(const std::exception& e) {
  if (dynamic_cast<const std::bad_alloc*>(&e) != nullptr) return "out of memory";
  return PrintableText(e.what(), 400);
}

}  // namespace trilloben
