// Where the calculations get their value files from. The program reads them
// from the host directory that stands for drive C:; tests, fuzz targets and
// the web page hand them files held in memory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "design/value_file.h"

namespace trilloben {

// An open value file, read record by record.
class ValueRecords {
 public:
  virtual ~ValueRecords() = default;
  // A short last record counts, its missing bytes as zeros.
  virtual std::int64_t Count() const = 0;
  // Record n, 1 to Count(); false when the device fails.
  virtual bool Read(std::int64_t n, ValueRecord& record) = 0;
};

// Why a value file could not be used.
enum class StopCause : std::uint8_t {
  None,
  NoFile,            // the folder is there, the file is not
  NoFolder,
  PermissionDenied,
  TooManyOpen,       // the process or the system has no file left to open
  ReadFailed,        // the device failed while the file was read
  NotReadable,       // anything else that keeps the file from being opened
  NothingAtOrBelow,  // the file's first value is above the target
  NothingAbove,      // no value of the file is above the target
  NotANumber,        // a record holds no finite number
};
// The console's message for each cause.
std::string_view ConsoleMessage(StopCause cause);

struct OpenedValues {
  std::unique_ptr<ValueRecords> records;  // null when the open failed
  StopCause failure = StopCause::None;    // then why
  bool failedReading = false;             // the file opened but its size could not be read
};

class ValueSource {
 public:
  virtual ~ValueSource() = default;
  // `dosPath` such as "C:\quorvelt\POTARRAY.DAT".
  virtual OpenedValues Open(std::string_view dosPath) = 0;
  // The folder the file is looked for in, as the user knows it.
  virtual std::string FolderOf(std::string_view dosPath) const = 0;
};

// Drive C: as a host directory; each path component matched without regard to case.
class DriveCValues final : public ValueSource {
 public:
  explicit DriveCValues(std::filesystem::path driveC) : driveC_(std::move(driveC)) {}
  OpenedValues Open(std::string_view dosPath) override;
  std::string FolderOf(std::string_view dosPath) const override;

 private:
  std::filesystem::path driveC_;
};

// Files held in memory by DOS path, matched without regard to case. A path
// whose folder holds no file at all is a missing directory.
class MemoryValues final : public ValueSource {
 public:
  void Put(std::string_view dosPath, std::vector<std::uint8_t> bytes);
  void Put(std::string_view dosPath, const std::vector<double>& values);
  OpenedValues Open(std::string_view dosPath) override;
  std::string FolderOf(std::string_view dosPath) const override;

 private:
  std::map<std::string, std::vector<std::uint8_t>> files_;  // by upper-case DOS path
};

}  // namespace trilloben
