// The window itself, built as a module that the program loads only when a
// window is wanted, so nothing else ever loads SDL.
//
// How it works: the window lives on this thread, which handles its events
// all the time; the core runs on a thread of its own and calls WaitKey
// whenever it needs a key. WaitKey hands the screen over and sleeps until
// the window hands back a key. Only while the core sleeps there does the
// window look at the screen: it draws it as it stands, resizes and
// exposures redraw, Alt+Enter switches to the full screen, the blink timers
// redraw the cursor. Closing the window or SIGTERM/SIGHUP wakes the core,
// whose WaitKey then returns no key, and the program ends the run (status
// 0, or 128 + the signal). When the core is busy instead (a long
// scan of a value file, say) and does not come back within half a second,
// the window is closed and the process ends without it.
#include <SDL.h>
#include <unistd.h>

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "frontends/window/sdl_exchange.h"
#include "frontends/window/sdl_process.h"
#include "frontends/window/window_keys.h"
#include "frontends/window/window_module.h"
#include "frontends/window/window_picture.h"
#include "host/error_line.h"
#include "host/exit_status.h"

namespace trilloben {
namespace {

constexpr std::uint32_t kBusyPollMs = 100;        // the event loop's turn while the core computes
constexpr auto kGraceForTheCore = std::chrono::milliseconds(500);

constexpr int kBellHz = 800;
constexpr int kBellMs = 200;
constexpr int kAudioRate = 44100;
constexpr std::int16_t kBellAmplitude = 6000;
constexpr std::uint32_t kMostQueuedBellBytes = kAudioRate * 2;  // a second of tone at most

// The window's side.
class WindowHost final {
 public:
  WindowHost() = default;
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;
  ~WindowHost();
  // Closes the window and the sound; called once more does nothing.
  void Close();

  // False, with the reason in `failure`, when no window can be opened.
  bool Open(std::string& failure);
  // Runs the core (the call's program) on a thread of its own and the window here
  // until it ends; returns the exit status.
  int Run(const WindowModuleCall& call);

 private:
  void ServeRequests(Exchange& x);
  void ShowWaiting(const Screen& screen, std::uint32_t waitStart);
  std::optional<int> EndAsked() const;
  void Bell();
  void DiscardTypedKeys();
  void TakeSource(const Screen& screen, bool blinkShown);
  void Draw(const Screen& screen, bool cursorShown);
  bool UploadScaled();
  void Handle(const SDL_Event& event);
  void OpenAudio();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_AudioDeviceID audio_ = 0;
  bool audioTried_ = false;
  bool shown_ = false;
  ArgbImage source_, fresh_, scaled_;
  bool scaledStale_ = true;
  bool redraw_ = true;
  bool closed_ = false;
  bool drawnCursor_ = false, drawnBlink_ = true;
  std::deque<Key> keys_;
};

WindowHost::~WindowHost() { Close(); }

void WindowHost::Close() {
  // A window another program destroyed is not taken down again: each
  // request about it would only bring back an error, after SDL has put
  // Xlib's own handler back.
  if (WindowLost()) {
    audio_ = 0;
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    return;
  }
  if (audio_ != 0) SDL_CloseAudioDevice(audio_);
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  audio_ = 0;
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  SDL_Quit();
}

bool WindowHost::Open(std::string& failure) {
  // Ctrl+C in the starting terminal should stop the process as usual, not
  // arrive as a close of the window.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The picture is scaled here and only copied 1:1, which needs no GPU;
  // bringing up OpenGL would cost a tenth of a second before the first
  // frame. The environment's SDL_RENDER_DRIVER still wins.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  bool started = false;
  std::string why = "no display is set (DISPLAY or WAYLAND_DISPLAY)";
  for (const VideoDriver& driver : VideoDrivers()) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.name.c_str());
    const QuietStderr quiet;
    if (SDL_Init(SDL_INIT_VIDEO) == 0) {
      started = true;
      break;
    }
    why = driver.display + " does not answer: " + SDL_GetError();
    SDL_Quit();
  }
  if (!started) {
    failure = "cannot open a window: " + why;
    return false;
  }
  QuietXlib();
  SDL_Rect usable{0, 0, kScreenWidth, kScreenHeight};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, kScreenWidth, kScreenHeight};
  const WindowSize size = FirstWindowSize(usable.w, usable.h);
  // Hidden until the first frame, so no empty window flashes up.
  window_ = SDL_CreateWindow("trilloben", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                             size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (window_ && !renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    failure = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, kScreenWidth / 4, kScreenHeight / 4);
  SDL_StartTextInput();
  return true;
}

