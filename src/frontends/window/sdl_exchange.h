// The two threads of the window module: the window's, which handles its
// events all the time, and the core's, which runs the program and sleeps in
// WaitKey until the window hands it a key.
#pragma once

#include <SDL.h>

#include <condition_variable>
#include <mutex>
#include <optional>

#include "frontends/window/window_module.h"

namespace trilloben {

// What the core's thread and the window's thread hand each other, under `lock`.
struct Exchange {
  std::mutex lock;
  std::condition_variable changed;
  const Screen* waiting = nullptr;  // the core sleeps in WaitKey over this screen
  std::optional<Key> key;           // handed to the core
  std::optional<int> end;           // the run ends with this status: WaitKey gives no key
  int bells = 0;                    // asked for, not yet sounded
  bool discard = false;             // typed keys to be thrown away
  bool finished = false;            // the core's thread is done
  int status = 0;
  Uint32 wakeEvent = 0;             // pushed to wake the window's event loop
};

// Pushes the exchange's event, which wakes the window's event loop.
void Wake(const Exchange& x);

// The core's side: the keys it runs on.
class CoreKeys final : public WindowKeys {
 public:
  explicit CoreKeys(Exchange& x) : x_(x) {}
  std::optional<Key> WaitKey(const Screen& screen) override;
  int EndStatus() const override;
  void Bell() override;
  void DiscardTypedKeys() override;

 private:
  Exchange& x_;
};

}  // namespace trilloben
