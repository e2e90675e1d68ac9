// The standard-value files and the lookups made on them. Every value read is
// rounded to single precision, and every comparison and difference is made
// on single-precision values. Each Select* operation opens its file, makes
// its lookups and closes it before returning, so the files are read afresh
// for every design and at most one is open at a time.
//
// A lookup that cannot go on throws LookupStop; the calculations turn it
// into the stop they return, so nothing of it leaves this library.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "design/design_state.h"
#include "design/value_source.h"
#include "host/location.h"

namespace trilloben {

inline constexpr std::string_view kPotentiometerFile = "C:\\quorvelt\\POTARRAY.DAT";
inline constexpr std::string_view kOnePercentFile = "C:\\quorvelt\\1RESARY.DAT";
inline constexpr std::string_view kFivePercentFile = "C:\\quorvelt\\5RESARY.DAT";
inline constexpr std::string_view kTenPercentFile = "C:\\quorvelt\\10RESARY.DAT";

// Why a lookup stopped, the console's message for it, where, and the file
// it read.
struct LookupStop {
  StopCause cause = StopCause::None;
  std::string_view message;
  LocationCode where = 0;
  std::string_view file;
};

// An open value file, read only.
struct ValueFile {
  std::unique_ptr<ValueRecords> records;
  std::string_view dosPath;
};

// Opens the value file at a DOS path; a failure stops at `where`: "Path not
// found" for a missing directory, "File not found" for a missing file, and
// the console's messages for the other refusals.
ValueFile OpenValueFile(ValueSource& source, std::string_view dosPath, LocationCode where);

// Record n (from 1), rounded to single precision; past the end it reads as 0.
// n below 1 stops with "Bad record number"; a record that is not a finite
// number stops with "Bad value in file".
float ReadValueRecord(ValueFile& file, std::int64_t n);

// The file value nearest to `target`, ties to the lower value. A target below
// the first value stops with "Bad record number"; a file without a value
// above the target stops with "Value not found in file".
float FindNearestValue(ValueFile& file, float target);
// The first value in file order above `target`; a file without one stops
// with "Value not found in file".
float FindFirstValueAbove(ValueFile& file, float target);

struct TimingSplit {
  float resistorTarget = 0;       // ohms
  float potentiometerTarget = 0;  // ohms
  std::string_view resistorFile;
};

// The tolerance class table applied to the timing resistance.
TimingSplit SplitTiming(float resistance, float toleranceClass);

// The lookups of the calculations, on the targets in `d`, writing the chosen values.
void SelectResistor(DesignState& d, ValueSource& source, std::string_view resistorFile);
void SelectResistorAndPullUp(DesignState& d, ValueSource& source, std::string_view resistorFile);
void SelectPotentiometer(DesignState& d, ValueSource& source);

// Where the lookups stop.
inline constexpr LocationCode kAtSelectResistor = 0x0310'0010;
inline constexpr LocationCode kAtSelectResistorAndPullUp = 0x0310'0020;
inline constexpr LocationCode kAtSelectPotentiometer = 0x0310'0030;
inline constexpr LocationCode kAtRecordNumber = 0x0310'0040;
inline constexpr LocationCode kAtReadRecord = 0x0310'0050;
inline constexpr LocationCode kAtRecordValue = 0x0310'0060;
inline constexpr LocationCode kAtNearestValueScan = 0x0310'0070;
inline constexpr LocationCode kAtFirstValueAboveScan = 0x0310'0080;

}  // namespace trilloben
