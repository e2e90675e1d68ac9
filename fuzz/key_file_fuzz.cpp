// Key files for headless runs: any bytes either parse into keys or are a
// clear usage error.
#include <cstdint>
#include <string_view>

#include "frontends/headless/headless.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    (void)trilloben::ParseKeyFile(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const trilloben::KeyFileError&) {
  }
  return 0;
}
