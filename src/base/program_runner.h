#pragma once

#include <memory>
#include <optional>
#include <string>

namespace mqt {

// A program started by StartWatched, to learn whether and how it ended.
class WatchedProgram {
 public:
  virtual ~WatchedProgram() = default;
  // nullopt while it runs; then its exit code (-1 when a signal ended it).
  // Never waits.
  virtual std::optional<int> ExitCode() = 0;
};

// Starts an external program without waiting for it. The command line is in
// the system's own Windows form (".\Tool\GetList.bat", quoted arguments);
// the implementation resolves it to the host executable.
class ProgramRunner {
 public:
  virtual ~ProgramRunner() = default;
  // False when the program could not be started.
  virtual bool Start(const std::string& command_line, bool hidden) = 0;
  // Starts the program as Start does, for a caller that must know how it
  // ended before it goes on; null when it could not be started.
  virtual std::unique_ptr<WatchedProgram> StartWatched(const std::string& command_line,
                                                       bool hidden) = 0;
};

}  // namespace mqt
