// The lookups on small fixture files, the tolerance split, drive C: and the
// fatal stops of the value files.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "design/drive_c.h"
#include "design/lookup.h"
#include "stage_support.h"

namespace trilloben {
namespace {

using testing::ExpectFatalStop;
using testing::FixtureDrive;
using testing::StageRun;

// Opens `name` under C:\quorvelt of the drive and runs `lookup` on it.
float Lookup(const FixtureDrive& drive, std::string_view dosPath,
             float (*lookup)(Program&, ValueFile&, float), float target) {
  StageRun run(drive.root());
  float result = -1;
  run.Run([&](Program& p) {
    ValueFile file = OpenValueFile(p, dosPath, kAtSelectResistor);
    result = lookup(p, file, target);
  });
  EXPECT_FALSE(run.ended) << run.Row(2);
  return result;
}

TEST(FindNearestValue, PicksTheNearestTiesToTheLower) {
  FixtureDrive drive;
  drive.Write("1RESARY.DAT", {10, 12, 15});
  const struct {
    float target, expected;
  } cases[] = {{12, 12}, {11, 10}, {11.5f, 12}, {10, 10}, {14.9f, 15}, {13.5f, 12}, {13.6f, 15}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    EXPECT_EQ(Lookup(drive, kOnePercentFile, FindNearestValue, c.target), c.expected);
  }
}

TEST(Lookups, CompareSinglePrecisionValues) {
  // The record 1440.0004 reads as the single 1440.0004f, which equals the
  // target: it is not above it.
  FixtureDrive drive;
  drive.Write("POTARRAY.DAT", {1440.0004, 2000});
  drive.Write("1RESARY.DAT", {1440.0004, 1440.001});
  EXPECT_EQ(Lookup(drive, kPotentiometerFile, FindFirstValueAbove, 1440.0004f), 2000);
  EXPECT_EQ(Lookup(drive, kOnePercentFile, FindNearestValue, 1440.0004f), 1440.0004f);
}

TEST(FindNearestValue, StopsAtTheFirstValueAboveInFileOrder) {
  // Not ascending: 15 is nearer to 14, but the scan stops at 20 and weighs
  // it against the record before it.
  FixtureDrive drive;
  drive.Write("1RESARY.DAT", {10, 20, 15, 30});
  EXPECT_EQ(Lookup(drive, kOnePercentFile, FindNearestValue, 14), 10);
  EXPECT_EQ(Lookup(drive, kOnePercentFile, FindNearestValue, 16), 20);
}

TEST(FindFirstValueAbove, PassesOverAnEqualValue) {
  FixtureDrive drive;
  drive.Write("POTARRAY.DAT", {100, 200, 500});
  const struct {
    float target, expected;
  } cases[] = {{200, 500}, {50, 100}, {0.03f, 100}, {199.99f, 200}, {0, 100}, {-5, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    EXPECT_EQ(Lookup(drive, kPotentiometerFile, FindFirstValueAbove, c.target), c.expected);
  }
}

TEST(ReadValueRecord, RoundsToSingleAndReadsZeroPastTheEnd) {
  FixtureDrive drive;
  const auto file = drive.Write("1RESARY.DAT", {1.02, 4.7e6});
  // A short last record: its missing bytes count as zeros (1.0 without its top byte).
  {
    std::FILE* f = std::fopen(file.c_str(), "ab");
    const ValueRecord one = EncodeValueRecord(1.0);
    std::fwrite(one.data(), 1, 7, f);
    std::fclose(f);
  }
  StageRun run(drive.root());
  run.Run([&](Program& p) {
    ValueFile f = OpenValueFile(p, kOnePercentFile, kAtSelectResistor);
    EXPECT_EQ(ReadValueRecord(p, f, 1), 1.02f);
    EXPECT_EQ(ReadValueRecord(p, f, 2), 4.7e6f);
    const std::uint8_t shortOne[] = {0, 0, 0, 0, 0, 0, 0xF0};
    EXPECT_EQ(ReadValueRecord(p, f, 3), static_cast<float>(DecodeValueRecord(shortOne)));
    EXPECT_EQ(ReadValueRecord(p, f, 4), 0.0f);
    EXPECT_EQ(ReadValueRecord(p, f, 1000000), 0.0f);
    EXPECT_EQ(ReadValueRecord(p, f, 2), 4.7e6f) << "records are read in any order";
  });
  EXPECT_FALSE(run.ended);
}

TEST(ReadValueRecord, RecordBelowOneIsABadRecordNumber) {
  FixtureDrive drive;
  drive.Write("1RESARY.DAT", {10});
  for (std::int64_t n : {0, -1}) {
    StageRun run(drive.root(), "x");
    run.Run([&](Program& p) {
      ValueFile f = OpenValueFile(p, kOnePercentFile, kAtSelectResistor);
      (void)ReadValueRecord(p, f, n);
    });
    ExpectFatalStop(run, "Bad record number", "0310:0040", 2);
  }
}

TEST(SplitTiming, AppliesTheToleranceClassTable) {
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float r, toleranceClass;
    float resistorTarget, potentiometerTarget;
    std::string_view file;
    float potentiometerTolerance = 0;  // for the values the fraction's rounding moves
  } cases[] = {
      {14400, 5, 12960, 1440.0004f, kFivePercentFile},
      {2880, 10, 2304, 575.99994f, kTenPercentFile},
      {1600000, 1, 1568000, 32000, kOnePercentFile, 0.05f},
      {1600000, 0, 1568000, 32000, kOnePercentFile, 0.05f},
      {1600000, 2, 1568000, 32000, kOnePercentFile, 0.05f},
      {1600000, 7.5f, 1568000, 32000, kOnePercentFile, 0.05f},
      {1600000, -1, 1568000, 32000, kOnePercentFile, 0.05f},
      {1600000, inf, 1568000, 32000, kOnePercentFile, 0.05f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.r << " class " << c.toleranceClass);
    Program p;
    EXPECT_EQ(SplitTiming(p, c.r, c.toleranceClass), c.file);
    EXPECT_EQ(p.design.resistorTarget, c.resistorTarget);
    EXPECT_NEAR(p.design.potentiometerTarget, c.potentiometerTarget, c.potentiometerTolerance);
  }
}

TEST(DriveC, MatchesEachComponentWithoutRegardToCase) {
  FixtureDrive drive;
  drive.Write("5resary.Dat", {10}, "QuorVelt");
  const DrivePath found = FindOnDriveC(drive.root(), kFivePercentFile);
  EXPECT_EQ(found.found, DrivePath::Found::Yes);
  EXPECT_EQ(found.host, drive.root() / "QuorVelt" / "5resary.Dat");
  EXPECT_EQ(FindOnDriveC(drive.root(), kTenPercentFile).found, DrivePath::Found::NoFile);
  EXPECT_EQ(FindOnDriveC(drive.root() / "none", kTenPercentFile).found,
            DrivePath::Found::NoDirectory);
  // A file named like the directory is not the directory.
  FixtureDrive other;
  other.Write("QUORVELT", {1}, ".");
  EXPECT_EQ(FindOnDriveC(other.root(), kTenPercentFile).found, DrivePath::Found::NoDirectory);
}

TEST(DriveC, PrefersTheExactSpellingWhenSeveralMatch) {
  FixtureDrive drive;
  drive.Write("POTARRAY.DAT", {100});
  drive.Write("potarray.dat", {200});
  EXPECT_EQ(FindOnDriveC(drive.root(), kPotentiometerFile).host,
            drive.root() / "quorvelt" / "POTARRAY.DAT");
}

// The selections on a drive, each with its targets set beforehand.
struct Selection {
  const char* name;
  std::string_view file;
  std::function<void(Program&)> select;
  std::string location;
};

std::vector<Selection> Selections() {
  return {
      {"SelectResistor", kOnePercentFile,
       [](Program& p) { SelectResistor(p, kOnePercentFile); }, "0310:0010"},
      {"SelectResistorAndPullUp", kOnePercentFile,
       [](Program& p) { SelectResistorAndPullUp(p, kOnePercentFile); }, "0310:0020"},
      {"SelectPotentiometer", kPotentiometerFile, [](Program& p) { SelectPotentiometer(p); },
       "0310:0030"},
  };
}

TEST(Select, MissingDirectoryIsPathNotFound) {
  FixtureDrive drive;
  for (const Selection& s : Selections()) {
    SCOPED_TRACE(s.name);
    StageRun run(drive.root(), "x");
    run.Run(s.select);
    ExpectFatalStop(run, "Path not found", s.location, 2);
  }
}

TEST(Select, MissingFileIsFileNotFoundAndNothingIsCreated) {
  FixtureDrive drive;
  std::filesystem::create_directories(drive.root() / "quorvelt");
  for (const Selection& s : Selections()) {
    SCOPED_TRACE(s.name);
    StageRun run(drive.root(), "x");
    run.Run(s.select);
    ExpectFatalStop(run, "File not found", s.location, 2);
  }
  EXPECT_TRUE(std::filesystem::is_empty(drive.root() / "quorvelt"));
}

TEST(Select, ScanPastTheEndWithoutAValueAboveIsAFatalStop) {
  FixtureDrive drive;
  drive.Write("1RESARY.DAT", {10, 12, 15});
  drive.Write("POTARRAY.DAT", {100, 200, 500});
  for (const Selection& s : Selections()) {
    SCOPED_TRACE(s.name);
    StageRun run(drive.root(), "x");
    run.program.design.resistorTarget = 16;
    run.program.design.pullUpTarget = 16;
    run.program.design.potentiometerTarget = 500;
    run.Run(s.select);
    ExpectFatalStop(run, "Value not found in file",
                    s.file == kPotentiometerFile ? "0310:0080" : "0310:0070", 2);
  }
}

TEST(Select, RecordsThatAreNotNumbersAreAFatalStop) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (double bad : {nan, inf, -inf, 1e300}) {
    SCOPED_TRACE(bad);
    FixtureDrive drive;
    drive.Write("1RESARY.DAT", {10, bad, 15});
    drive.Write("POTARRAY.DAT", {100, bad, 500});
    for (const Selection& s : Selections()) {
      SCOPED_TRACE(s.name);
      StageRun run(drive.root(), "x");
      run.program.design.resistorTarget = 12;
      run.program.design.pullUpTarget = 12;
      run.program.design.potentiometerTarget = 200;
      run.Run(s.select);
      ExpectFatalStop(run, "Bad value in file", "0310:0060", 2);
    }
  }
}

TEST(Select, TargetBelowTheFirstResistorIsABadRecordNumber) {
  FixtureDrive drive;
  drive.Write("1RESARY.DAT", {10, 12, 15});
  StageRun run(drive.root(), "x");
  run.program.design.resistorTarget = 9;
  run.Run([](Program& p) { SelectResistor(p, kOnePercentFile); });
  ExpectFatalStop(run, "Bad record number", "0310:0040", 2);
}

TEST(Select, ResistorAndPullUpComeFromTheSameFileEachFromRecordOne) {
  FixtureDrive drive;
  drive.Write("5RESARY.DAT", {10, 12, 15, 82000, 91000});
  drive.Write("1RESARY.DAT", {1, 1e7});
  StageRun run(drive.root());
  run.program.design.resistorTarget = 11.5f;
  run.program.design.pullUpTarget = 11;  // scanned again from record 1: 10, not a later value
  run.Run([](Program& p) { SelectResistorAndPullUp(p, kFivePercentFile); });
  EXPECT_FALSE(run.ended);
  EXPECT_EQ(run.program.design.chosenResistor, 12);
  EXPECT_EQ(run.program.design.chosenPullUp, 10);
}

std::size_t OpenDescriptors() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
    ++count;
  return count;
}

TEST(Select, ClosesItsFileAndReadsItAfreshEachTime) {
  FixtureDrive drive;
  drive.Write("1RESARY.DAT", {10, 12, 15});
  drive.Write("POTARRAY.DAT", {100, 200, 500});
  StageRun run(drive.root());
  DesignState& d = run.program.design;
  d.resistorTarget = 11.5f;
  d.pullUpTarget = 14;
  d.potentiometerTarget = 150;
  const std::size_t before = OpenDescriptors();
  for (const Selection& s : Selections()) run.Run(s.select);
  EXPECT_EQ(OpenDescriptors(), before);
  EXPECT_EQ(d.chosenResistor, 12);
  EXPECT_EQ(d.chosenPullUp, 15);
  EXPECT_EQ(d.chosenPotentiometer, 200);

  drive.Write("1RESARY.DAT", {10, 11.4, 15});
  drive.Write("POTARRAY.DAT", {100, 250, 500});
  for (const Selection& s : Selections()) run.Run(s.select);
  EXPECT_EQ(d.chosenResistor, 11.4f);
  EXPECT_EQ(d.chosenPotentiometer, 250);
  EXPECT_FALSE(run.ended);
}

}  // namespace
}  // namespace trilloben
