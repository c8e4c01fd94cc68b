#include "capture/mou_wave_thread.h"

namespace mqt {

MouWaveThread::MouWaveThread(const TestCaptureLinks& links, const PlacementSettings& settings)
    : CaptureThread(links.prompter, links.message_caption),
      placement_(links.timeline, links.slot_carry, links.sink, settings),
      sink_(links.sink),
      completion_(links.completion) {
  links.timeline.Reset();
}

MouWaveThread::~MouWaveThread() {
  // The loop uses the placement: end it before the members go.
  if (isRunning()) StopAndWait();
}

void MouWaveThread::OwnerReportRead(const CaptureRecord& report) {
  // Whether placing has begun decides whether the reports awaiting movement
  // may be thinned out: asked of the placement with every record before this
  // report placed, as if they had gone over one at a time.
  if (captured_.ThinsOutNext() && !HandOverRecordsNow()) return;
  // Kept as read, before the combining and the placement decide what to make
  // of it, the one that ends the test included.
  captured_.Add({report.frequency, report.timestamp, report.dx, report.dy},
                placement_.state().capture_state == 2);
}

std::size_t MouWaveThread::OwnerRecordsStep(std::span<const CombinedRecord> records) {
  // Returns how many records went by before the one that ends the test, if
  // one does: the full test ends at a record past the last position, which is
  // not stored; a production test at the record placed past its end position.
  std::size_t passed = 0;
  for (const CombinedRecord& record : records) {
    if (placement_.TimelineFull()) break;
    placement_.Place(record.record);
    if (placement_.PastEndPosition()) break;
    ++passed;
  }
  sink_.ShowPlaced();
  return passed;
}

void MouWaveThread::OwnerFinishStep(const CaptureOutcome& outcome) {
  // An abandoned test completes no more: its owner may be going away.
  if (!Abandoned()) completion_.TestCompletion(outcome, captured_);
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
