#include "design/value_source.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "design/drive_c.h"
#include "files/input_file.h"
#include "host/no_case.h"

namespace trilloben {
namespace {

StopCause OpenFailure(int error) {
  switch (error) {
    case ENOENT: return StopCause::NoFile;
    case ENOTDIR: return StopCause::NoFolder;
    case EACCES:
    case EPERM:
    case EROFS: return StopCause::PermissionDenied;
    case EMFILE:
    case ENFILE: return StopCause::TooManyOpen;
    case EIO: return StopCause::ReadFailed;
    default: return StopCause::NotReadable;
  }
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

class HostFileRecords final : public ValueRecords {
 public:
  HostFileRecords(std::FILE* file, std::int64_t count) : file_(file), count_(count) {}
  std::int64_t Count() const override { return count_; }
  // The scans read in file order: only a step back seeks, so the reads
  // come from the stream's buffer.
  bool Read(std::int64_t n, ValueRecord& record) override {
    record = {};
    if (n != next_) {
      const long offset = static_cast<long>((n - 1) * static_cast<std::int64_t>(kValueRecordBytes));
      if (std::fseek(file_.get(), offset, SEEK_SET) != 0) return false;
    }
    const std::size_t got = std::fread(record.data(), 1, record.size(), file_.get());
    if (std::ferror(file_.get())) return false;
    next_ = got == record.size() ? n + 1 : 0;
    return true;
  }

 private:
  std::unique_ptr<std::FILE, FileCloser> file_;
  std::int64_t count_;
  std::int64_t next_ = 0;  // the record the stream stands at; 0 after a seek is due
};

std::int64_t RecordsIn(std::int64_t bytes) {
  constexpr auto kRecord = static_cast<std::int64_t>(kValueRecordBytes);
  return (bytes + kRecord - 1) / kRecord;
}

class MemoryRecords final : public ValueRecords {
 public:
  explicit MemoryRecords(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
  std::int64_t Count() const override { return RecordsIn(static_cast<std::int64_t>(bytes_.size())); }
  bool Read(std::int64_t n, ValueRecord& record) override {
    record = {};
    const auto from = static_cast<std::size_t>(n - 1) * kValueRecordBytes;
    if (from >= bytes_.size()) return true;
    // A short last record reads as if padded with zeros.
    const std::size_t count = std::min(kValueRecordBytes, bytes_.size() - from);
    std::memcpy(record.data(), bytes_.data() + from, count);
    return true;
  }

 private:
  const std::vector<std::uint8_t>& bytes_;
};

std::string UpperPath(std::string_view dosPath) {
  std::string upper(dosPath);
  for (char& ch : upper) ch = UpperAscii(ch);
  return upper;
}

std::string_view FolderPart(std::string_view dosPath) {
  const std::size_t cut = dosPath.rfind('\\');
  return cut == std::string_view::npos ? std::string_view() : dosPath.substr(0, cut);
}

}  // namespace

std::string_view ConsoleMessage(StopCause cause) {
  switch (cause) {
    case StopCause::None: break;
    case StopCause::NoFile: return "File not found";
    case StopCause::NoFolder: return "Path not found";
    case StopCause::PermissionDenied: return "Permission denied";
    case StopCause::TooManyOpen: return "Too many files";
    case StopCause::ReadFailed: return "Device I/O error";
    case StopCause::NotReadable: return "Path/File access error";
    case StopCause::NothingAtOrBelow: return "Bad record number";
    case StopCause::NothingAbove: return "Value not found in file";
    case StopCause::NotANumber: return "Bad value in file";
  }
  return {};
}

OpenedValues DriveCValues::Open(std::string_view dosPath) {
  const DrivePath found = FindOnDriveC(driveC_, dosPath);
  if (found.found == DrivePath::Found::NoDirectory) return {nullptr, StopCause::NoFolder};
  if (found.found == DrivePath::Found::NoFile) return {nullptr, StopCause::NoFile};
  // Only a regular file: a FIFO would wait for a writer for ever, a device
  // might never end.
  int error = 0;
  const int fd = OpenRegularFile(found.host, error);
  if (fd < 0) return {nullptr, OpenFailure(error)};
  std::unique_ptr<std::FILE, FileCloser> file(::fdopen(fd, "rb"));
  if (!file) {
    error = errno;
    ::close(fd);
    return {nullptr, OpenFailure(error)};
  }
  if (std::fseek(file.get(), 0, SEEK_END) != 0) return {nullptr, StopCause::ReadFailed, true};
  const long bytes = std::ftell(file.get());
  if (bytes < 0) return {nullptr, StopCause::ReadFailed, true};
  return {std::make_unique<HostFileRecords>(file.release(), RecordsIn(bytes)), {}};
}

std::string DriveCValues::FolderOf(std::string_view dosPath) const {
  std::filesystem::path folder = driveC_;
  std::string_view rest = FolderPart(dosPath);
  if (rest.size() >= 2 && rest[1] == ':') rest.remove_prefix(2);
  while (!rest.empty()) {
    const std::size_t cut = rest.find('\\');
    if (cut != 0) folder /= std::string(rest.substr(0, cut));
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + 1);
  }
  return folder.string();
}

void MemoryValues::Put(std::string_view dosPath, std::vector<std::uint8_t> bytes) {
  files_[UpperPath(dosPath)] = std::move(bytes);
}

void MemoryValues::Put(std::string_view dosPath, const std::vector<double>& values) {
  std::vector<std::uint8_t> bytes;
  for (const double value : values) {
    const ValueRecord record = EncodeValueRecord(value);
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  Put(dosPath, std::move(bytes));
}

OpenedValues MemoryValues::Open(std::string_view dosPath) {
  const auto file = files_.find(UpperPath(dosPath));
  if (file != files_.end()) return {std::make_unique<MemoryRecords>(file->second), {}};
  const std::string folder = UpperPath(FolderPart(dosPath)) + "\\";
  for (const auto& [path, bytes] : files_)
    if (path.starts_with(folder)) return {nullptr, StopCause::NoFile};
  return {nullptr, StopCause::NoFolder};
}

std::string MemoryValues::FolderOf(std::string_view dosPath) const {
  return std::string(FolderPart(dosPath));
}

}  // namespace trilloben
