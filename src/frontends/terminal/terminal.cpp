// The terminal front end's contact with the operating system: raw mode, the
// alternate screen, signals, the window size and the byte streams. What to
// draw and how to read keys are decided in render.cpp and input.cpp.
//
// Every way out (the program's end, a signal, a terminal that went away)
// passes through TerminalSession's destructor, which puts back the modes it
// found, the cursor and the main screen.
#include "frontends/terminal/terminal.h"
#include "host/error_line.h"
#include "host/exit_status.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "frontends/terminal/input.h"
#include "frontends/terminal/render.h"
#include "screen/program_end.h"

namespace trilloben {
namespace {

// Thrown out of the host when the terminal goes away or a signal asks the
// program to stop; carries the exit status (128 + signal number).
struct TerminalGone {
  int status;
};

constexpr int kStatusHangUp = 128 + SIGHUP;
constexpr std::array kStopSignals{SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr std::array kWatchedSignals{SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGWINCH, SIGCONT, SIGTSTP};
// Every other signal that ends a process by default and can be caught: the
// terminal is put back before it takes its course.
constexpr std::array kFatalSignals{SIGABRT, SIGALRM, SIGBUS,  SIGFPE,  SIGILL,    SIGPIPE, SIGPROF,
                                   SIGSEGV, SIGSYS,  SIGTRAP, SIGUSR1, SIGUSR2, SIGVTALRM, SIGXCPU};
std::array<struct sigaction, kFatalSignals.size()> gFatalActions{};

int gSignalPipe[2] = {-1, -1};

// While the program waits for a key, a stop signal goes through the pipe
// and ends the wait, so the session is left the ordinary way. At any other
// moment (a long scan of a value file, say) the handler itself puts the
// terminal back and ends the process: the wait may be many seconds away.
// A write to the terminal blocks for as long as the terminal does not read:
// a stop signal then leaves at once too.
volatile std::sig_atomic_t gWaitingForKey = 0;
volatile std::sig_atomic_t gWriting = 0;
volatile std::sig_atomic_t gPendingStop = 0;
volatile std::sig_atomic_t gCursorShapeSet = 0;
termios gSavedModes{};
termios gRawModes{};

bool IsStopSignal(int signo) { return std::find(kStopSignals.begin(), kStopSignals.end(), signo) != kStopSignals.end(); }

// Only what a signal handler may call: write, fcntl, tcsetattr, kill, _exit.
// Nothing here waits for a terminal that does not read: the writes are
// made without blocking, the descriptor's own flags put back after.
void WriteFromHandler(std::string_view bytes) {
  const int flags = fcntl(STDOUT_FILENO, F_GETFL);
  if (flags >= 0) fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK);
  [[maybe_unused]] const ssize_t n = write(STDOUT_FILENO, bytes.data(), bytes.size());
  if (flags >= 0) fcntl(STDOUT_FILENO, F_SETFL, flags);
}

void RestoreFromHandler() {
  WriteFromHandler(gCursorShapeSet ? "\x1b[0 q\x1b[0m\x1b[?25h\x1b[?1049l" : "\x1b[0m\x1b[?25h\x1b[?1049l");
  tcsetattr(STDIN_FILENO, TCSANOW, &gSavedModes);
}

[[noreturn]] void LeaveAtOnce(int signo) {
  RestoreFromHandler();
  _exit(128 + signo);
}

// Job control in the middle of a long scan: the terminal given back at
// once, taken again on the way on; the next key wait draws afresh.
void SuspendFromHandler() {
  RestoreFromHandler();
  kill(getpid(), SIGSTOP);
  tcsetattr(STDIN_FILENO, TCSANOW, &gRawModes);
  WriteFromHandler("\x1b[?1049h\x1b[?25l");
}

extern "C" void OnSignal(int signo) {
  const int saved = errno;
  const bool waitingOnly = gWaitingForKey && !gWriting;
  if (IsStopSignal(signo)) {
    gPendingStop = signo;
    if (!waitingOnly) LeaveAtOnce(signo);
  }
  if (signo == SIGTSTP && !waitingOnly) {
    SuspendFromHandler();  // SIGCONT's own byte asks for the redraw
  } else {
    const auto byte = static_cast<unsigned char>(signo);
    [[maybe_unused]] const ssize_t n = write(gSignalPipe[1], &byte, 1);
  }
  errno = saved;
}

// The terminal put back, then the signal's own way (the handler that was
// there before, or the default end): a fault comes again by itself on
// return, with its own details; a signal that was sent is sent again.
extern "C" void OnFatalSignal(int signo, siginfo_t* info, void*) {
  RestoreFromHandler();
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i)
    if (kFatalSignals[i] == signo) sigaction(signo, &gFatalActions[i], nullptr);
  const bool fault = signo == SIGSEGV || signo == SIGBUS || signo == SIGFPE || signo == SIGILL ||
                     signo == SIGTRAP || signo == SIGSYS;
  if (!fault || info == nullptr || info->si_code <= 0) raise(signo);
}

std::int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Writes everything or throws TerminalGone: a terminal that takes no more
// bytes has been closed.
void WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    gWriting = 1;
    const ssize_t n = write(STDOUT_FILENO, bytes.data(), bytes.size());
    gWriting = 0;
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd out{STDOUT_FILENO, POLLOUT, 0};
      poll(&out, 1, 100);
    } else {
      throw TerminalGone{kStatusHangUp};
    }
  }
}

