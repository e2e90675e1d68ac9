// Writing a program output (a snapshot, a picture, an export) to a path the
// user named. Every output goes through here, so one place decides how a
// file is replaced and what a failure says.
//
// A regular file, or a path that does not exist yet, is written to a
// temporary file beside it and renamed over it once the whole content is on
// disk: a failure leaves the old file (or nothing) and removes only the
// temporary. A symbolic link is followed, so its target is written and the
// link stays. An existing file that is not a regular file (a device, a FIFO,
// a terminal) is written directly and never removed; so is whatever
// /dev/stdout, /dev/stderr or /dev/fd/N stand for, through the descriptor
// itself, so that `>>` appends.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace trilloben {

// An output that could not be written; what() is one line that names the
// path and the reason.
struct OutputError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Which file a path or descriptor stands for.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool regular = false;
  bool operator==(const FileIdentity&) const = default;
};

// The file `file` names (links followed); nothing when there is none.
std::optional<FileIdentity> IdentityAt(const std::filesystem::path& file);

// Where the bytes for a named output path will go.
struct OutputTarget {
  enum class Kind {
    Direct,   // an existing non-regular file or an open descriptor, written in place
    Replace,  // an existing regular file, replaced through a temporary
    Create,   // a new file, made through a temporary
  };
  Kind kind = Kind::Create;
  // The file actually written: links and ".." resolved for Replace and
  // Create (its folder exists); the path as given for Direct.
  std::filesystem::path path;
  // The file as it stands (Direct, Replace), and the folder that Replace
  // and Create write in.
  std::optional<FileIdentity> existing;
  std::optional<FileIdentity> folder;
};

// Resolves `file` as WriteOutputFile will write it, and checks that it can
// be: the folder exists and may be written, an existing file may be
// written. Throws OutputError with the reason when not.
OutputTarget ResolveOutput(const std::filesystem::path& file);

// Writes `bytes` as the whole content of `file`. When `file` was checked
// (RememberChecked), a file that no longer resolves to what was checked (a
// link put in its place, a folder swapped) is refused. Throws OutputError.
void WriteOutputFile(const std::filesystem::path& file, std::string_view bytes);

// Notes what the run's outputs resolved to when they were checked against
// its inputs and drive C:, for WriteOutputFile to hold each to; what an
// earlier run checked and never wrote is forgotten.
void RememberChecked(const std::vector<std::pair<std::filesystem::path, OutputTarget>>& checked);

// Writes `bytes` to standard output, all of them, and makes sure they left
// the process. Throws OutputError ("cannot write to standard output: ...").
void WriteStandardOutput(std::string_view bytes);

// Makes sure descriptors 0 to 2 are open: a closed one gets /dev/null opened
// for reading, so that a write to a closed stdout fails as it should instead
// of landing in the first file the program opens.
void KeepStandardDescriptors();

}  // namespace trilloben
