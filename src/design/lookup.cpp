#include "design/lookup.h"

#include <cerrno>
#include <cmath>
#include <span>

#include "design/drive_c.h"
#include "design/value_file.h"
#include "screen/single.h"

namespace trilloben {
namespace {

// The console's message for a refused open.
std::string_view OpenFailure(int error) {
  switch (error) {
    case ENOENT: return "File not found";
    case ENOTDIR: return "Path not found";
    case EACCES:
    case EPERM:
    case EROFS: return "Permission denied";
    case EMFILE:
    case ENFILE: return "Too many files";
    case EIO: return "Device I/O error";
    default: return "Path/File access error";
  }
}

std::int64_t RecordCount(Program& p, std::FILE* file) {
  if (std::fseek(file, 0, SEEK_END) != 0) FatalStop(p.screen, "Device I/O error", kAtReadRecord);
  const long bytes = std::ftell(file);
  if (bytes < 0) FatalStop(p.screen, "Device I/O error", kAtReadRecord);
  constexpr auto kRecord = static_cast<long>(kValueRecordBytes);
  return (bytes + kRecord - 1) / kRecord;
}

struct ToleranceRow {
  float toleranceClass;
  float resistorFraction;
  float potentiometerFraction;
  std::string_view resistorFile;
};

// Compared for equality in this order; any other class takes the first row's split and file.
constexpr ToleranceRow kToleranceClasses[] = {
    {1.0f, 0.02f, 0.98f, kOnePercentFile},
    {5.0f, 0.1f, 0.9f, kFivePercentFile},
    {10.0f, 0.2f, 0.8f, kTenPercentFile},
};

// R minus R times the fraction, in double, then stored.
float TargetAfter(float resistance, float fraction) {
  const double r = resistance;
  return RoundToSingle(r - r * static_cast<double>(fraction));
}

}  // namespace

ValueFile OpenValueFile(Program& p, std::string_view dosPath, LocationCode where) {
  const DrivePath found = FindOnDriveC(p.driveC, dosPath);
  if (found.found == DrivePath::Found::NoDirectory) FatalStop(p.screen, "Path not found", where);
  if (found.found == DrivePath::Found::NoFile) FatalStop(p.screen, "File not found", where);
  std::error_code error;
  if (std::filesystem::is_directory(found.host, error))
    FatalStop(p.screen, "Path/File access error", where);
  errno = 0;
  ValueFile file;
  file.handle.reset(std::fopen(found.host.c_str(), "rb"));
  if (!file.handle) FatalStop(p.screen, OpenFailure(errno), where);
  file.records = RecordCount(p, file.handle.get());
  return file;
}

float ReadValueRecord(Program& p, ValueFile& file, std::int64_t n) {
  if (n < 1) FatalStop(p.screen, "Bad record number", kAtRecordNumber);
  if (n > file.records) return 0;
  ValueRecord record{};
  const long offset = static_cast<long>((n - 1) * static_cast<std::int64_t>(kValueRecordBytes));
  if (std::fseek(file.handle.get(), offset, SEEK_SET) != 0)
    FatalStop(p.screen, "Device I/O error", kAtReadRecord);
  (void)std::fread(record.data(), 1, record.size(), file.handle.get());
  if (std::ferror(file.handle.get())) FatalStop(p.screen, "Device I/O error", kAtReadRecord);
  const float value = RoundToSingle(DecodeValueRecord(record));
  if (!std::isfinite(value)) FatalStop(p.screen, "Bad value in file", kAtRecordValue);
  return value;
}

namespace {

// The first record n, in file order, whose value exceeds `target`, with that
// value. The records past the end all read 0, so once the scan is past the
// end without a find it never finds one.
struct Found {
  std::int64_t n;
  float value;
};
Found FirstRecordAbove(Program& p, ValueFile& file, float target, LocationCode where) {
  for (std::int64_t n = 1;; ++n) {
    const float value = ReadValueRecord(p, file, n);
    if (value > target) return {n, value};
    if (n > file.records) FatalStop(p.screen, "Value not found in file", where);
  }
}

}  // namespace

float FindNearestValue(Program& p, ValueFile& file, float target) {
  const Found above = FirstRecordAbove(p, file, target, kAtNearestValueScan);
  const float dAbove = RoundToSingle(static_cast<double>(above.value) - target);
  const float below = ReadValueRecord(p, file, above.n - 1);
  const float dBelow = RoundToSingle(static_cast<double>(target) - below);
  return dAbove < dBelow ? above.value : below;
}

float FindFirstValueAbove(Program& p, ValueFile& file, float target) {
  return FirstRecordAbove(p, file, target, kAtFirstValueAboveScan).value;
}

std::string_view SplitTiming(Program& p, float resistance, float toleranceClass) {
  ToleranceRow row = kToleranceClasses[0];
  for (const ToleranceRow& candidate : kToleranceClasses) {
    if (toleranceClass == candidate.toleranceClass) {
      row = candidate;
      break;
    }
  }
  p.design.resistorTarget = TargetAfter(resistance, row.resistorFraction);
  p.design.potentiometerTarget = TargetAfter(resistance, row.potentiometerFraction);
  return row.resistorFile;
}

void SelectResistor(Program& p, std::string_view resistorFile) {
  ValueFile file = OpenValueFile(p, resistorFile, kAtSelectResistor);
  p.design.chosenResistor = FindNearestValue(p, file, p.design.resistorTarget);
}

void SelectResistorAndPullUp(Program& p, std::string_view resistorFile) {
  ValueFile file = OpenValueFile(p, resistorFile, kAtSelectResistorAndPullUp);
  p.design.chosenResistor = FindNearestValue(p, file, p.design.resistorTarget);
  p.design.chosenPullUp = FindNearestValue(p, file, p.design.pullUpTarget);
}

void SelectPotentiometer(Program& p) {
  ValueFile file = OpenValueFile(p, kPotentiometerFile, kAtSelectPotentiometer);
  p.design.chosenPotentiometer = FindFirstValueAbove(p, file, p.design.potentiometerTarget);
}

}  // namespace trilloben
