#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/capture_device_channel.h"
#include "base/capture_record.h"
#include "capture/report_combiner.h"

namespace mqt {

// The capture threads' message boxes: fixed English texts, no language lookup.
inline constexpr std::string_view kMsgGetOverlappedResultError = "GetOverlappedResult error";
inline constexpr std::string_view kMsgStartRecordError = "IOCTL_MOUCAP_START_RECORD error";
inline constexpr std::string_view kMsgReadError = "ERROR_IO_PENDING error";

// The quiet time on the read event that ends the drain of stale data.
inline constexpr std::chrono::milliseconds kCaptureWaitStep{100};
// The wait step on the read event while capturing: a stop request is looked
// at after every step and after every record, so it ends the capture within
// this time even while reports keep arriving.
inline constexpr std::chrono::milliseconds kStopCheckStep{20};

// Why a capture loop ended.
enum class CaptureEnd {
  OwnerEnded,        // the per-record step ended it (test capture: timeline full)
  Stopped,           // terminate request seen
  ReadFailed,        // "ERROR_IO_PENDING error"
  CompletionFailed,  // "GetOverlappedResult error", in the drain or the capture
  StartFailed,       // "IOCTL_MOUCAP_START_RECORD error": nothing was recorded
};

// Reports a capture lost on the way from the mouse to its owner.
struct CaptureLosses {
  // Thrown away by the system before the driver saw them (at least this many).
  std::int64_t dropped_by_system = 0;
  // Found the driver's queue full: the capture did not keep up.
  std::int64_t queue_overflow = 0;
  // Read, but not in the record layout; dropped.
  std::int64_t malformed = 0;
  // Stamped far from the reports around them; left out (StampGuard).
  std::int64_t broken_stamps = 0;

  std::int64_t Total() const {
    return dropped_by_system + queue_overflow + malformed + broken_stamps;
  }
  bool operator==(const CaptureLosses&) const = default;
};

struct CaptureOutcome {
  CaptureEnd end = CaptureEnd::Stopped;
  // The driver's reason for a read or completion failure, "" otherwise.
  std::string detail;
  CaptureLosses losses;
  // The most reports the driver held for this capture at once.
  std::int64_t peak_backlog = 0;
  // Whether a fast mouse's reports were combined per millisecond; filled in
  // by the capture thread, which does the combining.
  ReportCombining combining;
};

// What a capture thread supplies to the loop. Both capture threads run the same
// loop and differ only in their two owner steps.
class CaptureLoopOwner {
 public:
  virtual ~CaptureLoopOwner() = default;
  // Per-record step for every record that completed at once. Returns false to
  // end the loop before this record is used; otherwise hands it to the
  // user-interface thread and returns when it has been processed there.
  virtual bool RecordStep(const CaptureRecord& record) = 0;
  // Finish step, after the device has been closed. Runs exactly once per loop.
  virtual void FinishStep(const CaptureOutcome& outcome) = 0;
  // The thread's terminate request.
  virtual bool TerminateRequested() = 0;
  // A message box shown to the operator; returns when it has been closed.
  virtual void ShowMessage(std::string_view text) = 0;
  // The pause after a read that completed at once, before it is parsed (1 ms
  // on a capture thread). Made only when no further report is waiting, so a
  // fast mouse is never held back by it.
  virtual void PauseAfterRead() = 0;
  // The device has been quiet for a wait step: a moment for the owner's own
  // housekeeping (the continuous capture writes out its dump lines, held
  // records go over). Returns false when the owner ended the capture there:
  // the mouse may stay still, so no further record would end it.
  virtual bool QuietStep() { return true; }
};

// Runs the capture loop on the calling thread: drain stale data, cancel, start
// recording, then read until the owner ends it, a stop request is seen (after
// a record or a wait step), the device's sources have all ended (seen at a
// wait step, and taken as a stop), or a read fails. The device is always closed
// before the finish step, and the finish step always runs, a failed start
// request included, so the owner always learns that the capture ended and
// what it lost.
CaptureOutcome RunCaptureLoop(CaptureDeviceChannel& device, CaptureLoopOwner& owner);

}  // namespace mqt
