#include "files/output_checks.h"

#include <dirent.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "files/output_file.h"
#include "files/printable.h"

namespace trilloben {

namespace fs = std::filesystem;

namespace {

// Drive C: holds a folder of four files; a walk this deep and this long
// covers any sane copy of it and stays quick on a huge one.
constexpr int kDeepestWalk = 3;
constexpr int kMostEntries = 10000;

struct Output {
  const NamedPath* named;
  OutputTarget target;
};

std::string Shown(const fs::path& file) { return PrintableText(file.string(), 200); }

std::optional<fs::path> RealPath(const fs::path& file) {
  char real[PATH_MAX];
  if (::realpath(file.c_str(), real) == nullptr) return std::nullopt;
  return fs::path(real);
}

// Regular files only: a device or a terminal may well be named twice.
bool SameRegularFile(const std::optional<FileIdentity>& a, const std::optional<FileIdentity>& b) {
  return a && b && a->regular && b->regular && *a == *b;
}

bool Overlap(const OutputTarget& a, const OutputTarget& b) {
  const bool direct = a.kind == OutputTarget::Kind::Direct || b.kind == OutputTarget::Kind::Direct;
  return (!direct && a.path == b.path) || SameRegularFile(a.existing, b.existing);
}

bool Inside(const fs::path& file, const fs::path& folder) {
  const fs::path relative = file.lexically_relative(folder);
  return !relative.empty() && *relative.begin() != "..";
}

// What a folder the program only reads stands for: the folder itself,
// wherever its own links lead, and every file in it (so that a hard link
// elsewhere to one of them is known too).
struct ReadOnlyArea {
  std::vector<fs::path> folders;
  std::vector<FileIdentity> files;

  bool Holds(const fs::path& real, const std::optional<FileIdentity>& identity) const {
    for (const fs::path& folder : folders)
      if (real == folder || Inside(real, folder)) return true;
    if (identity && identity->regular)
      for (const FileIdentity& file : files)
        if (file == *identity) return true;
    return false;
  }
};

void Walk(const fs::path& folder, int depth, int& entries, ReadOnlyArea& area) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    if (++entries > kMostEntries) break;
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    const fs::path path = folder / std::string(name);
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) continue;
    if (S_ISLNK(st.st_mode)) {
      const std::optional<fs::path> real = RealPath(path);
      const std::optional<FileIdentity> identity = IdentityAt(path);
      if (!real || !identity) continue;
      if (identity->regular) area.files.push_back(*identity);
      else area.folders.push_back(*real);
      if (!identity->regular && depth < kDeepestWalk) Walk(*real, depth + 1, entries, area);
    } else if (S_ISREG(st.st_mode)) {
      area.files.push_back({static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino), true});
    } else if (S_ISDIR(st.st_mode) && depth < kDeepestWalk) {
      Walk(path, depth + 1, entries, area);
    }
  }
  ::closedir(dir);
}

std::optional<ReadOnlyArea> AreaOf(const fs::path& folder) {
  const std::optional<fs::path> real = RealPath(folder);
  if (!real) return std::nullopt;
  ReadOnlyArea area;
  area.folders.push_back(*real);
  int entries = 0;
  Walk(*real, 1, entries, area);
  return area;
}

}  // namespace

std::optional<std::string> OutputsProblem(const std::vector<NamedPath>& outputs,
                                          const std::vector<NamedPath>& inputs,
                                          const std::optional<fs::path>& readOnlyFolder) {
  std::vector<Output> resolved;
  for (const NamedPath& named : outputs) {
    try {
      resolved.push_back({&named, ResolveOutput(named.path)});
    } catch (const OutputError& e) {
      return named.option + ": " + e.what();
    }
  }
  // Looking through drive C: costs a system call a file: only when an output needs it.
  const std::optional<ReadOnlyArea> area =
      readOnlyFolder && !resolved.empty() ? AreaOf(*readOnlyFolder) : std::nullopt;
  for (std::size_t i = 0; i < resolved.size(); ++i) {
    const Output& out = resolved[i];
    const std::string named = out.named->option + " " + Shown(out.named->path);
    for (const NamedPath& input : inputs)
      if (SameRegularFile(out.target.existing, IdentityAt(input.path)))
        return named + " would overwrite " + input.option;
    for (std::size_t j = 0; j < i; ++j)
      if (Overlap(resolved[j].target, out.target))
        return named + " is the same file as " + resolved[j].named->option + " " +
               Shown(resolved[j].named->path);
    const std::optional<fs::path> real =
        out.target.kind == OutputTarget::Kind::Direct ? RealPath(out.target.path) : out.target.path;
    if (area && ((real && area->Holds(*real, out.target.existing)) ||
                 (!real && area->Holds(fs::path(), out.target.existing))))
      return named + " is inside drive C: (" + Shown(*readOnlyFolder) + "), which is never written";
  }
  std::vector<std::pair<fs::path, OutputTarget>> checked;
  for (const Output& out : resolved) checked.emplace_back(out.named->path, out.target);
  RememberChecked(checked);
  return std::nullopt;
}

}  // namespace trilloben
