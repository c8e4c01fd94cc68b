#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "base/capture_record.h"

namespace mqt {

// What the driver counted for the capture of one handle.
struct CaptureDriverCounts {
  // Reports the system threw away before the driver could take them (an
  // evdev buffer overflow, SYN_DROPPED): those known, so at least this many.
  std::int64_t dropped_by_system = 0;
  // Reports of a real-time mouse that found the driver's queue full.
  std::int64_t queue_overflows = 0;
  // The most reports the queue held at once.
  std::int64_t peak_backlog = 0;
};

// What a capture thread does with its open device handle: the start request,
// overlapped reads into one buffer with one read event, the completion query,
// cancel and close. The capture driver implements it; tests script it.
class CaptureDeviceChannel {
 public:
  enum class ReadStatus {
    Completed,  // a record lies in the buffer and the read event is signalled
    Pending,    // ERROR_IO_PENDING: the read event is signalled when it completes
    Failed,     // any other error
  };

  virtual ~CaptureDeviceChannel() = default;

  // DeviceIoControl with IOCTL_MOUCAP_START_RECORD; true when recording started.
  virtual bool StartRecord() = 0;
  // ReadFile of `buffer.size()` bytes with the overlapped block: a completed
  // read holds one record in the layout of base/capture_record.h.
  virtual ReadStatus Read(std::span<std::uint8_t> buffer) = 0;
  // The read the capture loop makes: like Read, but a completed read sets
  // `record` (none when malformed). This one reads the layout into `buffer`,
  // which the caller keeps from read to read, and parses it; a channel that
  // holds its reports typed (the capture driver) hands them over as they are
  // and leaves `buffer` alone.
  virtual ReadStatus ReadRecord(CaptureReadBuffer& buffer, std::optional<CaptureRecord>& record) {
    const ReadStatus status = Read(std::span<std::uint8_t>(buffer.data(), kCaptureReadLength));
    if (status == ReadStatus::Completed) record = ParseCaptureRecord(buffer);
    return status;
  }
  // Waits on the read event; false on time-out.
  virtual bool WaitForRead(std::chrono::milliseconds timeout) = 0;
  // GetOverlappedResult without waiting; false when the read failed, was
  // cancelled or has not completed.
  virtual bool QueryCompletion() = 0;
  // CancelIo: ends the read still pending on the handle.
  virtual void CancelIo() = 0;
  virtual void Close() = 0;
  // Why the last read or completion failed, for the operator ("" if unknown).
  virtual std::string FailureDetail() = 0;
  // Reports queued for the next reads: while there are any, a read completes
  // at once. A device that cannot tell says none.
  virtual std::size_t QueuedReports() { return 0; }
  // What the driver counted so far; final once the handle is closed.
  virtual CaptureDriverCounts Counts() { return {}; }
  // Every report source of the recording ended (a replayed recording that
  // ran out) and each of its reports was read: nothing more will ever come.
  virtual bool SourcesEnded() { return false; }
};

}  // namespace mqt
