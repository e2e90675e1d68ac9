#include "frontends/headless/headless.h"

#include <fstream>
#include <sstream>

#include "screen/cp437.h"
#include "screen/program_end.h"

namespace trilloben {

// TODO(headless): named keys, {Char:N}, UTF-8.
std::vector<Key> ParseKeyFile(std::string_view text) {
  std::vector<Key> keys;
  for (char ch : text) {
    if (ch == '\n') keys.push_back(Key::Named(KeyName::Enter));
    else if (ch != '\r') keys.push_back(Key::Char(static_cast<std::uint8_t>(ch)));
  }
  return keys;
}

namespace {

constexpr char kHex[] = "0123456789abcdef";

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
    for (int col = 1; col <= kColumns; ++col) {
      const std::uint8_t ch = graphics ? ShadowCell(screen.canvas, r, col).ch : TextCell(c, r, col).ch;
      AppendUtf8(line, Cp437ToUnicode(ch));
    }
    out << line << "\n";
  }
  out << "fg\n";
  for (int r = 1; r <= rows; ++r) {
    line.clear();
    for (int col = 1; col <= kColumns; ++col)
      line += kHex[graphics ? ShadowCell(screen.canvas, r, col).fg : TextCell(c, r, col).fg];
    out << line << "\n";
  }
  if (!graphics) {
    out << "bg\n";
    for (int r = 1; r <= rows; ++r) {
      line.clear();
      for (int col = 1; col <= kColumns; ++col) line += kHex[TextCell(c, r, col).bg];
      out << line << "\n";
    }
  } else {
    out << "pixels\n";
    line.resize(kScreenWidth);
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) line[static_cast<std::size_t>(x)] = kHex[Pixel(screen.canvas, x, y)];
      out << line << "\n";
    }
  }
  return out.str();
}

// TODO(headless): pictures.
Picture RenderPicture(const Screen&) { return {}; }
void WritePng(const Picture&, const std::filesystem::path&) {}

int RunHeadless(const HeadlessOptions& options, const Screen& screen,
                const std::function<void(Host&)>& program) {
  std::ifstream in(options.keysFile, std::ios::binary);
  if (!in) throw KeyFileError("cannot read key file " + options.keysFile.string());
  std::ostringstream text;
  text << in.rdbuf();
  ScriptedHost host(ParseKeyFile(text.str()));
  RunOutcome outcome;
  try {
    program(host);
  } catch (const ProgramEnd& end) {
    outcome = RunOutcome{true, end.status};
  } catch (const KeysExhausted&) {
    outcome = RunOutcome{false, 3};
  }
  if (options.snapshotFile) {
    std::ofstream snap(*options.snapshotFile, std::ios::binary);
    snap << SnapshotText(screen, outcome, host.beeps());
  }
  if (options.pngFile) WritePng(RenderPicture(screen), *options.pngFile);
  return outcome.status;
}

}  // namespace trilloben
