#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/program_runner.h"
#include "support/journal.h"

namespace mqt::testing {

// Records every program started (and notes "start [hidden ]<command line>"
// in the journal, if given). A watched program ends after
// `polls_until_exit` looks with `exit_code` (nullopt: never).
class FakeProgramRunner : public ProgramRunner {
 public:
  FakeProgramRunner() = default;
  explicit FakeProgramRunner(Journal& journal) : journal_(&journal) {}

  std::vector<std::pair<std::string, bool>> started;  // command line, hidden
  bool start_succeeds = true;
  std::function<void(const std::string&)> on_start;
  int polls_until_exit = 0;
  std::optional<int> exit_code = 0;
  int polls = 0;

  bool Start(const std::string& command_line, bool hidden) override {
    started.emplace_back(command_line, hidden);
    Note(journal_, std::string(hidden ? "start hidden " : "start ") + command_line);
    if (on_start) on_start(command_line);
    return start_succeeds;
  }
  std::unique_ptr<WatchedProgram> StartWatched(const std::string& command_line,
                                               bool hidden) override {
    if (!Start(command_line, hidden)) return nullptr;
    return std::make_unique<Program>(*this);
  }

 private:
  class Program : public WatchedProgram {
   public:
    explicit Program(FakeProgramRunner& runner) : runner_(runner) {}
    std::optional<int> ExitCode() override {
      if (runner_.polls++ < runner_.polls_until_exit) return std::nullopt;
      return runner_.exit_code;
    }

   private:
    FakeProgramRunner& runner_;
  };

  Journal* journal_ = nullptr;
};

}  // namespace mqt::testing
