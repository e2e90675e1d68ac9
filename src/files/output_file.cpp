#include "files/output_file.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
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

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

FileIdentity IdentityOf(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino), S_ISREG(st.st_mode)};
}

// A descriptor closed on every way out.
struct Descriptor {
  int fd = -1;
  Descriptor() = default;
  explicit Descriptor(int opened) : fd(opened) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// The folder an output is written in, opened once: everything after is
// done relative to it, so that a folder or link swapped meanwhile changes
// nothing of where the bytes go.
int OpenFolder(const fs::path& folder, const std::optional<FileIdentity>& checked, const fs::path& named) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) Fail(named, errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || (checked && IdentityOf(st) != *checked)) {
    ::close(fd);
    Fail(named, "its folder changed while it was being written");
  }
  return fd;
}

// A temporary beside `target` in the folder `dir`, removed unless it was
// renamed into place.
class Temporary {
 public:
  Temporary(int dir, const fs::path& target, const fs::path& named) : dir_(dir), named_(named) {
    // Short enough for any name the folder can hold.
    const std::string stem = "." + target.filename().string().substr(0, kMostTemporaryStem) + ".";
    static unsigned serial = 0;
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
      const auto stamp = static_cast<unsigned long long>(
          std::chrono::steady_clock::now().time_since_epoch().count());
      char suffix[7];
      std::snprintf(suffix, sizeof suffix, "%06llx",
                    (stamp ^ (static_cast<unsigned long long>(::getpid()) << 20) ^ ++serial) & 0xFFFFFFu);
      name_ = stem + suffix;
      fd_ = ::openat(dir_, name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (fd_ < 0 && errno != EEXIST) Fail(named_, errno);
    }
    if (fd_ < 0) Fail(named_, EEXIST);
  }
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;
  ~Temporary() {
    if (fd_ >= 0) ::close(fd_);
    if (!name_.empty()) ::unlinkat(dir_, name_.c_str(), 0);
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
    if (::renameat(dir_, name_.c_str(), dir_, target.filename().c_str()) != 0) Fail(named_, errno);
    name_.clear();
  }

 private:
  int dir_;
  fs::path named_;
  std::string name_;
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

// What each checked output resolved to when it was checked.
std::mutex gCheckedMutex;
std::map<std::string, OutputTarget> gChecked;

// Each check holds for the one write that follows it.
std::optional<OutputTarget> TakeCheckedTarget(const fs::path& file) {
  const std::lock_guard lock(gCheckedMutex);
  const auto found = gChecked.find(file.string());
  if (found == gChecked.end()) return std::nullopt;
  OutputTarget checked = found->second;
  gChecked.erase(found);
  return checked;
}

// Whether `now` writes where `checked` was found fit to: the same device
// or descriptor written in place, or the same file name in the same folder.
bool SameAsChecked(const OutputTarget& now, const OutputTarget& checked) {
  const bool direct = now.kind == OutputTarget::Kind::Direct;
  if (direct != (checked.kind == OutputTarget::Kind::Direct)) return false;
  if (direct) return now.existing == checked.existing;
  return now.path == checked.path && now.folder == checked.folder;
}

// Writes in place what is not a regular file (a device, a FIFO, a
// descriptor), as long as it is still the file that was resolved.
void WriteDirect(const fs::path& file, const OutputTarget& target, std::string_view bytes) {
  if (const std::optional<int> own = OwnDescriptor(file)) return WriteAll(*own, bytes, file);
  const Descriptor out(::open(file.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
  if (out.fd < 0) Fail(file, errno);
  struct stat st {};
  if (::fstat(out.fd, &st) != 0 || (target.existing && IdentityOf(st) != *target.existing))
    Fail(file, "it changed while being looked at");
  WriteAll(out.fd, bytes, file);
}

}  // namespace

std::optional<FileIdentity> IdentityAt(const fs::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return std::nullopt;
  return IdentityOf(st);
}

OutputTarget ResolveOutput(const fs::path& file) {
  if (file.empty() || !file.has_filename()) Fail(file, "that is not a file name");
  struct stat st {};
  if (const std::optional<int> own = OwnDescriptor(file)) {
    const int flags = *own < 0 ? -1 : ::fcntl(*own, F_GETFL);
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) Fail(file, EBADF);
    if (::fstat(*own, &st) != 0) Fail(file, errno);
    return {OutputTarget::Kind::Direct, file, IdentityOf(st), std::nullopt};
  }
  if (::stat(file.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) Fail(file, EISDIR);
    if (!S_ISREG(st.st_mode)) {
      if (::access(file.c_str(), W_OK) != 0) Fail(file, errno);
      return {OutputTarget::Kind::Direct, file, IdentityOf(st), std::nullopt};
    }
    char real[PATH_MAX];
    if (::realpath(file.c_str(), real) == nullptr) Fail(file, errno);
    const fs::path target(real);
    const fs::path folder = RealFolder(file, FolderOf(target));
    if (::access(real, W_OK) != 0) Fail(file, errno);
    return {OutputTarget::Kind::Replace, target, IdentityOf(st), IdentityAt(folder)};
  }
  if (errno != ENOENT) Fail(file, errno);
  const fs::path end = FollowDanglingLinks(file);
  if (!end.has_filename()) Fail(file, "that is not a file name");
  const fs::path folder = RealFolder(file, FolderOf(end));
  return {OutputTarget::Kind::Create, folder / end.filename(), std::nullopt, IdentityAt(folder)};
}

void RememberChecked(const std::vector<std::pair<fs::path, OutputTarget>>& checked) {
  const std::lock_guard lock(gCheckedMutex);
  gChecked.clear();
  for (const auto& [file, target] : checked) gChecked.insert_or_assign(file.string(), target);
}

void WriteOutputFile(const fs::path& file, std::string_view bytes) {
  const OutputTarget target = ResolveOutput(file);
  if (const std::optional<OutputTarget> checked = TakeCheckedTarget(file); checked && !SameAsChecked(target, *checked))
    Fail(file, "it is not the file it was when it was checked (a link or folder was put in its place)");
  if (target.kind == OutputTarget::Kind::Direct) return WriteDirect(file, target, bytes);
  const Descriptor folder(OpenFolder(FolderOf(target.path), target.folder, file));
  mode_t mode = NewFileMode();
  struct stat st {};
  bool replacing = false;
  if (::fstatat(folder.fd, target.path.filename().c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    // A link put in the file's place is replaced, never followed.
    replacing = S_ISREG(st.st_mode);
    if (replacing) mode = st.st_mode & 07777;
  }
  {
    const StopSignalsHeld held;  // outlives the temporary
    Temporary temporary(folder.fd, target.path, file);
    temporary.Write(bytes, mode, replacing ? &st : nullptr);
    temporary.RenameTo(target.path);
  }
  ::fsync(folder.fd);  // the rename is on disk only once the folder is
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
