#include "frontends/window/display_probe.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace trilloben {
namespace {

using Clock = std::chrono::steady_clock;

// A socket closed on every way out.
struct Socket {
  int fd = -1;
  explicit Socket(int opened) : fd(opened) {}
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  ~Socket() {
    if (fd >= 0) ::close(fd);
  }
};

int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Waits for `events` on `fd` until the deadline; false when the time ran out.
bool Await(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    pollfd p{fd, events, 0};
    const int ready = ::poll(&p, 1, MillisecondsLeft(deadline));
    if (ready > 0) return true;
    if (ready == 0) return false;
    if (errno != EINTR) return true;  // let the reading or writing say what is wrong
  }
}

enum class Answer { Answered, Silent, Unreachable };

// Connects without blocking longer than the deadline, sends `hello` and
// waits for the first byte back (or the server closing: an answer too).
Answer Ask(int family, const sockaddr* address, socklen_t length, std::string_view hello,
           Clock::time_point deadline) {
  const Socket s(::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (s.fd < 0) return Answer::Unreachable;
  if (::connect(s.fd, address, length) != 0) {
    if (errno != EINPROGRESS) return Answer::Unreachable;
    if (!Await(s.fd, POLLOUT, deadline)) return Answer::Silent;
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(s.fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) return Answer::Unreachable;
  }
  while (!hello.empty()) {
    const ssize_t n = ::send(s.fd, hello.data(), hello.size(), MSG_NOSIGNAL);
    if (n > 0) {
      hello.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      if (!Await(s.fd, POLLOUT, deadline)) return Answer::Silent;
    } else {
      return Answer::Answered;  // it closed on us: no hang, the library will say why
    }
  }
  return Await(s.fd, POLLIN, deadline) ? Answer::Answered : Answer::Silent;
}

Answer AskLocal(const std::string& path, bool abstract, std::string_view hello, Clock::time_point deadline) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::size_t offset = abstract ? 1 : 0;
  if (path.size() + offset >= sizeof address.sun_path) return Answer::Unreachable;
  std::memcpy(address.sun_path + offset, path.data(), path.size());
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
  return Ask(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), length, hello, deadline);
}

// The X connection's opening: little-endian, protocol 11.0, no
// authorisation. Any server answers it, if only to refuse.
constexpr std::array<char, 12> kXHello{'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};

Answer AskX(std::string_view display, Clock::time_point deadline) {
  const std::size_t colon = display.rfind(':');
  if (colon == std::string_view::npos) return Answer::Unreachable;
  const std::string_view host = display.substr(0, colon);
  std::string_view number = display.substr(colon + 1);
  number = number.substr(0, number.find('.'));
  if (number.empty() || number.size() > 4 || number.find_first_not_of("0123456789") != std::string_view::npos)
    return Answer::Unreachable;
  const std::string_view hello(kXHello.data(), kXHello.size());
  if (host.empty() || host == "unix") {
    const std::string path = "/tmp/.X11-unix/X" + std::string(number);
    const Answer abstract = AskLocal(path, true, hello, deadline);
    return abstract != Answer::Unreachable ? abstract : AskLocal(path, false, hello, deadline);
  }
  if (host.find('/') != std::string_view::npos) return Answer::Unreachable;  // a launcher's socket path
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const std::string port = std::to_string(6000 + std::atoi(std::string(number).c_str()));
  if (::getaddrinfo(std::string(host).c_str(), port.c_str(), &hints, &found) != 0) return Answer::Unreachable;
  Answer answer = Answer::Unreachable;
  for (const addrinfo* a = found; a != nullptr && answer == Answer::Unreachable; a = a->ai_next)
    answer = Ask(a->ai_family, a->ai_addr, a->ai_addrlen, hello, deadline);
  ::freeaddrinfo(found);
  return answer;
}

// wl_display.sync (object 1, request 0, new callback 2): the compositor
// answers with the callback's done event.
constexpr std::array<char, 12> kWaylandHello{1, 0, 0, 0, 0, 0, 12, 0, 2, 0, 0, 0};

Answer AskWayland(const std::string& display, Clock::time_point deadline) {
  std::string path = display;
  if (!path.starts_with('/')) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0') return Answer::Unreachable;
    path = std::string(runtime) + "/" + display;
  }
  return AskLocal(path, false, std::string_view(kWaylandHello.data(), kWaylandHello.size()), deadline);
}

std::string Seconds(std::chrono::milliseconds limit) {
  const auto whole = limit.count() / 1000;
  return std::to_string(whole) + (whole == 1 ? " second" : " seconds");
}

}  // namespace

std::optional<std::string> SilentDisplay(std::chrono::milliseconds limit) {
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* x11 = std::getenv("DISPLAY");
  const bool any = chosen == nullptr || *chosen == '\0';
  const Clock::time_point deadline = Clock::now() + limit;
  // In the order the window tries them; the first that answers is used.
  if ((any || std::string_view(chosen) == "wayland") && wayland && *wayland) {
    if (AskWayland(wayland, deadline) != Answer::Silent) return std::nullopt;
    if (!(any && x11 && *x11))
      return "the Wayland display " + std::string(wayland) + " does not answer (nothing in " + Seconds(limit) + ")";
  }
  if ((any || std::string_view(chosen) == "x11") && x11 && *x11 && AskX(x11, deadline) == Answer::Silent)
    return "the X display " + std::string(x11) + " does not answer (nothing in " + Seconds(limit) + ")";
  return std::nullopt;
}

}  // namespace trilloben
