// Design sessions where the value files are read only, live on a path with
// spaces and non-ASCII letters, or change between two designs; and the
// program binary itself on such paths.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "design/value_file.h"
#include "frontends/headless/headless.h"
#include "screen/program_end.h"
#include "process.h"
#include "temp_dir.h"
#include "test_support.h"

namespace trilloben {
namespace {

namespace fs = std::filesystem;

const char* const kValueFiles[] = {"POTARRAY.DAT", "1RESARY.DAT", "5RESARY.DAT", "10RESARY.DAT"};

// 1000 Hz at 5 %: R = 14 400 ohms splits into 12 960 and 1 440.0004 ohms.
constexpr const char* kAstable = "1\n1000\n5\n\n";
// 1 ms at 9 V and 5 %.
constexpr const char* kMonostable = "2\n0.001\n9\n5\n\n";

// A scratch directory, removed afterwards (made writable again first).
class Scratch {
 public:
  explicit Scratch(const std::string& name) : root_(dir_.path / name) { fs::create_directories(root_); }
  const fs::path& root() const { return root_; }

 private:
  testing::TempDir dir_{"hardening"};
  fs::path root_;
};

// Drive C: at `drive` holding a copy of the shipped value files.
void CopyShippedFiles(const fs::path& drive) {
  fs::create_directories(drive / "quorvelt");
  for (const char* name : kValueFiles)
    fs::copy_file(testing::kShippedDriveC / "quorvelt" / name, drive / "quorvelt" / name);
}

// Each file of a tree with its bytes and modification time.
std::map<fs::path, std::pair<std::string, fs::file_time_type>> TreeState(const fs::path& root) {
  std::map<fs::path, std::pair<std::string, fs::file_time_type>> state;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) {
      state[entry.path()] = {"(directory)", entry.last_write_time()};
      continue;
    }
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    state[entry.path()] = {bytes.str(), entry.last_write_time()};
  }
  return state;
}

// Plays keys; at every results panel (the first key wait of each visit to
// the graphics screen) keeps the design values and calls `atResults`.
struct DesignWatch {
  DesignWatch(std::string_view keys, const Program& program) : host(ParseKeyFile(keys)) {
    host.onWait = [this, &program](const Screen& screen) {
      const bool graphics = screen.console.mode == ScreenMode::Graphics;
      if (graphics && !onGraphics) {
        results.push_back(program.design);
        if (atResults) atResults(results.size());
      }
      onGraphics = graphics;
    };
  }
  DesignWatch(const DesignWatch&) = delete;
  DesignWatch& operator=(const DesignWatch&) = delete;

  ScriptedHost host;
  std::vector<DesignState> results;
  std::function<void(std::size_t)> atResults;
  bool onGraphics = false;
};

struct Session {
  std::vector<DesignState> results;
  int status = -1;  // -1: the keys ran out
};

Session RunSession(const fs::path& drive, std::string_view keys,
                   std::function<void(std::size_t)> atResults = {}) {
  Program program;
  DesignWatch host(keys, program);
  host.atResults = std::move(atResults);
  program.driveC = drive;
  program.screen.host = &host.host;
  Session session;
  try {
    RunProgram(program);
  } catch (const ProgramEnd& end) {
    session.status = end.status;
  } catch (const KeysExhausted&) {
  }
  session.results = host.results;
  return session;
}

std::string BothDesigns() { return std::string("\n") + kAstable + kMonostable + "3\n"; }

void ExpectSameParts(const DesignState& a, const DesignState& b) {
  EXPECT_EQ(a.chosenResistor, b.chosenResistor);
  EXPECT_EQ(a.chosenPotentiometer, b.chosenPotentiometer);
  EXPECT_EQ(a.chosenPullUp, b.chosenPullUp);
}

