// The terminal's input byte parser on arbitrary bytes arriving in arbitrary
// chunks at arbitrary times: it never crashes, every key it gives is a key
// the program knows, it takes at least one byte per key, it is empty once its
// deadline has passed with nothing more coming, and how the bytes were cut
// into reads does not matter as long as no pause reaches the Esc time-out.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/terminal/input.h"
#include "fuzz_support.h"

namespace {

using trilloben::InputParser;
using trilloben::Key;
using trilloben::KeyName;
using trilloben::fuzz::Check;

void CheckKey(const Key& key) {
  Check(key.name <= KeyName::CtrlBreak, "key name out of range");
  Check(key.name == KeyName::Char || key.code == 0, "named key with a code");
}

// Every key the parser has by `nowMs`.
void Drain(InputParser& parser, std::int64_t nowMs, std::vector<Key>& keys) {
  for (int guard = 0;; ++guard) {
    Check(guard < 1 << 20, "parser gives keys without end");
    const std::optional<Key> key = parser.Next(nowMs);
    if (!key) break;
    CheckKey(*key);
    keys.push_back(*key);
  }
  Check(parser.Empty() == !parser.Deadline().has_value(), "deadline without pending bytes");
}

// The time-out passes with nothing more coming: everything pending is decided.
void Settle(InputParser& parser, std::vector<Key>& keys) {
  if (const auto deadline = parser.Deadline()) Drain(parser, *deadline, keys);
  Check(parser.Empty(), "bytes left pending after the time-out");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Each read: one byte for its length (1-16) and the pause before it
  // (0-105 ms), then its bytes.
  InputParser chunked;
  std::vector<Key> chunkedKeys;
  std::string all;
  std::int64_t now = 0;
  bool pauses = false;
  for (std::size_t i = 0; i < size;) {
    const std::uint8_t control = data[i++];
    const std::size_t length = std::min<std::size_t>(1 + (control & 15u), size - i);
    const std::int64_t pause = (control >> 4) * 7;
    pauses = pauses || pause >= trilloben::kEscTimeoutMs;
    // The front end polls no longer than the deadline: a pause that reaches
    // it lets the parser decide what is pending before the next read.
    if (const auto deadline = chunked.Deadline(); deadline && *deadline <= now + pause)
      Drain(chunked, *deadline, chunkedKeys);
    now += pause;
    const std::string_view bytes(reinterpret_cast<const char*>(data + i), length);
    chunked.Feed(bytes, now);
    Drain(chunked, now, chunkedKeys);
    all.append(bytes);
    i += length;
  }
  Settle(chunked, chunkedKeys);
  Check(chunkedKeys.size() <= all.size(), "more keys than bytes");

  if (!pauses) {
    InputParser whole;
    std::vector<Key> wholeKeys;
    whole.Feed(all, 0);
    Drain(whole, 0, wholeKeys);
    Settle(whole, wholeKeys);
    Check(wholeKeys == chunkedKeys, "the keys depend on how the bytes were read");
  }

  bool printable = true;
  for (char ch : all) printable = printable && ch >= 32 && ch < 127;
  if (printable) {
    Check(chunkedKeys.size() == all.size(), "printable bytes lost");
    for (std::size_t k = 0; k < all.size(); ++k)
      Check(chunkedKeys[k] == Key::Char(static_cast<std::uint8_t>(all[k])),
            "printable byte not typed as itself");
  }
  return 0;
}
