/*
 * Starts programs named by a Windows-style command line with posix_spawn and keeps them from
 * lingering as zombies. Spawn resolves the first word to a host executable and runs it with
 * standard input on /dev/null. Start hands the child straight to a detached reaper thread.
 * StartWatched returns a handle that polls for the exit without blocking and passes the child to a
 * reaper only if its exit was never seen.
 */
#include "platform/posix_program_runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/command_line.h"
#include "platform/paths.h"

extern char** environ;

namespace mqt {
namespace {

bool IsExecutableFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec) && access(path.c_str(), X_OK) == 0;
}

// Keeps a program that nobody waits for any more from lingering as a zombie
// once it ends.
void ReapLater(pid_t pid) {
  std::thread([pid] {
    int status = 0;
    // Retries only on EINTR: one blocking wait collects the child's status, and then the thread
    // ends.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

class PosixWatchedProgram : public WatchedProgram {
 public:
  explicit PosixWatchedProgram(pid_t pid) : pid_(pid) {}
  ~PosixWatchedProgram() override {
    // Once ExitCode has stored a code, the child has already been collected or is not ours, so no
    // reaper is started.
    if (!exit_code_) ReapLater(pid_);
  }
  PosixWatchedProgram(const PosixWatchedProgram&) = delete;
  PosixWatchedProgram& operator=(const PosixWatchedProgram&) = delete;

  std::optional<int> ExitCode() override {
    if (exit_code_) return exit_code_;
    int status = 0;
    pid_t done = 0;
    // With WNOHANG, 0 means the child is still running; exit_code_ then stays empty for the next
    // poll.
    while ((done = waitpid(pid_, &status, WNOHANG)) < 0 && errno == EINTR) {
    }
    if (done == pid_) {
      // A child ended by a signal has no exit status and reports -1.
      exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    } else if (done < 0) {
      exit_code_ = -1;  // not our child any more: nothing left to learn
    }
    return exit_code_;
  }

 private:
  pid_t pid_;
  std::optional<int> exit_code_;
};

}  // namespace

PosixProgramRunner::PosixProgramRunner(HostPathRoots roots) : roots_(std::move(roots)) {}

PosixProgramRunner::PosixProgramRunner() : PosixProgramRunner(DefaultHostPathRoots()) {}

bool PosixProgramRunner::Start(const std::string& command_line, bool /*hidden*/) {
  const pid_t pid = Spawn(command_line);
  if (pid <= 0) return false;
  ReapLater(pid);
  return true;
}

std::unique_ptr<WatchedProgram> PosixProgramRunner::StartWatched(const std::string& command_line,
                                                                 bool /*hidden*/) {
  const pid_t pid = Spawn(command_line);
  if (pid <= 0) return nullptr;
  return std::make_unique<PosixWatchedProgram>(pid);
}

pid_t PosixProgramRunner::Spawn(const std::string& command_line) const {
  std::vector<std::string> words = SplitCommandLine(command_line);
  if (words.empty() || words[0].empty()) return -1;

  const std::string named = ResolveHostPath(words[0], roots_);
  std::string program = MatchLetterCase(HostProgramStem(named));
  // The letter-case-matched stem is tried first; if it is not an executable file, the resolved
  // name itself is tried, and then the call gives up with -1.
  if (!IsExecutableFile(program)) program = named;
  if (!IsExecutableFile(program)) return -1;
  words[0] = program;

  std::vector<char*> argv;
  // argv points into the strings of words, which outlive the posix_spawn call.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

}  // namespace mqt