// Puts bytes out while leaving: errors no longer matter.
void WriteQuietly(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void MakeRaw(termios& t) {
  t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  // No ISIG: Ctrl+C, Ctrl+\ and Ctrl+Z are keys of the line editor, not signals.
  t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  t.c_cflag |= CS8;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
}

struct TerminalSize {
  int columns = 0;
  int rows = 0;
  friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

TerminalSize CurrentSize() {
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0) return {kColumns, kGraphicsRows};
  return {ws.ws_col, ws.ws_row};
}

RenderOptions OptionsFromEnvironment() {
  RenderOptions o;
  const char* colorterm = std::getenv("COLORTERM");
  if (colorterm && (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0))
    o.colors = ColorMode::TrueColor;
  const char* term = std::getenv("TERM");
  o.cursorShapes = !(term && (std::strncmp(term, "linux", 5) == 0 || std::strcmp(term, "dumb") == 0));
  return o;
}

class TerminalSession {
 public:
  TerminalSession() {
    if (tcgetattr(STDIN_FILENO, &saved_) != 0) return;
    if (pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    gSavedModes = saved_;
    gPendingStop = 0;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kWatchedSignals.size(); ++i)
      sigaction(kWatchedSignals[i], &action, &savedActions_[i]);
    struct sigaction fatal {};
    fatal.sa_sigaction = OnFatalSignal;
    fatal.sa_flags = SA_SIGINFO;
    sigemptyset(&fatal.sa_mask);
    for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
      sigaction(kFatalSignals[i], &fatal, &gFatalActions[i]);
      // One the program was told to ignore stays ignored.
      if (gFatalActions[i].sa_handler == SIG_IGN) sigaction(kFatalSignals[i], &gFatalActions[i], nullptr);
    }
    gRawModes = saved_;
    MakeRaw(gRawModes);
    EnterModes();
    active_ = true;
  }
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;
  ~TerminalSession() { Leave(); }

  bool active() const { return active_; }

  // Raw mode, the alternate screen, no cursor.
  void EnterModes() {
    termios raw = saved_;
    MakeRaw(raw);
    tcsetattr(STDIN_FILENO, TCSADRAIN, &raw);
    WriteQuietly("\x1b[?1049h\x1b[?25l");
  }

  // Default attributes, the terminal's own cursor shape, the cursor shown,
  // the main screen, the modes as they were.
  void LeaveModes() {
    WriteQuietly(std::string("\x1b[0m") + (cursorShapeSet ? "\x1b[0 q" : "") + "\x1b[?25h\x1b[?1049l");
    cursorShapeSet = false;
    gCursorShapeSet = 0;
    tcsetattr(STDIN_FILENO, TCSADRAIN, &saved_);
  }

  // Job control from outside (kill -TSTP): give the terminal back while stopped.
  void Suspend() {
    LeaveModes();
    kill(getpid(), SIGSTOP);
    EnterModes();
  }

  void Leave() {
    if (!active_) return;
    active_ = false;
    LeaveModes();
    for (std::size_t i = 0; i < kWatchedSignals.size(); ++i)
      sigaction(kWatchedSignals[i], &savedActions_[i], nullptr);
    for (std::size_t i = 0; i < kFatalSignals.size(); ++i) sigaction(kFatalSignals[i], &gFatalActions[i], nullptr);
    close(gSignalPipe[0]);
    close(gSignalPipe[1]);
    gSignalPipe[0] = gSignalPipe[1] = -1;
  }

  bool cursorShapeSet = false;

 private:
  termios saved_{};
  std::array<struct sigaction, kWatchedSignals.size()> savedActions_{};
  bool active_ = false;
};

