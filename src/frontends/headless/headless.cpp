// Headless runs. A key file is decoded strictly (a script that means
// something other than what it says should fail before the program starts),
// the program plays it back on the in-memory screen, and the screen as it
// stands at the end is written out as a snapshot and a picture.
#include "frontends/headless/headless.h"

#include "host/no_case.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <system_error>

#include "files/input_file.h"
#include "host/error_line.h"
#include "host/exit_status.h"
#include "files/output_file.h"
#include "picture/png.h"
#include "screen/cp437.h"
#include "screen/program_end.h"
#include "screen/utf8.h"

namespace trilloben {

namespace {

// One decoded character of a key file and where it stands, for messages.
struct FileChar {
  char32_t ch;
  int line;
  int column;
};

[[noreturn]] void Fail(const FileChar& at, const std::string& what) {
  throw KeyFileError("line " + std::to_string(at.line) + ", column " + std::to_string(at.column) +
                     ": " + what);
}

std::vector<FileChar> DecodeKeyFile(std::string_view text) {
  // A byte-order mark that editors put first is no key.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<FileChar> chars;
  chars.reserve(text.size());
  int line = 1, column = 1;
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char c = DecodeUtf8(text.substr(i));
    if (c.status != Utf8Status::Ok) Fail(FileChar{0, line, column}, "not valid UTF-8");
    chars.push_back(FileChar{c.ch, line, column});
    i += c.length;
    if (c.ch == U'\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return chars;
}

std::string Utf8Text(const std::vector<FileChar>& chars, std::size_t first, std::size_t last) {
  std::string out;
  for (std::size_t i = first; i < last; ++i) AppendUtf8(out, chars[i].ch);
  return out;
}

// {Char:N}: N in decimal, 32 to 255.
Key CharCodeKey(const FileChar& at, std::string_view digits, std::string_view whole) {
  int value = 0;
  bool ok = !digits.empty();
  for (char d : digits) {
    if (d < '0' || d > '9') {
      ok = false;
      break;
    }
    value = value * 10 + (d - '0');
    if (value > 255) break;
  }
  if (!ok || value < 32 || value > 255)
    Fail(at, "{" + PrintableText(whole) + "} needs a character code from 32 to 255");
  return Key::Char(static_cast<std::uint8_t>(value));
}

Key NamedKey(const FileChar& at, const std::string& name) {
  if (name.size() >= 5 && EqualsNoCase(name.substr(0, 5), "char:"))
    return CharCodeKey(at, std::string_view(name).substr(5), name);
  const std::optional<KeyName> found = KeyNameFromText(name);
  if (!found) Fail(at, "unknown key name {" + PrintableText(name) + "}");
  return Key::Named(*found);
}

// A character typed as itself. A control character of the file stands for
// its own code, as code page 437 encodes it.
Key TypedKey(const FileChar& at) {
  std::optional<std::uint8_t> code;
  if ((at.ch >= 1 && at.ch < 0x20) || at.ch == 0x7F) code = static_cast<std::uint8_t>(at.ch);
  else code = UnicodeToCp437(at.ch);
  if (!code) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(at.ch));
    Fail(at, std::string("character ") + hex + " has no code page 437 code");
  }
  if (*code >= 32) return Key::Char(*code);
  return *KeyForControlCode(*code);  // 1-31 all have a key
}

}  // namespace

std::vector<Key> ParseKeyFile(std::string_view text) {
  const std::vector<FileChar> chars = DecodeKeyFile(text);
  std::vector<Key> keys;
  keys.reserve(chars.size());
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const FileChar& at = chars[i];
    if (at.ch == U'\r') continue;
    if (at.ch == U'\n') {
      keys.push_back(Key::Named(KeyName::Enter));
    } else if (at.ch != U'{') {
      keys.push_back(TypedKey(at));
    } else if (i + 1 < chars.size() && chars[i + 1].ch == U'{') {
      keys.push_back(Key::Char('{'));
      ++i;
    } else {
      std::size_t close = i + 1;
      while (close < chars.size() && chars[close].ch != U'}' && chars[close].ch != U'\n') ++close;
      if (close == chars.size() || chars[close].ch != U'}') Fail(at, "unclosed brace");
      keys.push_back(NamedKey(at, Utf8Text(chars, i + 1, close)));
      i = close;
    }
  }
  return keys;
}