TEST(ValueFiles, ReadOnlyCopyServesBothDesignsAndStaysUntouched) {
  Scratch scratch("read-only");
  const fs::path drive = scratch.root() / "drive";
  CopyShippedFiles(drive);
  for (const char* name : kValueFiles)
    fs::permissions(drive / "quorvelt" / name, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(drive / "quorvelt", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                          fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  const auto before = TreeState(drive);

  const Session session = RunSession(drive, BothDesigns());
  EXPECT_EQ(session.status, 0);
  ASSERT_EQ(session.results.size(), 2u);
  EXPECT_EQ(session.results[0].chosenResistor, 13000.0f);     // nearest 12 960 in E24
  EXPECT_EQ(session.results[0].chosenPotentiometer, 2000.0f);  // first above 1 440.0004
  const Session shipped = RunSession(testing::kShippedDriveC, BothDesigns());
  ASSERT_EQ(shipped.results.size(), 2u);
  ExpectSameParts(session.results[1], shipped.results[1]);
  EXPECT_GT(session.results[1].chosenPullUp, 0.0f);
  EXPECT_EQ(TreeState(drive), before);
}

TEST(ValueFiles, DriveOnAPathWithSpacesAndNonAsciiLetters) {
  Scratch scratch("Program Files ñandú Ölçü 電子");
  const fs::path drive = scratch.root() / "drive C ä";
  CopyShippedFiles(drive);
  const Session session = RunSession(drive, BothDesigns());
  EXPECT_EQ(session.status, 0);
  ASSERT_EQ(session.results.size(), 2u);
  EXPECT_EQ(session.results[0].chosenResistor, 13000.0f);
  const Session shipped = RunSession(testing::kShippedDriveC, BothDesigns());
  ASSERT_EQ(shipped.results.size(), 2u);
  ExpectSameParts(session.results[1], shipped.results[1]);
}

// Ways to put new value files in place while the first design's results show.
struct Replacement {
  const char* name;
  std::function<void(const fs::path& file, const std::vector<double>& values)> replace;
};

const Replacement kReplacements[] = {
    {"RenamedOver",
     [](const fs::path& file, const std::vector<double>& values) {
       const fs::path fresh = file.parent_path() / "fresh.tmp";
       WriteValueFile(fresh, values);
       fs::rename(fresh, file);
     }},
    {"RewrittenInPlace",
     [](const fs::path& file, const std::vector<double>& values) { WriteValueFile(file, values); }},
};

void PrintTo(const Replacement& way, std::ostream* out) { *out << way.name; }

class ReplacedBetweenDesigns : public ::testing::TestWithParam<Replacement> {};

TEST_P(ReplacedBetweenDesigns, TheNextDesignReadsTheNewFiles) {
  Scratch scratch("replaced");
  const fs::path drive = scratch.root();
  CopyShippedFiles(drive);
  const Session session =
      RunSession(drive, std::string("\n") + kAstable + kAstable + "3\n", [&](std::size_t design) {
        if (design != 1) return;
        GetParam().replace(drive / "quorvelt" / "5RESARY.DAT", {10000, 15000, 1e9});
        GetParam().replace(drive / "quorvelt" / "POTARRAY.DAT", {1000, 1500, 3000, 1e9});
      });
  EXPECT_EQ(session.status, 0);
  ASSERT_EQ(session.results.size(), 2u);
  EXPECT_EQ(session.results[0].chosenResistor, 13000.0f);
  EXPECT_EQ(session.results[0].chosenPotentiometer, 2000.0f);
  // 12 960 lies 2 960 above 10 000 and 2 040 below 15 000.
  EXPECT_EQ(session.results[1].chosenResistor, 15000.0f);
  EXPECT_EQ(session.results[1].chosenPotentiometer, 1500.0f);
}

INSTANTIATE_TEST_SUITE_P(Ways, ReplacedBetweenDesigns, ::testing::ValuesIn(kReplacements),
                         [](const auto& way) { return std::string(way.param.name); });

TEST(ValueFiles, DirectoryRemovedBetweenDesignsStopsTheNextOne) {
  Scratch scratch("removed");
  const fs::path drive = scratch.root();
  CopyShippedFiles(drive);
  const Session session = RunSession(drive, std::string("\n") + kAstable + kAstable + "x",
                                     [&](std::size_t) { fs::remove_all(drive / "quorvelt"); });
  EXPECT_EQ(session.status, 255);
  EXPECT_EQ(session.results.size(), 1u);
}

using testing::ReadText;

TEST(Binary, KeysDriveAndOutputsOnPathsWithSpacesAndNonAsciiLetters) {
  Scratch scratch("Mes Documents ñ ü 電");
  const fs::path drive = scratch.root() / "Laufwerk C Ä";
  CopyShippedFiles(drive);
  const fs::path keys = scratch.root() / "tästen 1.keys";
  // Ends waiting at the monostable's results panel.
  std::ofstream(keys) << "\n" << kAstable << std::string_view(kMonostable).substr(0, std::strlen(kMonostable) - 1);
  const fs::path snapshot = scratch.root() / "bild ö.snapshot";
  const fs::path png = scratch.root() / "bild ö.png";
  // Its arguments passed as they are, no shell between.
  const testing::ProcessRun run = testing::RunProcess({TRILLOBEN_BINARY, "--headless", "--keys", keys.string(),
                                                       "--drive-c", drive.string(), "--snapshot",
                                                       snapshot.string(), "--png", png.string()});
  EXPECT_EQ(run.status, 3) << run.err;
  const std::string text = ReadText(snapshot);
  EXPECT_NE(text.find("mode graphics\nstate waiting\nexit 3\n"), std::string::npos) << text.substr(0, 200);
  EXPECT_NE(text.find("MONOSTABLE"), std::string::npos);
  EXPECT_EQ(ReadText(png).substr(1, 3), "PNG");
}

}  // namespace
}  // namespace trilloben
