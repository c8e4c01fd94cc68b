#include "capture/recording_placement.h"

namespace mqt {
namespace {

// No window: keeps the interval lines, draws nothing.
class CollectingSink : public PlacementSink {
 public:
  explicit CollectingSink(const std::string& operator_mode) : operator_mode_(operator_mode) {}
  void AddIntervalLine(std::string_view line) override { lines.emplace_back(line); }
  void CloseBanner() override {}
  bool RealtimeDisplay() override { return false; }
  void DrawRealtimeStrokes(int, int, int) override {}
  void SetGaugePosition(int) override {}
  std::string OperatorMode() override { return operator_mode_; }

  std::vector<std::string> lines;

 private:
  std::string operator_mode_;
};

}  // namespace

std::vector<std::string> PlaceRecording(CaptureRecordingReader& reader,
                                        const PlacementSettings& settings,
                                        const std::string& operator_mode, SampleTimeline& timeline,
                                        std::int32_t starting_slot_carry) {
  timeline.Reset();
  SlotCarry slot_carry{starting_slot_carry};
  CollectingSink sink(operator_mode);
  RecordPlacement placement(timeline, slot_carry, sink, settings);
  RecordedReport report;
  while (reader.Next(report)) {
    // The test has ended; the rest is only read, so a fault in it is still found.
    if (placement.TimelineFull()) continue;
    CaptureRecord record;
    record.frequency = report.frequency;
    record.timestamp = report.timestamp;
    record.dx = report.dx;
    record.dy = report.dy;
    placement.Place(record);
  }
  return std::move(sink.lines);
}

}  // namespace mqt
