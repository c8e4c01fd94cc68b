#pragma once

#include <memory>
#include <string>

#include "base/program_runner.h"

namespace mqt {

// The listing script's runs. One runs at a time, since each writes the whole
// device list file; a run asked for while one goes (the devices or the
// recordings folder changed again) starts when it ends, so the last list
// written is read after the last change.
class ListingScan {
 public:
  // Starts the script, or has it run again once the run going now has ended.
  void Start(ProgramRunner& runner, const std::string& command_line);
  // True once no run is going: the list file is as the last run left it. A
  // run asked for meanwhile is started here, and it is then not done.
  bool Done(ProgramRunner& runner);

 private:
  bool Running();

  std::unique_ptr<WatchedProgram> running_;
  std::string command_line_;
  bool again_ = false;
};

}  // namespace mqt
