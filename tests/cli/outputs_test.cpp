// `design`'s outputs are looked at before anything is written: none may be
// another, or a file of the drive in use, however links and ".." reach it;
// and an option's value that looks like an option is a forgotten value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "files/printable.h"
#include "host/error_line.h"
#include "cli_run.h"

namespace trilloben::testing {
namespace {

namespace fs = std::filesystem;

// A failure's line says what went wrong in words: never the runtime's name
// for running out of memory, never a byte that acts on the terminal.
TEST(FailureLine, SaysWhatWentWrongInWords) {
  EXPECT_EQ(FailureReason(std::bad_alloc()), "out of memory");
  EXPECT_EQ(FailureReason(std::runtime_error("bad \x1b[2J\xff file")), "bad ?[2J? file");
}

// The last handlers' line, written without allocating, is the same line.
TEST(FailureLine, WrittenStraightToAFileItIsTheOneErrorLine) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  PutErrorLine(file, "the window failed: ", "no display");
  PutErrorLine(file, "out of memory");
  std::rewind(file);
  std::string written(200, '\0');
  written.resize(std::fread(written.data(), 1, written.size(), file));
  std::fclose(file);
  EXPECT_EQ(written, ErrorLine("", "the window failed: no display") + ErrorLine("", "out of memory"));
}

// A work folder with a copy of the shipped drive in drive/, an existing
// picture real.png, and links: link.png to it, pot.cir to a value file.
class DesignOutputs : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy(kShippedDriveC, dir_.path / "drive", fs::copy_options::recursive);
    fs::create_directory(dir_.path / "sub");
    std::ofstream(dir_.path / "real.png") << "old";
    fs::create_symlink(dir_.path / "real.png", dir_.path / "link.png");
    fs::create_symlink(dir_.path / "drive" / "quorvelt" / "POTARRAY.DAT", dir_.path / "pot.cir");
  }

  // Every file under the folder with its content.
  std::string Listing() const {
    std::string text;
    for (const auto& e : fs::recursive_directory_iterator(dir_.path))
      text += e.path().string() + (e.is_regular_file() ? " " + ReadText(e.path()) : "") + "\n";
    return text;
  }

  CliRun Design(const std::string& outputs) const {
    return RunCli("design astable --frequency 1000 --tolerance 5 --drive-c " + (dir_.path / "drive").string() +
                  " " + Placed(outputs));
  }

  // D stands for the work folder.
  std::string Placed(std::string text) const {
    const std::string dir = dir_.path.string();
    for (std::size_t at = text.find("D/"); at != std::string::npos; at = text.find("D/", at + dir.size()))
      text.replace(at, 1, dir);
    return text;
  }

  TempDir dir_;
};

TEST_F(DesignOutputs, OverwritingAnotherOutputOrTheDriveIsRefusedBeforeAnythingIsWritten) {
  struct Case {
    const char* outputs;
    const char* message;  // after "trilloben design: "
  };
  const Case cases[] = {
      {"--spice D/a.svg --schematic D/sub/../a.svg",
       "--spice D/a.svg is the same file as --schematic D/sub/../a.svg"},
      {"--schematic D/real.png --plot D/link.png", "--plot D/link.png is the same file as --schematic D/real.png"},
      {"--schematic D/a.png --spice D/sub/../drive/quorvelt/5resary.dat",
       "--spice D/sub/../drive/quorvelt/5resary.dat is inside drive C: (D/drive), which is never written"},
      {"--spice D/pot.cir", "--spice D/pot.cir is inside drive C: (D/drive), which is never written"},
      {"--plot D/drive/new.png", "--plot D/drive/new.png is inside drive C: (D/drive), which is never written"},
  };
  const std::string before = Listing();
  for (const Case& c : cases) {
    const CliRun run = Design(c.outputs);
    EXPECT_EQ(run.status, 2) << c.outputs;
    EXPECT_EQ(run.err, "trilloben design: " + Placed(c.message) + "\n");
    EXPECT_EQ(run.out, "") << c.outputs;
    EXPECT_EQ(Listing(), before) << c.outputs;
  }
}

TEST_F(DesignOutputs, DistinctOutputsAreAllWritten) {
  const CliRun run = Design("--schematic D/a.png --spice D/a.cir --plot D/sub/a.png");
  ASSERT_EQ(run.status, 0) << run.err;
  for (const char* file : {"a.png", "a.cir", "sub/a.png"})
    EXPECT_GT(fs::file_size(dir_.path / file), 0u) << file;
}

TEST_F(DesignOutputs, AnOutputThatCannotBeWrittenStopsTheDesignFirst) {
  const CliRun run = Design("--spice D/a.cir --schematic D/missing/a.png");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("--schematic"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_FALSE(fs::exists(dir_.path / "a.cir"));
}

TEST_F(DesignOutputs, AValueThatLooksLikeAnOptionIsAForgottenValue) {
  for (const char* arguments : {"design astable --spice --frequency 1000", "design astable --frequency 1000 --plot --spice x.cir",
                                "design monostable --pulse 1 --supply --tolerance 5", "values make --list out.dat",
                                "values show --all"}) {
    const CliRun run = RunCli(arguments, "cd " + dir_.path.string() + " &&");
    EXPECT_EQ(run.status, 2) << arguments;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.out, "") << arguments;
  }
  for (const char* made : {"--frequency", "--spice", "x.cir", "out.dat", "--tolerance"})
    EXPECT_FALSE(fs::exists(dir_.path / made)) << made;
}

}  // namespace
}  // namespace trilloben::testing