void WindowHost::TakeSource(const Screen& screen, bool blinkShown) {
  RenderScreen(screen, blinkShown, fresh_);
  if (fresh_ == source_) return;
  std::swap(fresh_, source_);
  scaledStale_ = true;
  redraw_ = true;
}

bool WindowHost::UploadScaled() {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return false;
  const PixelRect area = MonitorArea(w, h);
  if (area.w <= 0 || area.h <= 0) return false;
  if (!scaledStale_ && scaled_.width == area.w && scaled_.height == area.h && texture_) return true;
  ScaleImage(source_, area.w, area.h, scaled_);
  int tw = 0, th = 0;
  if (texture_) SDL_QueryTexture(texture_, nullptr, nullptr, &tw, &th);
  if (!texture_ || tw != area.w || th != area.h) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, area.w, area.h);
    if (!texture_) return false;
  }
  SDL_UpdateTexture(texture_, nullptr, scaled_.pixels.data(), area.w * 4);
  scaledStale_ = false;
  return true;
}

void WindowHost::Draw(const Screen& screen, bool cursorShown) {
  if (!shown_) {
    SDL_ShowWindow(window_);
    shown_ = true;
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (UploadScaled()) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const PixelRect area = MonitorArea(w, h);
    const SDL_Rect dst{area.x, area.y, area.w, area.h};
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    if (cursorShown) {
      if (const auto bar = TextCursor(screen, area)) {
        SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(bar->argb >> 16), static_cast<Uint8>(bar->argb >> 8),
                               static_cast<Uint8>(bar->argb), 255);
        const SDL_Rect r{bar->rect.x, bar->rect.y, bar->rect.w, bar->rect.h};
        SDL_RenderFillRect(renderer_, &r);
      }
    }
  }
  SDL_RenderPresent(renderer_);
  redraw_ = false;
}

void WindowHost::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: closed_ = true; break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
      redraw_ = true;  // resized, exposed, restored: draw again
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      if (texture_) SDL_DestroyTexture(texture_);
      texture_ = nullptr;
      redraw_ = true;
      break;
    case SDL_KEYDOWN: {
      const SDL_Keysym& k = event.key.keysym;
      if (IsFullScreenToggle(k.sym, k.mod)) {
        const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        redraw_ = true;
        break;
      }
      for (const Key key : TranslateKeyEvent({k.sym, k.mod, {}})) keys_.push_back(key);
      break;
    }
    case SDL_TEXTINPUT:
      for (const Key key : TranslateKeyEvent({SDLK_UNKNOWN, KMOD_NONE, event.text.text})) keys_.push_back(key);
      break;
    default: break;
  }
}

// Draws the screen the core waits over, as the blink timers have it now.
void WindowHost::ShowWaiting(const Screen& screen, std::uint32_t waitStart) {
  const std::uint32_t now = SDL_GetTicks();
  // The cursor starts visible at every wait, so it shows right after a key.
  const bool cursorShown = ((now - waitStart) / kCursorBlinkMs) % 2 == 0;
  const bool blinkShown = (now / kTextBlinkMs) % 2 == 0;
  TakeSource(screen, HasBlinkingCells(screen.console) ? blinkShown : true);
  if (redraw_ || cursorShown != drawnCursor_ || blinkShown != drawnBlink_) {
    Draw(screen, cursorShown);
    drawnCursor_ = cursorShown;
    drawnBlink_ = blinkShown;
  }
  // Audio can take a while to come up; not before the first frame.
  if (!audioTried_) OpenAudio();
}

std::optional<int> WindowHost::EndAsked() const {
  if (StopSignal() != 0) return 128 + StopSignal();
  if (WindowLost()) return kExitFailed;
  if (closed_) return 0;
  return std::nullopt;
}

// Bells and discards the core asked for; the caller holds the lock.
void WindowHost::ServeRequests(Exchange& x) {
  for (; x.bells > 0; --x.bells) Bell();
  if (x.discard) {
    DiscardTypedKeys();
    x.discard = false;
    x.changed.notify_all();
  }
}

