#include "design/lookup.h"

#include <cmath>

#include "screen/single.h"

namespace trilloben {
namespace {

[[noreturn]] void Stop(StopCause cause, LocationCode where, std::string_view file) {
  throw LookupStop{cause, ConsoleMessage(cause), where, file};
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

// The first record n, in file order, whose value exceeds `target`, with that
// value. The records past the end all read 0, so once the scan is past the
// end without a find it never finds one.
struct Found {
  std::int64_t n;
  float value;
};
Found FirstRecordAbove(ValueFile& file, float target, LocationCode where) {
  const std::int64_t records = file.records->Count();
  for (std::int64_t n = 1;; ++n) {
    const float value = ReadValueRecord(file, n);
    if (value > target) return {n, value};
    if (n > records) Stop(StopCause::NothingAbove, where, file.dosPath);
  }
}

}  // namespace

ValueFile OpenValueFile(ValueSource& source, std::string_view dosPath, LocationCode where) {
  OpenedValues opened = source.Open(dosPath);
  if (!opened.records) Stop(opened.failure, opened.failedReading ? kAtReadRecord : where, dosPath);
  return {std::move(opened.records), dosPath};
}

float ReadValueRecord(ValueFile& file, std::int64_t n) {
  if (n < 1) Stop(StopCause::NothingAtOrBelow, kAtRecordNumber, file.dosPath);
  if (n > file.records->Count()) return 0;
  ValueRecord record{};
  if (!file.records->Read(n, record)) Stop(StopCause::ReadFailed, kAtReadRecord, file.dosPath);
  const float value = RoundToSingle(DecodeValueRecord(record));
  if (!std::isfinite(value)) Stop(StopCause::NotANumber, kAtRecordValue, file.dosPath);
  return value;
}

float FindNearestValue(ValueFile& file, float target) {
  const Found above = FirstRecordAbove(file, target, kAtNearestValueScan);
  const float dAbove = RoundToSingle(static_cast<double>(above.value) - target);
  const float below = ReadValueRecord(file, above.n - 1);
  const float dBelow = RoundToSingle(static_cast<double>(target) - below);
  return dAbove < dBelow ? above.value : below;
}

float FindFirstValueAbove(ValueFile& file, float target) {
  return FirstRecordAbove(file, target, kAtFirstValueAboveScan).value;
}

TimingSplit SplitTiming(float resistance, float toleranceClass) {
  ToleranceRow row = kToleranceClasses[0];
  for (const ToleranceRow& candidate : kToleranceClasses) {
    if (toleranceClass == candidate.toleranceClass) {
      row = candidate;
      break;
    }
  }
  return {TargetAfter(resistance, row.resistorFraction),
          TargetAfter(resistance, row.potentiometerFraction), row.resistorFile};
}

void SelectResistor(DesignState& d, ValueSource& source, std::string_view resistorFile) {
  ValueFile file = OpenValueFile(source, resistorFile, kAtSelectResistor);
  d.chosenResistor = FindNearestValue(file, d.resistorTarget);
}

void SelectResistorAndPullUp(DesignState& d, ValueSource& source, std::string_view resistorFile) {
  ValueFile file = OpenValueFile(source, resistorFile, kAtSelectResistorAndPullUp);
  d.chosenResistor = FindNearestValue(file, d.resistorTarget);
  d.chosenPullUp = FindNearestValue(file, d.pullUpTarget);
}

void SelectPotentiometer(DesignState& d, ValueSource& source) {
  ValueFile file = OpenValueFile(source, kPotentiometerFile, kAtSelectPotentiometer);
  d.chosenPotentiometer = FindFirstValueAbove(file, d.potentiometerTarget);
}

}  // namespace trilloben
