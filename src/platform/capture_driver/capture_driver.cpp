#include "platform/capture_driver/capture_driver.h"

#include <pthread.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/capture_record.h"

namespace mqt {
namespace {

bool SameGuid(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) ==
           std::toupper(static_cast<unsigned char>(y));
  });
}

// One open handle of the capture interface for one mouse, with its
// overlapped block and read event.
class CaptureDevice final : public CaptureDeviceChannel {
 public:
  CaptureDevice(CaptureSourceProvider& provider, std::string_view instance_id, std::size_t capacity)
      : provider_(provider), mouse_(instance_id), capacity_(capacity) {}
  ~CaptureDevice() override { Close(); }

  bool StartRecord() override { return DeviceIoControl(IOCTL_MOUCAP_START_RECORD); }
  ReadStatus Read(std::span<std::uint8_t> buffer) override;
  ReadStatus ReadRecord(CaptureReadBuffer& buffer, std::optional<CaptureRecord>& record) override;
  bool WaitForRead(std::chrono::milliseconds timeout) override;
  bool QueryCompletion() override;
  void CancelIo() override;
  void Close() override;
  std::string FailureDetail() override;
  std::size_t QueuedReports() override;
  CaptureDriverCounts Counts() override;
  bool SourcesEnded() override;

 private:
  // State of the overlapped block.
  enum class Io { Idle, Pending, Succeeded, Failed };

  struct Queued {
    RecordedReport report;
    std::size_t source = 0;
  };

  // The device control requests the capture device knows: only the start request.
  bool DeviceIoControl(std::uint32_t code);
  void ReaderThread(std::size_t source);
  // Queues reports of one source that came together, waking the capture
  // once for all of them; false once the handle is closed.
  bool Queue(std::span<const RecordedReport> reports, std::size_t source, bool real_time);
  // The read itself: completes with the next queued report, if any, which
  // `deliver` gets with its mouse's instance ID, under the lock.
  template <class Deliver>
  ReadStatus Take(const Deliver& deliver);
  void CountDropped(std::int64_t reports);
  void Fail(const std::string& reason);
  void SignalLocked(Io result) {
    io_ = result;
    event_signalled_ = true;
    event_changed_.notify_all();
  }

  CaptureSourceProvider& provider_;
  const std::string mouse_;
  const std::size_t capacity_;
  std::mutex mutex_;
  // The read event, and room in the queue for the reader threads. Readers are
  // woken only when the queue has half emptied, not after every read.
  std::condition_variable event_changed_;
  std::condition_variable room_;
  int readers_waiting_ = 0;
  std::deque<Queued> queue_;
  Io io_ = Io::Idle;
  bool event_signalled_ = false;
  bool recording_ = false;
  bool closed_ = false;
  std::string failure_;
  CaptureDriverCounts counts_;
  std::size_t sources_ended_ = 0;
  // Written only by StartRecord and Close, on the thread that owns the handle.
  std::vector<BoundReportSource> sources_;
  std::vector<std::thread> readers_;
};

bool CaptureDevice::DeviceIoControl(std::uint32_t code) {
  if (code != IOCTL_MOUCAP_START_RECORD) return false;
  {
    std::lock_guard lock(mutex_);
    if (closed_) return false;
    if (recording_) return true;
  }
  // A driver removed since the handle was opened refuses to start.
  if (!provider_.CaptureInterfacePresent()) return false;
  sources_ = provider_.OpenSourcesOf(mouse_);
  {
    std::lock_guard lock(mutex_);
    recording_ = true;
  }
  for (std::size_t i = 0; i < sources_.size(); ++i) {
    if (sources_[i].source) readers_.emplace_back(&CaptureDevice::ReaderThread, this, i);
  }
  return true;
}

void CaptureDevice::ReaderThread(std::size_t source) {
  // Named for top and for the capture benchmark's per-thread costs.
  pthread_setname_np(pthread_self(), "capture reader");
  ReportSource& reports = *sources_[source].source;
  const bool real_time = reports.RealTime();
  // Reports that came together (one read of a node) are queued together.
  constexpr std::size_t kMostTogether = 64;
  std::vector<RecordedReport> together;
  together.reserve(kMostTogether);
  auto queue_together = [&] {
    const bool open = together.empty() || Queue(together, source, real_time);
    together.clear();
    return open;
  };
  for (;;) {
    SourceEvent event = reports.Next();
    switch (event.kind) {
      case SourceEvent::Kind::Report:
        together.push_back(event.report);
        if (reports.HasMore() && together.size() < kMostTogether) continue;
        if (!queue_together()) return;
        continue;
      case SourceEvent::Kind::Lost:
        if (!queue_together()) return;
        CountDropped(event.lost);
        continue;
      case SourceEvent::Kind::Failed:
        if (!queue_together()) return;
        Fail(sources_[source].instance_id + ": " + event.failure);
        return;
      case SourceEvent::Kind::End: {
        queue_together();
        std::lock_guard lock(mutex_);
        ++sources_ended_;
        return;
      }
    }
  }
}

