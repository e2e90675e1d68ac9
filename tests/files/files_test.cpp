// Inputs read whole up to their cap, regular files opened without blocking,
// outputs never left half written, and outside text made printable.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "files/input_file.h"
#include "files/output_file.h"
#include "files/printable.h"
#include "temp_dir.h"

namespace trilloben {
namespace {

namespace fs = std::filesystem;

// The two expected results differ only where the text holds line ends.
struct PrintableCase {
  std::string text;
  std::string oneLine;  // PrintableText, no cut
  std::string lines;    // PrintableLines
};

TEST(Printable, ControlCharactersAndStrayBytesBecomeQuestionMarks) {
  // A control character gives one question mark even when it takes two bytes, as C2 9B does, while
  // malformed UTF-8 gives one for each byte. PrintableLines keeps the newline and drops the
  // carriage return before it. The split literal keeps "31m" from being read as more hex digits.
  const PrintableCase cases[] = {
      {"plain", "plain", "plain"},
      {"a\x1b[2Jb", "a?[2Jb", "a?[2Jb"},
      {"one\ntwo\r\n", "one?two??", "one\ntwo\n"},
      {"bell\x07 del\x7f", "bell? del?", "bell? del?"},
      {"csi \xc2\x9b" "31m", "csi ?31m", "csi ?31m"},  // C1 control in UTF-8
      {"\xc2\xa0nbsp \xce\xa9", "\xc2\xa0nbsp \xce\xa9", "\xc2\xa0nbsp \xce\xa9"},
      // Bytes that are not UTF-8: stray, overlong, surrogate, past U+10FFFF, cut short.
      {"a\x80\xff b", "a?? b", "a?? b"},
      {"\xc0\xaf \xe0\x80\xaf", "?? ???", "?? ???"},
      {"\xed\xa0\x80 \xf4\x90\x80\x80", "??? ????", "??? ????"},
      {"end \xe2\x84", "end ??", "end ??"},
      {"\xf0\x9f\x99\x82 \xe2\x84\xa6", "\xf0\x9f\x99\x82 \xe2\x84\xa6", "\xf0\x9f\x99\x82 \xe2\x84\xa6"},
  };
  for (const PrintableCase& c : cases) {
    EXPECT_EQ(PrintableText(c.text, 100), c.oneLine) << c.text;
    EXPECT_EQ(PrintableLines(c.text), c.lines) << c.text;
  }
}

// In the second case a cut after three bytes would fall inside the two-byte omega, which is kept
// whole. The dots come on top of the limit, and text that just fits gets none.
TEST(Printable, CutNeverSplitsACharacter) {
  EXPECT_EQ(PrintableText("abcdef", 3), "abc...");
  EXPECT_EQ(PrintableText("ab\xce\xa9z", 3), "ab\xce\xa9...");
  EXPECT_EQ(PrintableText("abc", 3), "abc");
}

class InputFiles : public ::testing::Test {
 protected:
  fs::path Write(const std::string& name, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before its path is returned.
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return dir_ / name;
  }
  // Must stay declared before dir_, which binds to its path; members are initialised in
  // declaration order. Each test gets its own fixture object and so its own directory.
  testing::TempDir dir{"files"};
  const fs::path& dir_ = dir.path;
};

TEST_F(InputFiles, CapHoldsExactlyItsBytes) {
  EXPECT_EQ(ReadInputFile(Write("at", std::string(100, 'x')), "at", 100).size(), 100u);
  try {
    // The message carries the label passed in, not the path.
    ReadInputFile(Write("past", std::string(101, 'x')), "list past", 100);
    FAIL() << "a file past the cap was read";
  } catch (const InputError& e) {
    EXPECT_TRUE(e.tooLarge);
    EXPECT_EQ(std::string(e.what()), "cannot read list past: it is larger than 100 bytes");
  }
}

TEST_F(InputFiles, EndlessFilesStopAtTheCap) {
  try {
    // The device reports no useful size and never reaches an end, so the cap has to act on the
    // bytes actually read.
    ReadInputFile("/dev/zero", "zero", 1000);
    FAIL() << "/dev/zero was read to its end";
  } catch (const InputError& e) {
    EXPECT_TRUE(e.tooLarge);
  }
}

TEST_F(InputFiles, FailuresNameTheFileAndTheReason) {
  try {
    // The escape character in the label must come out as a question mark in the message.
    ReadInputFile(dir_ / "missing", "key file missing\x1b");
    FAIL();
  } catch (const InputError& e) {
    EXPECT_FALSE(e.tooLarge);
    EXPECT_EQ(std::string(e.what()), "cannot read key file missing?: No such file or directory");
  }
  EXPECT_THROW(ReadInputFile(dir_, "folder"), InputError);
}

TEST_F(InputFiles, OnlyRegularFilesOpenAndNothingWaits) {
  // Nothing ever writes to this fifo, so an ordinary blocking open for reading would hang the test
  // here.
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  struct Case {
    fs::path file;
    int error;
  };
  const Case cases[] = {
      {Write("regular", "12345678"), 0},
      {dir_, EISDIR},
      {dir_ / "fifo", EINVAL},
      {"/dev/null", EINVAL},
      {dir_ / "missing", ENOENT},
  };
  for (const Case& c : cases) {
    // Starting from -1 shows that success sets the error to 0 and does not merely leave it alone.
    int error = -1;
    const int fd = OpenRegularFile(c.file, error);
    EXPECT_EQ(error, c.error) << c.file;
    EXPECT_EQ(fd >= 0, c.error == 0) << c.file;
    if (fd >= 0) {
      char byte = 0;
      EXPECT_EQ(::read(fd, &byte, 1), 1);  // blocking again, and readable
      ::close(fd);
    }
  }
}

using OutputFiles = InputFiles;

TEST_F(OutputFiles, StopSignalNeverLeavesATemporaryBehind) {
  const std::string bytes(16u << 20, 'x');  // long enough to write that a signal lands mid-way
  // The delays run from 30 ms to 79 ms in steps of 7 ms, so the signal lands at different points
  // of the write.
  for (int trial = 0; trial < 8; ++trial) {
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    // The child loops until the signal kills it. If a write throws, it leaves through _exit,
    // without returning into the test runner or running the parent's exit handlers, and the status
    // check below then fails.
    if (writer == 0) {
      try {
        for (;;) WriteOutputFile(dir_ / "out", bytes);
      } catch (...) {
      }
      ::_exit(1);
    }
    ::usleep(static_cast<useconds_t>(30000 + 7000 * trial));
    ::kill(writer, SIGTERM);
    int status = 0;
    // Waiting first means the writer is gone before the directory is listed. It must also die of
    // SIGTERM itself, so a handler that cleaned up and exited normally would fail.
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
    for (const auto& entry : fs::directory_iterator(dir_))
      EXPECT_EQ(entry.path().filename(), "out") << "left behind on trial " << trial;
    // The file may be absent if the first write was cut off; if present, from this trial or an
    // earlier one, it must hold all 16 MiB.
    if (fs::exists(dir_ / "out")) {
      EXPECT_EQ(fs::file_size(dir_ / "out"), bytes.size());
    }
  }
}

}  // namespace
}  // namespace trilloben
