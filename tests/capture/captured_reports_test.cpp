// The reports a test keeps for its recording: all of them once placing has
// begun; of those that awaited movement only the newest, and those still
// place and grade exactly as the test did.
#include "capture/captured_reports.h"

#include <gtest/gtest.h>

#include <sstream>

#include "capture/recording_placement.h"
#include "support/recording_sink.h"

namespace mqt {
namespace {

// Places `reports` as a test does, keeping them as the capture thread does.
CapturedReports CaptureAsATest(const std::vector<RecordedReport>& reports,
                               const PlacementSettings& settings, const std::string& mode,
                               std::size_t max_waiting, SampleTimeline& timeline,
                               std::int64_t& added) {
  CapturedReports captured(max_waiting);
  SlotCarry carry{1};
  RecordingSink sink;
  sink.mode = mode;
  timeline.Reset();
  RecordPlacement placement(timeline, carry, sink, settings);
  for (const RecordedReport& r : reports) {
    captured.Add(r, placement.state().capture_state == 2);
    ++added;
    if (placement.TimelineFull()) break;
    placement.Place(CaptureRecord{r.frequency, r.timestamp, "", r.dx, r.dy});
  }
  return captured;
}

TEST(CapturedReportsTest, ReportsLeftOutBeforeMovementChangeNothingPlaced) {
  struct Case {
    const char* name;
    std::string mode;
    int waiting;      // reports before the first real movement
    int gap_ms;       // between the waiting reports
    std::int32_t dx;  // of each waiting report: below the start threshold
  };
  const Case cases[] = {
      {"creeping at 8 ms", "", 1000, 8, 20},
      {"creeping at 3 ms, threshold 12", "", 777, 3, 11},
      {"still in Expert mode", "Expert", 500, 1, 0},
      {"fewer than the limit", "", 5, 8, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<RecordedReport> reports;
    std::int64_t t = 5'000;
    for (int i = 0; i < c.waiting; ++i, t += c.gap_ms) reports.push_back({1000, t, c.dx, 0});
    // Then swings, with a short gap that sets the slot carry.
    for (int i = 0; i < 300; ++i) {
      t += (i % 7 == 3) ? 3 : 8;
      reports.push_back({1000, t, (i / 20) % 2 ? -60 : 60, i % 3});
    }
    const PlacementSettings settings{8, 200, 8, 0};

    SampleTimeline tested;
    std::int64_t added = 0;
    const CapturedReports kept = CaptureAsATest(reports, settings, c.mode, 16, tested, added);
    ASSERT_GT(tested.sample_count, 100);
    EXPECT_EQ(static_cast<std::int64_t>(kept.reports().size()) + kept.left_out(), added);
    if (c.waiting > 32) {
      EXPECT_GT(kept.left_out(), 0);
    }

    std::stringstream file;
    WriteCaptureRecording(file, {}, kept.reports());
    CaptureRecordingReader reader(file, "kept.csv");
    SampleTimeline replayed;
    PlaceRecording(reader, settings, c.mode, replayed, 1);
    ASSERT_EQ(reader.error(), "");
    ASSERT_EQ(replayed.sample_count, tested.sample_count);
    EXPECT_EQ(replayed.time_base, tested.time_base);
    for (int i = 0; i < tested.sample_count; ++i) {
      const SampleSlot& a = replayed.entries[static_cast<std::size_t>(i)];
      const SampleSlot& b = tested.entries[static_cast<std::size_t>(i)];
      ASSERT_TRUE(a.valid == b.valid && a.dx == b.dx && a.dy == b.dy &&
                  a.interval_ms == b.interval_ms && a.elapsed_ms == b.elapsed_ms)
          << "entry " << i;
    }
  }
}

TEST(CapturedReportsTest, NothingIsLeftOutOncePlacingHasBegun) {
  CapturedReports captured(2);
  for (int i = 0; i < 3; ++i) captured.Add({1000, i, 0, 0}, false);
  for (int i = 3; i < 100; ++i) captured.Add({1000, i, 50, 0}, true);
  EXPECT_EQ(captured.left_out(), 0);
  ASSERT_EQ(captured.reports().size(), 100u);
  EXPECT_EQ(captured.reports().front().timestamp, 0);
}

}  // namespace
}  // namespace mqt
