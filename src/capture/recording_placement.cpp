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

PlacedRecording PlaceRecording(CaptureRecordingReader& reader, const PlacementSettings& settings,
                               const std::string& operator_mode, SampleTimeline& timeline,
                               std::int32_t starting_slot_carry) {
  timeline.Reset();
  SlotCarry slot_carry{starting_slot_carry};
  CollectingSink sink(operator_mode);
  RecordPlacement placement(timeline, slot_carry, sink, settings);
  ReportCombiner combiner;
  std::vector<CombinedRecord> records;
  // The test has ended once a record finds the timeline full (or, for a
  // shorter test, placed past its end position); the rest is
  // only read, so a fault in it is still found.
  bool ended = false;
  const auto place = [&] {
    for (const CombinedRecord& record : records) {
      if (ended || placement.TimelineFull() || placement.PastEndPosition()) {
        ended = true;
        break;
      }
      placement.Place(record.record);
    }
    records.clear();
  };
  RecordedReport report;
  while (reader.Next(report)) {
    if (ended) continue;
    combiner.Add(CaptureRecord{report.frequency, report.timestamp, "", report.dx, report.dy},
                 records);
    place();
  }
  if (!ended) {
    combiner.Finish(records);
    place();
  }
  return {std::move(sink.lines), combiner.combining()};
}

}  // namespace mqt
