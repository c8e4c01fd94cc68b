#pragma once

#include "capture/capture_loop.h"
#include "capture/captured_reports.h"

namespace mqt {

// The finishing step of a test capture, implemented by the test's session.
// It runs on the capture thread once per started test, after the device has
// been closed; it must not wait for the windows.
class TestCompletionOwner {
 public:
  virtual ~TestCompletionOwner() = default;
  // test completion: the analysis of the timeline the capture filled, and
  // what the windows are to show of it. For CaptureEnd::StartFailed nothing was
  // recorded: return to idle and close the banner, but draw and analyse
  // nothing (the operator has already seen "IOCTL_MOUCAP_START_RECORD error").
  // `reports`: every report the test read, as it came from the mouse.
  virtual void TestCompletion(const CaptureOutcome& outcome, const CapturedReports& reports) = 0;
};

}  // namespace mqt
