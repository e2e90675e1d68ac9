#include "screen/line_editor.h"

#include "screen/console.h"

namespace trilloben {

// TODO(line editor): the whole key table.
std::string ReadLine(Screen& s, std::string_view prompt) {
  for (char ch : prompt) WriteChar(s, static_cast<std::uint8_t>(ch));
  std::string line;
  for (;;) {
    s.console.cursor = CursorShape::Underline;
    const Key key = s.host->WaitKey(s);
    s.console.cursor = CursorShape::Hidden;
    if (key.name == KeyName::Enter || key.name == KeyName::CtrlM) break;
    if (key.name == KeyName::Char) {
      line += static_cast<char>(key.code);
      WriteChar(s, key.code);
    }
  }
  LineEnd(s);
  return line;
}

}  // namespace trilloben