int WindowHost::Run(const WindowModuleCall& call) {
  Exchange x;
  x.wakeEvent = SDL_RegisterEvents(1);
  CoreKeys core(x);
  // Signals go to this thread, whose loop looks at them.
  sigset_t stops, old;
  sigemptyset(&stops);
  sigaddset(&stops, SIGTERM);
  sigaddset(&stops, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &stops, &old);
  std::thread coreThread([&] {
    const int status = call.program(core, call.context);
    const std::lock_guard<std::mutex> hold(x.lock);
    x.finished = true;
    x.status = status;
    Wake(x);
  });
  pthread_sigmask(SIG_SETMASK, &old, nullptr);

  const Screen* shown = nullptr;  // the screen of the current wait
  std::uint32_t waitStart = 0;
  std::optional<std::chrono::steady_clock::time_point> endAskedAt;
  SDL_Event event;
  for (;;) {
    {
      std::unique_lock<std::mutex> hold(x.lock);
      ServeRequests(x);
      if (x.finished) break;
      if (const std::optional<int> end = EndAsked(); end && !x.end) {
        x.end = end;
        endAskedAt = std::chrono::steady_clock::now();
        x.changed.notify_all();
      }
      if (x.end && std::chrono::steady_clock::now() - *endAskedAt > kGraceForTheCore) {
        // The core is busy and cannot be unwound: leave without it. The
        // lock stays held, so it cannot ask for anything meanwhile.
        Close();
        std::fflush(nullptr);
        ::_exit(*x.end);
      }
      // Once the end is asked the core may be unwinding: its screen is left alone.
      if (x.end) {
        shown = nullptr;
      } else if (x.waiting != shown) {
        shown = x.waiting;
        waitStart = SDL_GetTicks();
        drawnCursor_ = false;
        drawnBlink_ = true;
      }
      if (shown && !x.end && !keys_.empty()) {
        x.key = keys_.front();
        keys_.pop_front();
        shown = nullptr;
        x.waiting = nullptr;  // the core may run on from here: the screen is its own again
        x.changed.notify_all();
      }
    }
    // While the core sleeps over `shown`, the screen stands still.
    std::uint32_t timeout = kBusyPollMs;
    if (shown) {
      ShowWaiting(*shown, waitStart);
      const std::uint32_t elapsed = SDL_GetTicks() - waitStart;
      timeout = std::min(timeout, kCursorBlinkMs - elapsed % kCursorBlinkMs);
    }
    if (SDL_WaitEventTimeout(&event, static_cast<int>(timeout))) {
      Handle(event);
      while (SDL_PollEvent(&event)) Handle(event);
    }
  }
  coreThread.join();
  return x.status;
}

void WindowHost::OpenAudio() {
  audioTried_ = true;
  const QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;  // no sound: the bell stays silent
  SDL_AudioSpec want{};
  want.freq = kAudioRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (audio_ != 0) SDL_PauseAudioDevice(audio_, 0);
}

void WindowHost::Bell() {
  if (!audioTried_) OpenAudio();
  if (audio_ == 0 || SDL_GetQueuedAudioSize(audio_) > kMostQueuedBellBytes) return;
  constexpr int kSamples = kAudioRate * kBellMs / 1000;
  constexpr int kHalfWave = kAudioRate / (2 * kBellHz);
  std::vector<std::int16_t> tone(kSamples);
  for (int i = 0; i < kSamples; ++i)
    tone[static_cast<std::size_t>(i)] = (i / kHalfWave) % 2 == 0 ? kBellAmplitude : static_cast<std::int16_t>(-kBellAmplitude);
  SDL_QueueAudio(audio_, tone.data(), static_cast<Uint32>(tone.size() * sizeof(std::int16_t)));
}

void WindowHost::DiscardTypedKeys() {
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
  keys_.clear();
}

}  // namespace
}  // namespace trilloben

extern "C" __attribute__((visibility("default"))) int trilloben_window_main(
    const trilloben::WindowModuleCall* call) {
  using namespace trilloben;
  if (!call || call->version != kWindowModuleVersion || !call->program || !call->failed) {
    PutErrorLine(stderr, "the window part does not match this program");
    return kExitUsage;
  }
  // Nothing thrown here may reach the program, which has a C++ runtime of its own.
  try {
    WindowHost host;
    // Until the window is open a stop signal takes its usual course: the
    // display may yet keep the opening waiting.
    if (std::string failure; !host.Open(failure)) {
      call->failed(failure.c_str(), call->context);
      return kWindowNotOpened;
    }
    CatchStopSignals();
    return host.Run(*call);
  } catch (const std::exception& e) {
    PutErrorLine(stderr, "the window failed: ", e.what());
  } catch (...) {
    PutErrorLine(stderr, "the window failed");
  }
  return kExitFailed;
}