bool CaptureDevice::Queue(std::span<const RecordedReport> reports, std::size_t source,
                          bool real_time) {
  std::unique_lock lock(mutex_);
  for (const RecordedReport& report : reports) {
    if (closed_) return false;
    if (queue_.size() >= capacity_) {
      // A real mouse goes on moving whether or not it is read.
      if (real_time) {
        ++counts_.queue_overflows;
        continue;
      }
      // The capture reads what was queued before this wait.
      if (io_ == Io::Pending) SignalLocked(Io::Succeeded);
      ++readers_waiting_;
      room_.wait(lock, [this] { return closed_ || queue_.size() <= capacity_ / 2; });
      --readers_waiting_;
      if (closed_) return false;
    }
    queue_.push_back({report, source});
    counts_.peak_backlog = std::max(counts_.peak_backlog, static_cast<std::int64_t>(queue_.size()));
  }
  // Wake the waiting thread; the reports themselves stay queued for the next reads.
  if (io_ == Io::Pending) SignalLocked(Io::Succeeded);
  return !closed_;
}

void CaptureDevice::CountDropped(std::int64_t reports) {
  std::lock_guard lock(mutex_);
  if (!closed_) counts_.dropped_by_system += reports;
}

void CaptureDevice::Fail(const std::string& reason) {
  std::lock_guard lock(mutex_);
  if (failure_.empty()) failure_ = reason;
  if (io_ == Io::Pending) SignalLocked(Io::Failed);
}

CaptureDeviceChannel::ReadStatus CaptureDevice::Read(std::span<std::uint8_t> buffer) {
  return Take([buffer](const RecordedReport& report, const std::string& mouse) {
    WriteCaptureRecord(buffer, report.frequency, report.timestamp, mouse, report.dx, report.dy);
  });
}

// The capture loop's read: the report as it is, no bytes in between.
CaptureDeviceChannel::ReadStatus CaptureDevice::ReadRecord(CaptureReadBuffer&,
                                                           std::optional<CaptureRecord>& record) {
  return Take([&record](const RecordedReport& report, const std::string& mouse) {
    SetCaptureRecord(record, report.frequency, report.timestamp, mouse, report.dx, report.dy);
  });
}

template <class Deliver>
CaptureDeviceChannel::ReadStatus CaptureDevice::Take(const Deliver& deliver) {
  std::lock_guard lock(mutex_);
  // ReadFile resets the overlapped block's event before it starts.
  event_signalled_ = false;
  if (closed_) {
    io_ = Io::Failed;
    return ReadStatus::Failed;
  }
  if (!queue_.empty()) {
    const Queued next = queue_.front();
    queue_.pop_front();
    deliver(next.report, sources_[next.source].instance_id);
    SignalLocked(Io::Succeeded);
    if (readers_waiting_ > 0 && queue_.size() <= capacity_ / 2) room_.notify_all();
    return ReadStatus::Completed;
  }
  // Reports queued before a failure are all delivered first; then every read
  // completes with the error, so a mouse that went away always ends the
  // capture through the completion query.
  if (!failure_.empty()) {
    SignalLocked(Io::Failed);
    return ReadStatus::Pending;
  }
  io_ = Io::Pending;
  return ReadStatus::Pending;
}

bool CaptureDevice::WaitForRead(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return event_changed_.wait_for(lock, timeout, [this] { return event_signalled_; });
}

bool CaptureDevice::QueryCompletion() {
  std::lock_guard lock(mutex_);
  return io_ == Io::Succeeded;
}

void CaptureDevice::CancelIo() {
  std::lock_guard lock(mutex_);
  if (io_ == Io::Pending) SignalLocked(Io::Failed);
}

void CaptureDevice::Close() {
  {
    std::lock_guard lock(mutex_);
    if (closed_) return;
    closed_ = true;
    if (io_ == Io::Pending) SignalLocked(Io::Failed);
    queue_.clear();
  }
  room_.notify_all();
  for (BoundReportSource& bound : sources_) {
    if (bound.source) bound.source->Stop();
  }
  for (std::thread& reader : readers_) reader.join();
  readers_.clear();
  sources_.clear();
}

std::string CaptureDevice::FailureDetail() {
  std::lock_guard lock(mutex_);
  return failure_;
}

std::size_t CaptureDevice::QueuedReports() {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

bool CaptureDevice::SourcesEnded() {
  std::lock_guard lock(mutex_);
  // A mouse with no source at all is not ended: it just sends nothing.
  return recording_ && !sources_.empty() && sources_ended_ == sources_.size() && queue_.empty();
}

CaptureDriverCounts CaptureDevice::Counts() {
  std::lock_guard lock(mutex_);
  return counts_;
}

}  // namespace

std::unique_ptr<CaptureDeviceChannel> CaptureDriver::OpenInterface(std::string_view interface_guid,
                                                                   int member_index,
                                                                   std::string_view instance_id) {
  if (!SameGuid(interface_guid, kCaptureInterfaceGuid) || member_index != 0) return nullptr;
  if (!provider_.CaptureInterfacePresent()) return nullptr;
  return std::make_unique<CaptureDevice>(provider_, instance_id, queue_capacity_);
}

std::unique_ptr<CaptureDeviceChannel> OpenCaptureDevice(CaptureDriver& driver, int member_index,
                                                        std::string_view instance_id) {
  return driver.OpenInterface(kCaptureInterfaceGuid, member_index, instance_id);
}

}  // namespace mqt
