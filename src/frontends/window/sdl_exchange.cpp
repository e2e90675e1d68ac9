#include "frontends/window/sdl_exchange.h"

namespace trilloben {

void Wake(const Exchange& x) {
  SDL_Event event{};
  event.type = x.wakeEvent;
  SDL_PushEvent(&event);
}

std::optional<Key> CoreKeys::WaitKey(const Screen& screen) {
  std::unique_lock<std::mutex> hold(x_.lock);
  if (!x_.end) {
    x_.waiting = &screen;
    Wake(x_);
    x_.changed.wait(hold, [this] { return x_.key || x_.end; });
    x_.waiting = nullptr;
  }
  if (x_.end) return std::nullopt;
  const Key key = *x_.key;
  x_.key.reset();
  return key;
}

int CoreKeys::EndStatus() const {
  const std::lock_guard<std::mutex> hold(x_.lock);
  return x_.end.value_or(0);
}

void CoreKeys::Bell() {
  const std::lock_guard<std::mutex> hold(x_.lock);
  ++x_.bells;
  Wake(x_);
}

void CoreKeys::DiscardTypedKeys() {
  std::unique_lock<std::mutex> hold(x_.lock);
  x_.discard = true;
  Wake(x_);
  x_.changed.wait(hold, [this] { return !x_.discard || x_.end; });
}

}  // namespace trilloben
