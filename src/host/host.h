// The core's only window on the outside world. Everything the user sees is
// in the Screen record; a host shows it and supplies keys.
#pragma once

#include "host/key.h"

namespace trilloben {

struct Screen;

class Host {
 public:
  virtual ~Host() = default;
  // Shows `screen` as it stands now, then blocks until a key is pressed.
  // May throw to end the run (a headless host whose keys ran out, a closed
  // window); the core lets such exceptions pass.
  virtual Key WaitKey(const Screen& screen) = 0;
  // One short console bell.
  virtual void Bell() = 0;
  // Forgets keys typed ahead, so the next WaitKey sees only a fresh press.
  virtual void DiscardTypedKeys() = 0;
};

}  // namespace trilloben
