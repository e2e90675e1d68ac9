#include "files/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/printable.h"

namespace trilloben {

namespace {

constexpr std::size_t kChunk = 64 * 1024;

[[noreturn]] void Fail(const std::string& what, const std::string& reason, bool tooLarge = false) {
  throw InputError("cannot read " + what + ": " + reason, tooLarge);
}

std::string TooLarge(std::size_t most) {
  constexpr std::size_t kMiB = 1u << 20;
  if (most % kMiB == 0) return "it is larger than " + std::to_string(most / kMiB) + " MiB";
  return "it is larger than " + std::to_string(most) + " bytes";
}

// Closes the descriptor on every way out.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

std::string ReadFrom(const std::filesystem::path& file, const std::string& whatRaw, std::size_t most,
                     bool noPipes) {
  const std::string what = PrintableText(whatRaw, 200);
  const Descriptor in{::open(file.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | (noPipes ? O_NONBLOCK : 0))};
  if (in.fd < 0) Fail(what, std::strerror(errno));
  struct stat st {};
  if (::fstat(in.fd, &st) != 0) Fail(what, std::strerror(errno));
  if (S_ISDIR(st.st_mode)) Fail(what, "it is a folder");
  if (noPipes && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))) Fail(what, "it is a FIFO, not a file");
  if (noPipes) {
    const int flags = ::fcntl(in.fd, F_GETFL);
    if (flags < 0 || ::fcntl(in.fd, F_SETFL, flags & ~O_NONBLOCK) != 0) Fail(what, std::strerror(errno));
  }
  if (S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) > most)
    Fail(what, TooLarge(most), true);
  // A regular file's own size is enough room: a small key file then costs
  // no chunk of zeroed pages.
  const std::size_t chunk =
      S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) < kChunk
          ? static_cast<std::size_t>(st.st_size) + 1
          : kChunk;
  std::string bytes;
  for (;;) {
    const std::size_t at = bytes.size();
    const std::size_t want = std::min(chunk, most + 1 - at);
    bytes.resize(at + want);
    const ssize_t n = ::read(in.fd, bytes.data() + at, want);
    if (n < 0 && errno == EINTR) {
      bytes.resize(at);
      continue;
    }
    if (n < 0) Fail(what, std::strerror(errno));
    bytes.resize(at + static_cast<std::size_t>(n));
    if (n == 0) return bytes;
    if (bytes.size() > most) Fail(what, TooLarge(most), true);
  }
}

}  // namespace

std::optional<std::string> FolderProblem(const std::filesystem::path& dir) {
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0) return std::string(std::strerror(errno));
  if (!S_ISDIR(st.st_mode)) return std::string(std::strerror(ENOTDIR));
  return std::nullopt;
}


std::string ReadInputFile(const std::filesystem::path& file, const std::string& what, std::size_t most) {
  return ReadFrom(file, what, most, false);
}

std::string ReadStoredInputFile(const std::filesystem::path& file, const std::string& what, std::size_t most) {
  return ReadFrom(file, what, most, true);
}

int OpenRegularFile(const std::filesystem::path& file, int& error) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return -1;
  }
  struct stat st {};
  int reason = 0;
  if (::fstat(fd, &st) != 0) reason = errno;
  else if (S_ISDIR(st.st_mode)) reason = EISDIR;
  else if (!S_ISREG(st.st_mode)) reason = EINVAL;
  else if (const int flags = ::fcntl(fd, F_GETFL); flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
    reason = errno;
  if (reason != 0) {
    ::close(fd);
    error = reason;
    return -1;
  }
  error = 0;
  return fd;
}

}  // namespace trilloben
