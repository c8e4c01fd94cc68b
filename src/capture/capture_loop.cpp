#include "capture/capture_loop.h"

#include <span>

namespace mqt {
namespace {

using ReadStatus = CaptureDeviceChannel::ReadStatus;

// Reads and discards whatever the device still holds from before. Returns
// false when a completion query failed.
bool Drain(CaptureDeviceChannel& device, CaptureReadBuffer& buffer,
           std::optional<CaptureRecord>& record) {
  for (;;) {
    switch (device.ReadRecord(buffer, record)) {
      case ReadStatus::Completed:
        continue;
      case ReadStatus::Failed:
        return true;
      case ReadStatus::Pending:
        if (!device.WaitForRead(kCaptureWaitStep)) return true;
        if (!device.QueryCompletion()) return false;
        continue;
    }
  }
}

}  // namespace

CaptureOutcome RunCaptureLoop(CaptureDeviceChannel& device, CaptureLoopOwner& owner) {
  CaptureReadBuffer buffer{};
  // The record of the read in hand; its text's storage serves every read.
  std::optional<CaptureRecord> record;
  CaptureOutcome outcome;

  auto finish = [&](CaptureEnd end, bool with_detail) {
    outcome.end = end;
    if (with_detail) outcome.detail = device.FailureDetail();
    device.Close();
    // Counted up to the close, when the driver's readers have stopped.
    const CaptureDriverCounts counts = device.Counts();
    outcome.losses.dropped_by_system = counts.dropped_by_system;
    outcome.losses.queue_overflow = counts.queue_overflows;
    outcome.peak_backlog = counts.peak_backlog;
    owner.FinishStep(outcome);
    return outcome;
  };

  if (!Drain(device, buffer, record)) {
    owner.ShowMessage(kMsgGetOverlappedResultError);
    return finish(CaptureEnd::CompletionFailed, true);
  }
  // The drain leaves its last read pending.
  device.CancelIo();

  if (!device.StartRecord()) {
    owner.ShowMessage(kMsgStartRecordError);
    return finish(CaptureEnd::StartFailed, false);
  }

  for (;;) {
    switch (device.ReadRecord(buffer, record)) {
      case ReadStatus::Completed: {
        // The pause would only let a fast mouse's reports pile up; the
        // placement goes by their timestamps, not by when they are read.
        if (device.QueuedReports() == 0) owner.PauseAfterRead();
        if (!record) {
          ++outcome.losses.malformed;
        } else if (!owner.RecordStep(*record)) {
          return finish(CaptureEnd::OwnerEnded, false);
        }
        // A stop request counts while reports keep arriving too.
        if (owner.TerminateRequested()) return finish(CaptureEnd::Stopped, false);
        break;  // the wait below returns at once: a completed read signals its event
      }
      case ReadStatus::Pending:
        break;
      case ReadStatus::Failed:
        owner.ShowMessage(kMsgReadError);
        return finish(CaptureEnd::ReadFailed, true);
    }
    while (!device.WaitForRead(kStopCheckStep)) {
      // A recording that ran out ends its capture as Stop would: waiting
      // longer would wait for ever.
      if (owner.TerminateRequested() || device.SourcesEnded()) {
        return finish(CaptureEnd::Stopped, false);
      }
      if (!owner.QuietStep()) return finish(CaptureEnd::OwnerEnded, false);
    }
    // A read that had to wait is not parsed: the next read follows at once.
    if (!device.QueryCompletion()) {
      owner.ShowMessage(kMsgGetOverlappedResultError);
      return finish(CaptureEnd::CompletionFailed, true);
    }
  }
}

}  // namespace mqt
