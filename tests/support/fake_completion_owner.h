#pragma once

#include <atomic>
#include <functional>
#include <vector>

#include "base/capture_recording.h"
#include "capture/captured_reports.h"
#include "capture/completion_owner.h"

namespace mqt::testing {

// Keeps how the last test ended and the reports it read. The completion
// comes on the capture thread: read the rest once `calls` is above 0.
class FakeTestCompletion : public TestCompletionOwner {
 public:
  std::atomic<int> calls{0};
  CaptureOutcome outcome;
  std::vector<RecordedReport> reports;
  // For the next capture.
  void Clear() {
    calls = 0;
    outcome = {};
    reports.clear();
    on_completion = nullptr;
  }
  // Runs inside each completion, after it was noted.
  std::function<void()> on_completion;
  void TestCompletion(const CaptureOutcome& o, const CapturedReports& captured) override {
    outcome = o;
    reports = captured.reports();
    if (on_completion) on_completion();
    ++calls;
  }
};

}  // namespace mqt::testing
