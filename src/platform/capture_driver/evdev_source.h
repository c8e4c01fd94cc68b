#pragma once

#include <linux/input.h>

#include <atomic>
#include <string>

#include "base/evdev_frames.h"
#include "platform/capture_driver/input_event_buffer.h"
#include "platform/capture_driver/report_source.h"

namespace mqt {

// A real mouse behind the capture driver: reads the input_event records of
// its evdev node and yields one report per frame (EvdevFrameAssembler), with
// the kernel's timestamps.
//
// It reads the records with read(2), as the kernel hands them out, so a pipe
// carrying recorded events drives exactly the code a mouse drives. Opening
// the node and checking it is OpenEvdevMouse's job.
//
// Having read all the node held, it rests a moment (kRest) before it waits
// for more: a fast mouse then wakes it once for several reports, not for
// each, which on an 8000 Hz mouse costs more than all the rest of the
// capture. The node holds several milliseconds of frames meanwhile, each
// with its own stamp, so nothing is lost or moved by it.
class EvdevSource final : public ReportSource {
 public:
  // Takes `fd` over: an evdev node opened for reading, or a pipe or socket
  // carrying input_event records. `node` names it in failure messages.
  EvdevSource(int fd, std::string node);
  ~EvdevSource() override;
  EvdevSource(const EvdevSource&) = delete;
  EvdevSource& operator=(const EvdevSource&) = delete;

  // The next movement report, or the frames an overflow of the kernel's
  // buffer (SYN_DROPPED) cost, once they are known. A read error (the mouse
  // was unplugged: ENODEV) is a failure naming the node; the end of a pipe's
  // data ends the source (an evdev node never reaches an end). A frame cut
  // off by either is lost, not counted: the capture ended there.
  SourceEvent Next() override;
  // Wakes a Next() blocked on the node; it and every later call return End.
  void Stop() override;
  bool HasMore() const override { return events_.HasWhole(); }

  static constexpr int kRestMilliseconds = 1;

  // Read after the capture, on the thread that called Next().
  const EvdevFrameLosses& losses() const { return frames_.losses(); }

 private:
  enum class Fill { More, Stopped, Ended, Failed };
  Fill ReadMore();

  int fd_;
  int wake_fd_;
  std::string node_;
  std::string failure_;
  std::atomic<bool> stopped_{false};
  EvdevFrameAssembler frames_;
  int said_lost_ = 0;  // discarded frames already returned as Lost
  InputEventBuffer events_;
  bool rest_ = false;  // the last read took all the node held
};

}  // namespace mqt
