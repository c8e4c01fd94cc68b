#include "devices/listing_scan.h"

namespace mqt {

bool ListingScan::Running() {
  if (running_ && running_->ExitCode()) running_.reset();
  return running_ != nullptr;
}

void ListingScan::Start(ProgramRunner& runner, const std::string& command_line) {
  command_line_ = command_line;
  if (Running()) {
    again_ = true;
    return;
  }
  again_ = false;
  // A script that cannot start leaves nothing to wait for.
  running_ = runner.StartWatched(command_line, /*hidden=*/true);
}

bool ListingScan::Done(ProgramRunner& runner) {
  if (Running()) return false;
  if (!again_) return true;
  again_ = false;
  running_ = runner.StartWatched(command_line_, /*hidden=*/true);
  return running_ == nullptr;
}

}  // namespace mqt