namespace {

constexpr char kHex[] = "0123456789abcdef";

char HexDigit(int value) { return kHex[value & 15]; }

}  // namespace

std::string SnapshotText(const Screen& screen, RunOutcome outcome, int beeps) {
  const ConsoleState& c = screen.console;
  const bool graphics = c.mode == ScreenMode::Graphics;
  const int rows = VisibleRows(c);
  std::ostringstream out;
  out << "trilloben-snapshot 1\n"
      << "mode " << (graphics ? "graphics" : "text") << "\n"
      << "state " << (outcome.ended ? "ended" : "waiting") << "\n"
      << "exit " << outcome.status << "\n"
      << "cursor " << c.row << " " << c.column << "\n"
      << "colors " << c.foreground << " " << c.background << "\n"
      << "beeps " << beeps << "\n";
  std::string line;
  out << "chars\n";
  for (int r = 1; r <= rows; ++r) {
    line.clear();
    for (int col = 1; col <= kColumns; ++col)
      line += static_cast<char>(graphics ? ShadowCell(screen.canvas, r, col).ch : TextCell(c, r, col).ch);
    out << Cp437ToUtf8(line) << "\n";
  }
  out << "fg\n";
  for (int r = 1; r <= rows; ++r) {
    line.clear();
    for (int col = 1; col <= kColumns; ++col)
      line += HexDigit(graphics ? ShadowCell(screen.canvas, r, col).fg : TextCell(c, r, col).fg);
    out << line << "\n";
  }
  if (!graphics) {
    out << "bg\n";
    for (int r = 1; r <= rows; ++r) {
      line.clear();
      for (int col = 1; col <= kColumns; ++col) line += HexDigit(TextCell(c, r, col).bg & 7);
      out << line << "\n";
    }
  } else {
    out << "pixels\n";
    line.resize(kScreenWidth);
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x)
        line[static_cast<std::size_t>(x)] = HexDigit(Pixel(screen.canvas, x, y));
      out << line << "\n";
    }
  }
  return out.str();
}

namespace {


std::string ReadKeyFile(const std::filesystem::path& file) {
  try {
    return ReadInputFile(file, "key file " + file.string());
  } catch (const InputError& e) {
    throw KeyFileError(e.what());
  }
}

// Both outputs are tried; either failing makes the run's status 1.
bool WriteOutputs(const HeadlessOptions& options, const Screen& screen, RunOutcome outcome,
                  int beeps) {
  bool written = true;
  const auto report = [&written](const std::exception& e) {
    std::cerr << ErrorLine("", FailureReason(e));
    written = false;
  };
  try {
    if (options.snapshotFile)
      WriteOutputFile(*options.snapshotFile, SnapshotText(screen, outcome, beeps));
  } catch (const std::exception& e) {
    report(e);
  }
  try {
    if (options.pngFile) WritePng(RenderPicture(screen), *options.pngFile);
  } catch (const std::exception& e) {
    report(e);
  }
  return written;
}

}  // namespace

int RunHeadless(const HeadlessOptions& options, const Screen& screen,
                const std::function<void(Host&)>& program) {
  if (const std::optional<std::string> problem = HeadlessOutputProblem(options)) {
    std::cerr << ErrorLine("", *problem);
    return kExitUsage;
  }
  const std::string text = ReadKeyFile(options.keysFile);
  std::vector<Key> keys;
  try {
    keys = ParseKeyFile(text);
  } catch (const KeyFileError& e) {
    throw KeyFileError(PrintableText(options.keysFile.string(), 200) + ": " + e.what());
  }
  ScriptedHost host(std::move(keys));
  RunOutcome outcome;
  try {
    program(host);
  } catch (const ProgramEnd& end) {
    outcome = RunOutcome{true, end.status};
  } catch (const KeysExhausted&) {
    outcome = RunOutcome{false, 3};
  }
  if (!WriteOutputs(options, screen, outcome, host.beeps())) return kExitFailed;
  return outcome.status;
}

}  // namespace trilloben
