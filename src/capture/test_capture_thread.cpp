#include "capture/test_capture_thread.h"

namespace mqt {

MouWaveThread::MouWaveThread(const TestCaptureLinks& links, const PlacementSettings& settings)
    : CaptureThread(links.prompter, links.message_caption),
      placement_(links.timeline, links.slot_carry, links.sink, settings),
      completion_(links.completion) {
  links.timeline.Reset();
}

MouWaveThread::~MouWaveThread() {
  // The loop uses the placement: end it before the members go.
  if (isRunning()) StopAndWait();
}

void MouWaveThread::OwnerReportRead(const CaptureRecord& report) {
  // Kept as read, before the combining and the placement decide what to make
  // of it, the one that ends the test included.
  captured_.Add({report.frequency, report.timestamp, report.dx, report.dy},
                placement_.state().capture_state == 2);
}

bool MouWaveThread::OwnerRecordStep(const CombinedRecord& record) {
  // The full test uses the position the previous placement left: the record
  // that went past the last position was not stored, and this one ends the test.
  if (placement_.TimelineFull()) return false;
  HandOver([this, &record] { placement_.Place(record.record); });
  return !placement_.PastEndPosition();
}

void MouWaveThread::OwnerFinishStep(const CaptureOutcome& outcome) {
  HandOver([this, &outcome] { completion_.TestCompletion(outcome, captured_); });
}

TestCaptureStart StartMouWaveThread(const TestCaptureLinks& links,
                                    const PlacementSettings& settings,
                                    std::unique_ptr<CaptureDeviceChannel> device,
                                    std::chrono::microseconds pause_after_read) {
  TestCaptureStart start;
  start.refusal = CheckPlacementSettings(settings);
  if (!start.refusal.empty()) return start;
  // Creation resets the timeline whether or not the device opens.
  start.thread =
      StartCapture(new MouWaveThread(links, settings), std::move(device), pause_after_read);
  return start;
}

}  // namespace mqt
