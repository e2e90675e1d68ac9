// A folder of a test's own, and the whole text of a file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace trilloben::testing {

// A new folder under the system's temporary folder, its name starting
// "trilloben-WHAT-"; removed with all it holds when done, made writable
// again first, since tests take permissions away.
struct TempDir {
  explicit TempDir(std::string_view what = "test");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::filesystem::path path;
};

// The file's bytes; empty when it cannot be read.
std::string ReadText(const std::filesystem::path& file);

}  // namespace trilloben::testing
