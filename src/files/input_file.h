// Reading the files the user names: key files, value lists, value files.
// Nothing here waits on a FIFO that nobody writes, and nothing reads without
// end from /dev/zero or a huge sparse file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace trilloben {

// The most a key file, a value list or a value file read whole may hold.
inline constexpr std::size_t kMostInputBytes = 4u << 20;  // 4 MiB

// An input that could not be read; what() is one line naming the file and
// the reason. `tooLarge` tells a file past the cap from one that failed.
struct InputError : std::runtime_error {
  InputError(const std::string& what, bool pastCap)
      : std::runtime_error(what), tooLarge(pastCap) {}
  bool tooLarge;
};

// The whole content of `file`, at most `most` bytes (checked from its size,
// then again while reading). Pipes and terminals are read as they come; a
// folder is refused. Throws InputError naming the file as `what` (for
// example "key file x.keys").
std::string ReadInputFile(const std::filesystem::path& file, const std::string& what,
                          std::size_t most = kMostInputBytes);

// The same for a file that is stored, never streamed (a value file): a FIFO
// is refused at once, never waited on.
std::string ReadStoredInputFile(const std::filesystem::path& file, const std::string& what,
                                 std::size_t most = kMostInputBytes);

// Why `dir` cannot be used as a folder, in the system's words ("Permission
// denied", "Too many levels of symbolic links"); nothing when it can.
std::optional<std::string> FolderProblem(const std::filesystem::path& dir);

// Opens `file` for reading only when it is a regular file, without ever
// blocking on the open (a FIFO is refused at once). Returns the descriptor
// (blocking from then on, close-on-exec), or -1 with `error` set to the
// errno reason: EISDIR for a folder, EINVAL for any other file that is not
// a regular file.
int OpenRegularFile(const std::filesystem::path& file, int& error);

}  // namespace trilloben
