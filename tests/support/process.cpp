#include "process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace trilloben::testing {

namespace {

std::filesystem::path OutFile(const StartedProcess& p) { return p.outputs->path / "stdout"; }
std::filesystem::path ErrFile(const StartedProcess& p) { return p.outputs->path / "stderr"; }

ProcessRun Collected(const StartedProcess& p, int wstatus) {
  ProcessRun run;
  if (WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
  run.out = ReadText(OutFile(p));
  run.err = ReadText(ErrFile(p));
  return run;
}

}  // namespace

StartedProcess::StartedProcess(StartedProcess&& other) noexcept
    : pid(other.pid), outputs(std::move(other.outputs)) {
  other.pid = -1;
}

StartedProcess::~StartedProcess() {
  if (pid < 0) return;
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
}

StartedProcess StartProcess(const std::vector<std::string>& argv, const ProcessOptions& options) {
  StartedProcess started;
  started.outputs = std::make_unique<TempDir>("process");
  const std::string out = OutFile(started).string(), err = ErrFile(started).string();
  std::vector<std::string> words = argv;
  std::vector<char*> pointers;
  for (std::string& w : words) pointers.push_back(w.data());
  pointers.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (options.errorsToOut)
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  else
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (!options.directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.directory.c_str());
  pid_t pid = -1;
  if (posix_spawnp(&pid, pointers[0], &actions, nullptr, pointers.data(), environ) == 0) started.pid = pid;
  posix_spawn_file_actions_destroy(&actions);
  return started;
}

std::optional<ProcessRun> WaitForProcess(StartedProcess& process, std::chrono::milliseconds limit) {
  if (process.pid < 0) return ProcessRun{};
  const auto start = std::chrono::steady_clock::now();
  int wstatus = 0;
  for (pid_t ended; (ended = ::waitpid(process.pid, &wstatus, WNOHANG)) <= 0;) {
    if (ended < 0 && errno != EINTR) {
      process.pid = -1;
      return ProcessRun{};
    }
    if (std::chrono::steady_clock::now() - start >= limit) {
      ::kill(process.pid, SIGKILL);
      ::waitpid(process.pid, &wstatus, 0);
      process.pid = -1;
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  process.pid = -1;
  return Collected(process, wstatus);
}

ProcessRun RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options) {
  StartedProcess process = StartProcess(argv, options);
  if (process.pid < 0) return {};
  int wstatus = 0;
  while (::waitpid(process.pid, &wstatus, 0) < 0 && errno == EINTR) {
  }
  return Collected(process, wstatus);
}

}  // namespace trilloben::testing
