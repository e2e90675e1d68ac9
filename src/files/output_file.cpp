#include "files/output_file.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "files/printable.h"

namespace trilloben {

namespace fs = std::filesystem;

namespace {

constexpr int kMostLinks = 40;  // as the kernel's own limit on a path's links
constexpr std::size_t kMostTemporaryStem = 200;

[[noreturn]] void Fail(const fs::path& file, int error) {
  throw OutputError("cannot write " + PrintableText(file.string(), 200) + ": " + std::strerror(error));
}

[[noreturn]] void Fail(const fs::path& file, const std::string& reason) {
  throw OutputError("cannot write " + PrintableText(file.string(), 200) + ": " + reason);
}

fs::path FolderOf(const fs::path& file) {
  return file.parent_path().empty() ? fs::path(".") : file.parent_path();
}

// The real path of an existing folder, or the reason there is none.
fs::path RealFolder(const fs::path& named, const fs::path& folder) {
  char real[PATH_MAX];
  if (::realpath(folder.c_str(), real) == nullptr) Fail(named, errno);
  struct stat st {};
  if (::stat(real, &st) != 0) Fail(named, errno);
  if (!S_ISDIR(st.st_mode)) Fail(named, ENOTDIR);
  if (::access(real, W_OK | X_OK) != 0) Fail(named, errno);
  return real;
}

// A path that names nothing yet: the end of a dangling link, or itself.
fs::path FollowDanglingLinks(const fs::path& named) {
  fs::path at = named;
  for (int hops = 0; hops <= kMostLinks; ++hops) {
    struct stat st {};
    if (::lstat(at.c_str(), &st) != 0) {
      if (errno != ENOENT) Fail(named, errno);
      return at;
    }
    if (!S_ISLNK(st.st_mode)) Fail(named, "it changed while being looked at");
    char target[PATH_MAX];
    const ssize_t n = ::readlink(at.c_str(), target, sizeof target - 1);
    if (n < 0) Fail(named, errno);
    const fs::path next(std::string(target, static_cast<std::size_t>(n)));
    at = next.is_absolute() ? next : FolderOf(at) / next;
  }
  Fail(named, ELOOP);
}

// Writes every byte or throws `fail(errno)`.
template <typename Failure>
void WriteEvery(int fd, std::string_view bytes, Failure fail) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd out{fd, POLLOUT, 0};
      ::poll(&out, 1, 1000);
    } else {
      fail(n == 0 ? EIO : errno);
    }
  }
}

void WriteAll(int fd, std::string_view bytes, const fs::path& named) {
  WriteEvery(fd, bytes, [&named](int error) { Fail(named, error); });
}

// The descriptor that /dev/stdout, /dev/fd/N or /proc/self/fd/N names, so
// that it is written as it stands: appended to after `>>`, never replaced.
// -1 when it names one that is not open.
std::optional<int> OwnDescriptor(const fs::path& file) {
  const std::string path = file.lexically_normal().string();
  if (path == "/dev/stdout") return STDOUT_FILENO;
  if (path == "/dev/stderr") return STDERR_FILENO;
  for (const std::string_view prefix : {"/dev/fd/", "/proc/self/fd/"}) {
    if (!path.starts_with(prefix)) continue;
    const std::string digits = path.substr(prefix.size());
    if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos)
      return -1;
    const int fd = std::stoi(digits);
    return ::fcntl(fd, F_GETFD) < 0 ? -1 : fd;
  }
  return std::nullopt;
}

void WriteDirect(const fs::path& file, std::string_view bytes) {
  if (const std::optional<int> own = OwnDescriptor(file)) return WriteAll(*own, bytes, file);
  const int fd = ::open(file.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) Fail(file, errno);
  try {
    WriteAll(fd, bytes, file);
  } catch (...) {
    ::close(fd);
    throw;
  }
  if (::close(fd) != 0 && errno != EINTR) Fail(file, errno);
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// A temporary beside `target`, removed unless it was renamed into place.
class Temporary {
 public:
  Temporary(const fs::path& target, const fs::path& named) : named_(named) {
    // Short enough for any name the folder can hold.
    const std::string name = target.filename().string().substr(0, kMostTemporaryStem);
    std::string pattern = (FolderOf(target) / ("." + name + ".XXXXXX")).string();
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0) Fail(named_, errno);
    path_ = pattern;
  }
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;
  ~Temporary() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty()) ::unlink(path_.c_str());
  }

  // A replaced file keeps its owner where the user may keep it so.
  void Write(std::string_view bytes, mode_t mode, const struct stat* replaced) {
    if (replaced != nullptr) (void)::fchown(fd_, replaced->st_uid, replaced->st_gid);
    if (::fchmod(fd_, mode) != 0) Fail(named_, errno);
    WriteAll(fd_, bytes, named_);
    if (::fsync(fd_) != 0) Fail(named_, errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) Fail(named_, errno);
  }

  void RenameTo(const fs::path& target) {
    if (::rename(path_.c_str(), target.c_str()) != 0) Fail(named_, errno);
    path_.clear();
  }

 private:
  fs::path named_;
  fs::path path_;
  int fd_ = -1;
};

