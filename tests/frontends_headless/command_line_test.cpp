// The program itself, run as a process: exit statuses, outputs and messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "picture_reader.h"
#include "process.h"

namespace trilloben {
namespace {

namespace fs = std::filesystem;

using testing::ProcessRun;
using Result = ProcessRun;
using testing::ReadText;

class CommandLine : public ::testing::Test {
 protected:
  fs::path Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return dir_ / name;
  }

  static Result Run(std::vector<std::string> args) {
    args.insert(args.begin(), TRILLOBEN_BINARY);
    return testing::RunProcess(args);
  }

  testing::TempDir dir{"headless"};
  const fs::path& dir_ = dir.path;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(CommandLine, KeysRunningOutExitWithThree) {
  const fs::path keys = Write("keys", "");
  const Result r = Run({"--headless", "--keys", keys.string(), "--snapshot", (dir_ / "snap").string()});
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.err, "");
  const auto snap = Lines(ReadText(dir_ / "snap"));
  ASSERT_GE(snap.size(), 4u);
  EXPECT_EQ(snap[0], "trilloben-snapshot 1");
  EXPECT_EQ(snap[1], "mode text");
  EXPECT_EQ(snap[2], "state waiting");
  EXPECT_EQ(snap[3], "exit 3");
}

// Selection 3 clears the screen in 15 on 1 and ends with status 0.
TEST_F(CommandLine, SelectionThreeEndsWithZero) {
  const fs::path keys = Write("keys", "\r\n3\r\n");
  const Result r = Run({"--headless", "--keys", keys.string(), "--snapshot", (dir_ / "snap").string(),
                        "--png", (dir_ / "end.png").string()});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  std::string expected =
      "trilloben-snapshot 1\nmode text\nstate ended\nexit 0\ncursor 1 1\ncolors 15 1\nbeeps 0\n";
  const std::string rows[] = {std::string(80, ' '), std::string(80, 'f'), std::string(80, '1')};
  const char* titles[] = {"chars", "fg", "bg"};
  for (int part = 0; part < 3; ++part) {
    expected += std::string(titles[part]) + "\n";
    for (int row = 0; row < 25; ++row) expected += rows[part] + "\n";
  }
  EXPECT_EQ(ReadText(dir_ / "snap"), expected);

  const Picture p = testing::ReadPng(dir_ / "end.png");
  ASSERT_EQ(p.width, 640);
  ASSERT_EQ(p.height, 400);
  for (int y = 0; y < 400; y += 7)
    for (int x = 0; x < 640; x += 5) {
      const Rgb c = testing::RgbAt(p, x, y);
      ASSERT_TRUE(c.r == 0 && c.g == 0 && c.b == 170) << x << "," << y;
    }
}

// An output that cannot be written is reported, and the run's status stays.
TEST_F(CommandLine, UnwritableOutputIsRefusedBeforeTheRun) {
  const fs::path keys = Write("keys", "\n3\n");
  const std::string tooLong = (dir_ / std::string(300, 'x')).string();  // past any file-name limit
  for (const char* option : {"--snapshot", "--png"}) {
    const Result r = Run({"--headless", "--keys", keys.string(), option, tooLong});
    EXPECT_EQ(r.status, 2) << option;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("File name too long"), std::string::npos) << r.err;
  }
}

struct UsageCase {
  std::vector<std::string> args;  // "KEYS" stands for a good key file, "BAD" for a bad one
  std::string mentions;
};

TEST_F(CommandLine, UsageErrorsAreOneLineWithStatusTwo) {
  const std::string good = Write("good", "\n3\n").string();
  const std::string bad = Write("bad", "1{Nope}\n").string();
  const UsageCase cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"stray"}, "stray"},
      {{"--headless"}, "--keys"},
      {{"--headless", "--keys"}, "--keys"},
      {{"--headless", "--keys", "--snapshot", "x"}, "--keys"},
      {{"--keys", "KEYS"}, "--headless"},
      {{"--headless", "--keys", "BAD"}, "line 1, column 2"},
      {{"--headless", "--keys", "MISSING"}, "MISSING"},
      {{"--headless", "--keys", "KEYS", "--drive-c", "NODIR"}, "--drive-c"},
      {{"--headless", "--keys", "KEYS", "--png", "NODIR/x.png"}, "--png"},
      {{"--headless", "--keys", "KEYS", "--snapshot", "NODIR/x"}, "--snapshot"},
      {{"--window", "--terminal"}, "--terminal"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args;
    for (const auto& a : c.args) {
      std::string arg = a;
      if (arg == "KEYS") arg = good;
      else if (arg == "BAD") arg = bad;
      else if (arg == "MISSING") arg = (dir_ / "MISSING").string();
      else if (arg.starts_with("NODIR")) arg = (dir_ / "nodir").string() + arg.substr(5);
      args.push_back(arg);
    }
    const Result r = Run(args);
    EXPECT_EQ(r.status, 2) << c.args[0];
    EXPECT_EQ(r.out, "");
    ASSERT_FALSE(r.err.empty()) << c.mentions;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
  }
}

TEST_F(CommandLine, HelpAndVersionExitWithZero) {
  const Result help = Run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  for (const char* option : {"--headless", "--keys", "--snapshot", "--png", "--drive-c", "--window",
                             "--terminal", "--version"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;

  const Result version = Run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("trilloben ", 0), 0u) << version.out;
}

}  // namespace
}  // namespace trilloben
