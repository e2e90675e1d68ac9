#include "frontends/headless/headless.h"

namespace trilloben {

Key ScriptedHost::WaitKey(const Screen&) {
  if (keys_.empty()) throw KeysExhausted{};
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

}  // namespace trilloben