class TerminalHost : public Host {
 public:
  TerminalHost(TerminalSession& session, RenderOptions options) : session_(session), options_(options) {}

  // A stop signal that came while a key was being returned is not left
  // for the next wait.
  Key WaitKey(const Screen& screen) override {
    gWaitingForKey = 1;
    std::optional<Key> key;
    try {
      key = WaitForKey(screen);
    } catch (...) {
      gWaitingForKey = 0;
      throw;
    }
    gWaitingForKey = 0;
    if (gPendingStop != 0) throw TerminalGone{128 + gPendingStop};
    return *key;
  }

  void Bell() override { WriteAll("\a"); }

  void DiscardTypedKeys() override {
    tcflush(STDIN_FILENO, TCIFLUSH);
    parser_.Clear();
  }

 private:
  Key WaitForKey(const Screen& screen) {
    Show(screen);
    for (;;) {
      if (const std::optional<Key> key = parser_.Next(NowMs())) {
        if (!tooSmall_) return *key;
        continue;  // typing blind into a screen that cannot be shown
      }
      int timeout = -1;
      if (const std::optional<std::int64_t> deadline = parser_.Deadline())
        timeout = static_cast<int>(std::max<std::int64_t>(0, *deadline - NowMs()));
      pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {gSignalPipe[0], POLLIN, 0}};
      const int ready = poll(fds, 2, timeout);
      if (ready < 0 && errno != EINTR) throw TerminalGone{kStatusHangUp};
      if (ready <= 0) continue;
      if (fds[1].revents & POLLIN) HandleSignals(screen);
      if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) ReadInput();
    }
  }

  // A terminal narrower than the screen gets a message instead: cut lines
  // would misplace every column. A shorter one shows the rows that matter.
  void Show(const Screen& screen) {
    const TerminalSize size = CurrentSize();
    if (size.columns < kColumns || size.rows < kMinTerminalRows) {
      if (!tooSmall_ || size != messageSize_) {
        const std::string text = "This screen needs a terminal of at least " + std::to_string(kColumns) +
                                 " columns and " + std::to_string(kMinTerminalRows) + " rows; this one is " +
                                 std::to_string(size.columns) + " x " + std::to_string(size.rows) +
                                 ".\nPlease enlarge it.";
        WriteAll(RenderMessage(view_, text, size.columns));
        messageSize_ = size;
      }
      tooSmall_ = true;
      return;
    }
    tooSmall_ = false;
    const Frame frame = FitToHeight(FrameOf(screen), size.rows);
    WriteAll(RenderFrame(view_, frame, options_));
    if (options_.cursorShapes && frame.cursor != CursorShape::Hidden) session_.cursorShapeSet = true;
    gCursorShapeSet = session_.cursorShapeSet ? 1 : 0;
  }

  void HandleSignals(const Screen& screen) {
    unsigned char signals[16];
    ssize_t n;
    while ((n = read(gSignalPipe[0], signals, sizeof signals)) > 0) {
      for (ssize_t i = 0; i < n; ++i) {
        const int signo = signals[i];
        for (int stop : kStopSignals)
          if (signo == stop) throw TerminalGone{128 + signo};
        if (signo == SIGTSTP) session_.Suspend();
        if (signo == SIGCONT) session_.EnterModes();  // the shell may have changed them meanwhile
        view_.drawn = false;  // SIGWINCH, SIGCONT, SIGTSTP: draw everything afresh
      }
    }
    Show(screen);
  }

  void ReadInput() {
    char buffer[4096];
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n > 0) {
      parser_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)), NowMs());
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      throw TerminalGone{kStatusHangUp};  // end of input: the terminal has gone
    }
  }

  TerminalSession& session_;
  RenderOptions options_;
  InputParser parser_;
  TerminalView view_;
  bool tooSmall_ = false;
  TerminalSize messageSize_;
};

}  // namespace

bool TerminalAvailable() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

int RunTerminal(const Screen&, const std::function<void(Host&)>& program) {
  TerminalSession session;
  if (!session.active()) {
    PutErrorLine(stderr, "cannot set up the terminal: ", std::strerror(errno));
    return kExitUsage;
  }
  TerminalHost host(session, OptionsFromEnvironment());
  try {
    program(host);
  } catch (const ProgramEnd& end) {
    return end.status;
  } catch (const TerminalGone& gone) {
    return gone.status;
  }
  return 0;
}

}  // namespace trilloben
