// Terminal input: the bytes an xterm-like terminal sends, turned into keys.
//
// Pure: bytes go in with the time they arrived, keys come out. An Esc byte
// may start a sequence (arrows, Home, F1 ...) or be the Esc key itself; it
// counts as the key when nothing follows it within kEscTimeoutMs. The caller
// polls its input no longer than Deadline() says and then asks again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/key.h"

namespace trilloben {

inline constexpr std::int64_t kEscTimeoutMs = 50;

class InputParser {
 public:
  // Bytes read from the terminal at time `nowMs` (any monotonic clock).
  void Feed(std::string_view bytes, std::int64_t nowMs);
  // The next complete key, if there is one by `nowMs`. Bytes that make no
  // key (unknown sequences, characters outside code page 437) are dropped.
  std::optional<Key> Next(std::int64_t nowMs);
  // When an incomplete sequence turns into keys if no more bytes come.
  std::optional<std::int64_t> Deadline() const;
  // Forgets everything not yet returned.
  void Clear() { pending_.clear(); }
  bool Empty() const { return pending_.empty(); }

 private:
  std::string pending_;
  std::int64_t lastByteMs_ = 0;
};

}  // namespace trilloben
