// ngspice as a child process: what its log may print, its own children,
// the time limit and the program's own stop signals. A fake ngspice (a
// shell script first on PATH) plays each part.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "sim/ngspice.h"
#include "temp_dir.h"

namespace trilloben {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kNetlist = "* nothing\nV1 a 0 1\nR1 a 0 1k\n.tran 1u 10u\n.end\n";

class FakeNgspice : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir_ / "bin");
    fs::create_directories(dir_ / "tmp");
    const char* path = std::getenv("PATH");
    savedPath_ = path ? path : "/usr/bin:/bin";
    ::setenv("PATH", ((dir_ / "bin").string() + ":" + savedPath_).c_str(), 1);
    ::setenv("TMPDIR", (dir_ / "tmp").c_str(), 1);
  }
  void TearDown() override {
    ::setenv("PATH", savedPath_.c_str(), 1);
    ::unsetenv("TMPDIR");
  }
  void Script(const std::string& body) {
    const fs::path file = dir_ / "bin" / "ngspice";
    std::ofstream(file) << "#!/bin/sh\n" << body;
    fs::permissions(file, fs::perms::owner_all);
  }
  // The pid the script left in `name`, 0 when none.
  pid_t PidIn(const std::string& name) {
    pid_t pid = 0;
    std::ifstream(dir_ / name) >> pid;
    return pid;
  }
  // Gone, or a zombie nobody reaps: either way no longer running.
  static bool Ended(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string pidText, name, state;
    return !(stat >> pidText >> name >> state) || state == "Z";
  }
  static bool EndsSoon(pid_t pid) {
    for (int i = 0; i < 100 && !Ended(pid); ++i) std::this_thread::sleep_for(20ms);
    return Ended(pid);
  }
  bool ScratchLeft() const { return !fs::is_empty(dir_ / "tmp"); }

  testing::TempDir dir{"fake-ngspice"};
  const fs::path& dir_ = dir.path;
  std::string savedPath_;
};

TEST_F(FakeNgspice, ItsLogCannotActOnTheTerminal) {
  Script("printf 'Error: \\033[2J\\033]0;owned\\007 bad \\302\\233 netlist\\r\\nline two\\n'\nexit 1\n");
  try {
    RunNgspice(kNetlist, {"a"});
    FAIL() << "a failed run was taken for a success";
  } catch (const SimulationError& e) {
    const std::string what = e.what();
    for (const char control : {'\033', '\007', '\r'}) EXPECT_EQ(what.find(control), std::string::npos) << what;
    EXPECT_EQ(what.find("\302\233"), std::string::npos) << what;
    EXPECT_NE(what.find("?[2J?]0;owned? bad ? netlist\nline two"), std::string::npos) << what;
  }
  EXPECT_FALSE(ScratchLeft());
}

// Whether `text` is all well-formed UTF-8.
bool IsUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

// The file the netlist's batch commands have ngspice write its traces to.
const std::string kTracesFile = "data=$(sed -n 's/^wrdata \\([^ ]*\\).*/\\1/p' \"$2\")\n";

TEST_F(FakeNgspice, ItsLogIsQuotedAsUtf8) {
  const std::string stray = "printf 'stray \\200\\377 lone \\303 end \\316\\251\\n'\n";
  Script(stray + "exit 1\n");
  try {
    RunNgspice(kNetlist, {"a"});
    FAIL() << "a failed run was taken for a success";
  } catch (const SimulationError& e) {
    EXPECT_TRUE(IsUtf8(e.what())) << e.what();
    EXPECT_NE(std::string(e.what()).find("stray ?? lone ? end \316\251"), std::string::npos) << e.what();
  }
  Script(stray + kTracesFile + "printf 'time v(a)\\n0 1\\n1e-6 1\\n' > \"$data\"\n");
  const Waveform w = RunNgspice(kNetlist, {"a"});
  EXPECT_TRUE(IsUtf8(w.log)) << w.log;
  EXPECT_EQ(w.time.size(), 2u);
}

TEST_F(FakeNgspice, HugeTracesAreRefusedUnread) {
  Script(kTracesFile + "truncate -s 1100M \"$data\"\n");
  try {
    RunNgspice(kNetlist, {"a"});
    FAIL() << "a trace of 1.1 GB was read";
  } catch (const SimulationError& e) {
    EXPECT_NE(std::string(e.what()).find("larger than"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(ScratchLeft());
}

TEST_F(FakeNgspice, TemporaryFolderThatIsNoFolderFallsBackToTheUsualOne) {
  Script("exit 1\n");
  std::ofstream(dir_ / "not-a-folder") << "x";
  ::setenv("TMPDIR", (dir_ / "not-a-folder").c_str(), 1);
  EXPECT_THROW(RunNgspice(kNetlist, {"a"}), SimulationError);
}

TEST_F(FakeNgspice, TimeLimitStopsItsChildrenToo) {
  Script("sleep 300 &\necho $! > " + (dir_ / "child").string() + "\nsleep 300\n");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_THROW(RunNgspice(kNetlist, {"a"}, SimDeadlineAfter(0.5s)), SimulationError);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
  const pid_t child = PidIn("child");
  ASSERT_NE(child, 0);
  EXPECT_TRUE(EndsSoon(child)) << "ngspice's child " << child << " still runs";
  EXPECT_FALSE(ScratchLeft());
}

TEST_F(FakeNgspice, DeadlineIsSharedByEveryRun) {
  Script("sleep 300\n");
  const SimDeadline deadline = SimDeadlineAfter(0s);
  const auto start = std::chrono::steady_clock::now();
  for (int run = 0; run < 3; ++run) EXPECT_THROW(RunNgspice(kNetlist, {"a"}, deadline), SimulationError);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

TEST_F(FakeNgspice, StopSignalEndsTheProgramAndItsGroup) {
  Script("sleep 300 &\necho $! > " + (dir_ / "child").string() + "\necho $$ > " +
         (dir_ / "ngspice").string() + "\nsleep 300\n");
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    fs::remove(dir_ / "child");
    const pid_t program = ::fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
      try {
        RunNgspice(kNetlist, {"a"});
      } catch (...) {
      }
      ::_exit(0);  // only when the signal did not end it
    }
    for (int i = 0; i < 250 && PidIn("child") == 0; ++i) std::this_thread::sleep_for(20ms);
    const pid_t child = PidIn("child"), ngspice = PidIn("ngspice");
    ASSERT_NE(child, 0) << "the fake ngspice did not start";
    ::kill(program, signal);
    int status = 0;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(::waitpid(program, &status, 0), program);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
    EXPECT_TRUE(EndsSoon(child)) << "ngspice's child still runs after signal " << signal;
    EXPECT_TRUE(EndsSoon(ngspice)) << "ngspice still runs after signal " << signal;
    EXPECT_FALSE(ScratchLeft());
  }
}

}  // namespace
}  // namespace trilloben
