// Key files for headless runs. Any bytes either parse into keys the program
// knows or are a usage error whose one-line reason names where; plain text
// types itself. And the other way round: any list of keys, written as a key
// file (names in any case, characters as themselves, as {Char:N} or as
// their glyphs), reads back as the same keys.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/headless/headless.h"
#include "fuzz_support.h"
#include "screen/cp437.h"

namespace {

using namespace trilloben;
using fuzz::Check;

void ArbitraryText(std::string_view text) {
  std::vector<Key> keys;
  try {
    keys = ParseKeyFile(text);
  } catch (const KeyFileError& e) {
    const std::string_view what = e.what();
    Check(what.starts_with("line "), "key file error without its place");
    for (char ch : what) Check(static_cast<unsigned char>(ch) >= 32 && ch != 127, "error not one printable line");
    return;
  }
  for (const Key& key : keys)
    Check(key.name <= KeyName::CtrlBreak && (key.name == KeyName::Char || key.code == 0), "key out of range");
  bool plain = true;
  for (char ch : text) plain = plain && ((ch >= 32 && ch < 127 && ch != '{') || ch == '\n' || ch == '\r');
  if (!plain) return;
  std::vector<Key> typed;
  for (char ch : text) {
    if (ch == '\n') typed.push_back(Key::Named(KeyName::Enter));
    else if (ch != '\r') typed.push_back(Key::Char(static_cast<std::uint8_t>(ch)));
  }
  Check(keys == typed, "plain text does not type itself");
}

void RoundTrip(const std::uint8_t* data, std::size_t size) {
  std::vector<Key> keys;
  std::string text;
  for (std::size_t i = 0; i + 2 < size; i += 3) {
    const Key key = fuzz::KeyFromByte(data[i], data[i + 1]);
    const std::uint8_t style = data[i + 2];
    if (key.name == KeyName::Char) {
      if (key.code < 32) continue;  // those codes are typed as their control keys
      if (key.code == '{') text += "{{";
      else if (style & 1) text += "{Char:" + std::to_string(key.code) + "}";
      else AppendUtf8(text, Cp437ToUnicode(key.code));
    } else {
      std::string name(KeyNameText(key.name));
      for (std::size_t k = 0; k < name.size(); ++k)
        if ((style >> (k % 8)) & 1 && name[k] >= 'a' && name[k] <= 'z') name[k] = static_cast<char>(name[k] - 32);
      text += "{" + name + "}";
    }
    if (style & 0x80) text += "\r";  // carriage returns are ignored anywhere outside braces
    keys.push_back(key);
  }
  std::vector<Key> read;
  try {
    read = ParseKeyFile(text);
  } catch (const KeyFileError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    Check(false, "a written key file does not parse");
  }
  Check(read == keys, "a written key file reads back as other keys");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  if (data[0] & 1) RoundTrip(data + 1, size - 1);
  else ArbitraryText(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  return 0;
}
