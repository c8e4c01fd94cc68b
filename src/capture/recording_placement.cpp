#include "capture/recording_placement.h"

namespace mqt {
namespace {

// No window: keeps the interval lines, draws nothing.
class CollectingSink : public PlacementSink {
 public:
  explicit CollectingSink(const std::string& operator_mode) : operator_mode_(operator_mode) {}
  void AddIntervalLine(std::string_view line) override {
    if (lines.size() < kMostIntervalLines) {
      lines.emplace_back(line);
    } else {
      ++more;
    }
  }
  void CloseBanner() override {}
  bool RealtimeDisplay() override { return false; }
  void DrawRealtimeStrokes(int, int, int) override {}
  void SetGaugePosition(int) override {}
  std::string OperatorMode() override { return operator_mode_; }

  std::vector<std::string> lines;
  std::int64_t more = 0;

 private:
  std::string operator_mode_;
};

}  // namespace

PlacedRecording PlaceRecording(RecordingReader& reader, const PlacementSettings& settings,
                               const std::string& operator_mode, SampleTimeline& timeline,
                               std::int32_t starting_slot_carry) {
  timeline.Reset();
  SlotCarry slot_carry{starting_slot_carry};
  CollectingSink sink(operator_mode);
  RecordPlacement placement(timeline, slot_carry, sink, settings);
  StampGuard stamp_guard;
  std::vector<CaptureRecord> guarded;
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
    stamp_guard.Add(CaptureRecord{report.frequency, report.timestamp, "", report.dx, report.dy},
                    guarded);
    for (const CaptureRecord& record : guarded) combiner.Add(record, records);
    guarded.clear();
    place();
  }
  if (!ended) {
    combiner.Finish(records);
    place();
  }
  stamp_guard.Finish();
  if (sink.more > 0) sink.lines.push_back("... " + std::to_string(sink.more) + " more intervals");
  return {std::move(sink.lines), combiner.combining(), stamp_guard.broken()};
}

}  // namespace mqt