// The signals that end a process, held back while a temporary exists, so
// that none ends it with the temporary left behind; one that came meanwhile
// takes its course as soon as the temporary is renamed or removed.
class StopSignalsHeld {
 public:
  StopSignalsHeld() {
    sigset_t stops;
    sigemptyset(&stops);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) sigaddset(&stops, signal);
    ::pthread_sigmask(SIG_BLOCK, &stops, &saved_);
  }
  StopSignalsHeld(const StopSignalsHeld&) = delete;
  StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;
  ~StopSignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }

 private:
  sigset_t saved_{};
};

// The rename is on disk only once the folder is.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

OutputTarget ResolveOutput(const fs::path& file) {
  if (file.empty() || !file.has_filename()) Fail(file, "that is not a file name");
  struct stat st {};
  if (const std::optional<int> own = OwnDescriptor(file)) {
    const int flags = *own < 0 ? -1 : ::fcntl(*own, F_GETFL);
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) Fail(file, EBADF);
    return {OutputTarget::Kind::Direct, file};
  }
  if (::stat(file.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) Fail(file, EISDIR);
    if (!S_ISREG(st.st_mode)) {
      if (::access(file.c_str(), W_OK) != 0) Fail(file, errno);
      return {OutputTarget::Kind::Direct, file};
    }
    char real[PATH_MAX];
    if (::realpath(file.c_str(), real) == nullptr) Fail(file, errno);
    const fs::path target(real);
    RealFolder(file, FolderOf(target));
    if (::access(real, W_OK) != 0) Fail(file, errno);
    return {OutputTarget::Kind::Replace, target};
  }
  if (errno != ENOENT) Fail(file, errno);
  const fs::path end = FollowDanglingLinks(file);
  if (!end.has_filename()) Fail(file, "that is not a file name");
  return {OutputTarget::Kind::Create, RealFolder(file, FolderOf(end)) / end.filename()};
}

void WriteOutputFile(const fs::path& file, std::string_view bytes) {
  const OutputTarget target = ResolveOutput(file);
  if (target.kind == OutputTarget::Kind::Direct) return WriteDirect(file, bytes);
  mode_t mode = NewFileMode();
  struct stat st {};
  const bool replacing = target.kind == OutputTarget::Kind::Replace && ::stat(target.path.c_str(), &st) == 0;
  if (replacing) mode = st.st_mode & 07777;
  {
    const StopSignalsHeld held;  // outlives the temporary
    Temporary temporary(target.path, file);
    temporary.Write(bytes, mode, replacing ? &st : nullptr);
    temporary.RenameTo(target.path);
  }
  SyncFolder(FolderOf(target.path));
}

void WriteStandardOutput(std::string_view bytes) {
  const auto fail = [](int error) {
    throw OutputError("cannot write to standard output: " + std::string(std::strerror(error)));
  };
  // A closed pipe is a write error here, not the end of the process.
  struct sigaction ignore {}, saved {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, &saved);
  try {
    WriteEvery(STDOUT_FILENO, bytes, fail);
  } catch (...) {
    ::sigaction(SIGPIPE, &saved, nullptr);
    throw;
  }
  ::sigaction(SIGPIPE, &saved, nullptr);
  // A file system that reports a full disk only when the file is flushed.
  struct stat st {};
  if (!bytes.empty() && ::fstat(STDOUT_FILENO, &st) == 0 && S_ISREG(st.st_mode) &&
      ::fdatasync(STDOUT_FILENO) != 0 && errno != EINVAL && errno != EROFS)
    fail(errno);
}

void KeepStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    const int opened = ::open("/dev/null", O_RDONLY | O_NOCTTY);
    if (opened >= 0 && opened != fd) {
      ::dup2(opened, fd);
      ::close(opened);
    }
  }
}

}  // namespace trilloben
