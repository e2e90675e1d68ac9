// The program in a browser page. The core asks its host for keys with a
// blocking wait; Asyncify lets that wait sleep while the page runs, so the
// core stays as it is. The page pushes key presses in through
// trilloben_key and starts a run with trilloben_run; everything drawn goes
// out through the few page functions declared here.
#include <emscripten.h>

#include <cstdint>
#include <deque>
#include <exception>
#include <string>
#include <vector>

#include "app/app.h"
#include "frontends/web/web_keys.h"
#include "frontends/window/window_picture.h"
#include "program/program.h"
#include "screen/cp437.h"
#include "screen/program_end.h"
#include "screen/utf8.h"

namespace {

using namespace trilloben;

// The page's side (web/page.js): draw a frame of RGBA pixels, place the
// cursor (in the picture's pixels; 0 x 0 hides it), sound the bell, and
// learn whether the program waits with no key left.
EM_JS(void, PageShowFrame, (const std::uint8_t* rgba, int width, int height), {
  trillobenPage.showFrame(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});
EM_JS(void, PageShowCursor, (int x, int y, int w, int h, int rgb), {
  trillobenPage.showCursor(x, y, w, h, rgb);
});
EM_JS(void, PageBell, (), { trillobenPage.bell(); });
EM_JS(void, PageWaiting, (int waiting), { trillobenPage.waiting(waiting); });
EM_JS(void, PageShowText, (const char* text), { trillobenPage.showText(UTF8ToString(text)); });
EM_JS(void, PageProblem, (const char* what), { trillobenPage.problem(UTF8ToString(what)); });

// The screen's text for screen readers: each row as its glyphs, with no
// spaces at its end; the graphics screen's text as it was printed.
std::string ScreenText(const Screen& screen) {
  const ConsoleState& c = screen.console;
  const bool graphics = c.mode == ScreenMode::Graphics;
  std::string text;
  for (int row = 1; row <= VisibleRows(c); ++row) {
    std::string cp437;
    for (int column = 1; column <= kColumns; ++column)
      cp437 += static_cast<char>(graphics ? ShadowCell(screen.canvas, row, column).ch : TextCell(c, row, column).ch);
    std::string line = Cp437ToUtf8(cp437);
    line.erase(line.find_last_not_of(' ') + 1);
    text += line + "\n";
  }
  return text;
}

// How often the sleeping wait looks for keys: under a frame at 60 Hz.
constexpr unsigned kPollMs = 10;

class WebHost : public Host {
 public:
  Key WaitKey(const Screen& screen) override {
    Show(screen, true);
    double blinkSince = emscripten_get_now();
    bool blinkShown = true;
    while (keys_.empty()) {
      PageWaiting(1);
      emscripten_sleep(kPollMs);
      if (HasBlinkingCells(screen.console) &&
          emscripten_get_now() - blinkSince >= kTextBlinkMs) {
        blinkShown = !blinkShown;
        blinkSince = emscripten_get_now();
        Show(screen, blinkShown);
      }
    }
    PageWaiting(0);
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
  }
  void Bell() override { PageBell(); }
  void DiscardTypedKeys() override { keys_.clear(); }

  void Push(Key key) { keys_.push_back(key); }
  void Forget() { keys_.clear(); }

  void Show(const Screen& screen, bool blinkShown) {
    RenderScreen(screen, blinkShown, image_);
    rgba_.resize(image_.pixels.size() * 4);
    for (std::size_t i = 0; i < image_.pixels.size(); ++i) {
      const std::uint32_t p = image_.pixels[i];
      rgba_[4 * i] = static_cast<std::uint8_t>(p >> 16);
      rgba_[4 * i + 1] = static_cast<std::uint8_t>(p >> 8);
      rgba_[4 * i + 2] = static_cast<std::uint8_t>(p);
      rgba_[4 * i + 3] = 255;
    }
    PageShowFrame(rgba_.data(), image_.width, image_.height);
    std::string text = ScreenText(screen);
    if (text != text_) {
      text_ = std::move(text);
      PageShowText(text_.c_str());
    }
    const auto cursor = TextCursor(screen, PixelRect{0, 0, image_.width, image_.height});
    if (cursor) {
      PageShowCursor(cursor->rect.x, cursor->rect.y, cursor->rect.w, cursor->rect.h,
                     static_cast<int>(cursor->argb & 0xFFFFFF));
    } else {
      PageShowCursor(0, 0, 0, 0, 0);
    }
  }

 private:
  std::deque<Key> keys_;
  ArgbImage image_;
  std::vector<std::uint8_t> rgba_;
  std::string text_;
};

WebHost host;
bool running = false;

}  // namespace

extern "C" {

// One run of the program from its title screen. Returns its exit status (0
// or 255), or -1 when something unforeseen stopped it.
EMSCRIPTEN_KEEPALIVE int trilloben_run() {
  if (running) return -1;
  running = true;
  host.Forget();
  int status = -1;
  Program program;
  program.driveC = "/drive-c";
  program.screen.host = &host;
  try {
    RunProgram(program);
  } catch (const ProgramEnd& end) {
    status = end.status;
  } catch (const std::exception& e) {
    PageProblem(e.what());
  }
  // The screen as the program left it, with no cursor: what a headless run
  // pictures at its end.
  program.screen.console.cursor = CursorShape::Hidden;
  host.Show(program.screen, true);
  PageWaiting(0);
  running = false;
  return status;
}

// One keydown (see BrowserKeyEvent). Returns 1 when it reached the program,
// so that the page keeps the browser from acting on it too.
EMSCRIPTEN_KEEPALIVE int trilloben_key(const char* name, int character, const char* code, int ctrl,
                                       int alt, int shift, int meta) {
  if (!running) return 0;
  const auto key = TranslateBrowserKey(BrowserKeyEvent{name, static_cast<char32_t>(character), code,
                                                       ctrl != 0, alt != 0, shift != 0, meta != 0});
  if (!key) return 0;
  host.Push(*key);
  return 1;
}

}  // extern "C"
