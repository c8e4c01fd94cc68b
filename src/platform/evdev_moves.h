#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "base/evdev_frames.h"
#include "platform/capture_driver/input_event_buffer.h"
#include "platform/mouse_hook.h"

class QSocketNotifier;
class QTimer;

namespace mqt {

// One event node of a mouse, read on the thread it was made on whenever it
// has data: each report the capture would make of its frames
// (EvdevFrameAssembler) is one move, at the kernel's stamp of the frame.
class EvdevMoveReader {
 public:
  // Takes `node.fd` over and makes it non-blocking. `on_gone` runs once when the node can no longer
  // be read (the mouse went away, the data ended); the reader may be destroyed only after that call
  // has returned.
  EvdevMoveReader(OpenedEventNode node, MoveHandler on_move, std::function<void()> on_gone);
  ~EvdevMoveReader();
  EvdevMoveReader(const EvdevMoveReader&) = delete;
  EvdevMoveReader& operator=(const EvdevMoveReader&) = delete;

  bool gone() const { return gone_; }

 private:
  // After reading all that waited, the reader rests this long, then reads
  // again; only a rest that brought nothing sends it back to waiting on the
  // node. A fast mouse so costs one timer a rest, not a wake-up a report.
  static constexpr std::chrono::milliseconds kRest{1};

  void Drain();

  int fd_;
  // Added to a stamp in nanoseconds to give the performance counter's value:
  // 0 for a monotonic stamp, the clocks' distance for a wall-clock one.
  std::int64_t stamp_offset_ns_ = 0;
  MoveHandler on_move_;
  std::function<void()> on_gone_;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::unique_ptr<QTimer> rest_;
  InputEventBuffer events_;
  EvdevFrameAssembler frames_;
  bool gone_ = false;
};

}  // namespace mqt
