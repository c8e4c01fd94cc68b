#pragma once

#include <functional>
#include <vector>

#include "base/capture_recording.h"
#include "capture/captured_reports.h"
#include "capture/completion_owner.h"

namespace mqt::testing {

// Keeps how the last test ended and the reports it read.
class FakeTestCompletion : public TestCompletionOwner {
 public:
  int calls = 0;
  CaptureOutcome outcome;
  std::vector<RecordedReport> reports;
  // Runs inside each completion, after it was noted.
  std::function<void()> on_completion;
  void TestCompletion(const CaptureOutcome& o, const CapturedReports& captured) override {
    ++calls;
    outcome = o;
    reports = captured.reports();
    if (on_completion) on_completion();
  }
};

}  // namespace mqt::testing
