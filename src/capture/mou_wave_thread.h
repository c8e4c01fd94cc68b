#pragma once

#include <QPointer>

#include <memory>
#include <string>

#include "capture/capture_thread.h"
#include "capture/completion_owner.h"
#include "capture/record_placement.h"
#include "capture/sample_timeline.h"

namespace mqt {

class Prompter;

// What a test capture works on besides its settings. All of it outlives the
// thread; the timeline and the slot carry are the process-wide ones, which
// belong to the capture while it runs (the windows read the timeline only
// once the test has completed).
struct TestCaptureLinks {
  SampleTimeline& timeline;
  SlotCarry& slot_carry;
  PlacementSink& sink;
  TestCompletionOwner& completion;
  Prompter& prompter;
  // Caption of the capture's message boxes.
  std::string message_caption;
};

// The worker that captures one test: the capture loop with record placement
// as its per-record step and test completion as its finish step, both run on
// this thread, so the capture never waits for the windows: the sink passes
// what is to be shown on without waiting, and so does the prompter (the
// capture's fixed failure texts go to it from this thread). Placement gets a
// fast mouse's reports combined per millisecond, so its test ends and keeps
// all the movement; it gets them several at a time, and the sink is told
// after each such batch (PlacementSink::ShowPlaced).
class MouWaveThread final : public CaptureThread {
 public:
  // Creation, on the user-interface thread: clears the valid flag of every
  // timeline entry and the sample count. `settings` should pass
  // CheckPlacementSettings; the last position is bounded by the timeline.
  MouWaveThread(const TestCaptureLinks& links, const PlacementSettings& settings);
  ~MouWaveThread() override;

  // The placement's state; read it only once the thread has finished.
  const RecordPlacement& placement() const { return placement_; }
  // The reports read; the same rule.
  const CapturedReports& captured() const { return captured_; }

 private:
  void OwnerReportRead(const CaptureRecord& report) override;
  std::size_t OwnerRecordsStep(std::span<const CombinedRecord> records) override;
  void OwnerReportsTakenBack(std::int64_t reports) override { captured_.KeepFirst(reports); }
  void OwnerFinishStep(const CaptureOutcome& outcome) override;
  bool MessagesWaitForWindow() const override { return false; }

  RecordPlacement placement_;
  PlacementSink& sink_;
  CapturedReports captured_;
  TestCompletionOwner& completion_;
};

struct TestCaptureStart {
  // The running thread; null when nothing was started.
  QPointer<MouWaveThread> thread;
  // Why the settings were refused, for the operator; "" otherwise.
  std::string refusal;
};

// The starter's part of the record command, on the user-interface thread:
// refuses settings a test cannot run with (nothing is changed then), creates
// the thread (which resets the timeline), gives it the device handle and
// starts it. Without a device (OpenCaptureDevice gave null) the thread is
// deleted at once and nothing is started; the refusal stays "" and the caller
// reports the missing device in its own words.
TestCaptureStart StartMouWaveThread(
    const TestCaptureLinks& links, const PlacementSettings& settings,
    std::unique_ptr<CaptureDeviceChannel> device,
    std::chrono::microseconds pause_after_read = CaptureThread::kPauseAfterRead);

}  // namespace mqt
