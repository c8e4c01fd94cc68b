/*
 * Tests the sources that hand out mouse reports through Next. SimulatedMouse makes them from a
 * seeded swinging hand with noise and dropped reports. ReplaySource gives back recorded ones at
 * the pace its clock sets. OpenStationMouse picks a source from a device instance ID and a
 * recordings folder. Take drives any source and collects its reports, and Simulate builds a fresh
 * mouse per call, so equal options start from the same state.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/capture_driver/capture_source_provider.h"
#include "platform/capture_driver/replay_source.h"
#include "platform/capture_driver/simulated_mouse.h"
#include "platform/device_ids.h"
#include "platform/performance_counter.h"
#include "support/temp_folder.h"

namespace mqt {
namespace {

using namespace std::chrono_literals;

// A non-report event is still pushed after the failed EXPECT, so the result always has count
// entries and a mismatch also shows in the comparison that uses it.
std::vector<RecordedReport> Take(ReportSource& source, int count) {
  std::vector<RecordedReport> reports;
  for (int i = 0; i < count; ++i) {
    const SourceEvent event = source.Next();
    EXPECT_EQ(event.kind, SourceEvent::Kind::Report);
    reports.push_back(event.report);
  }
  return reports;
}

std::vector<RecordedReport> Simulate(const SimulatedMouseOptions& options, int count) {
  SimulatedMouse mouse(options, std::make_unique<AsFastAsReadClock>(0));
  return Take(mouse, count);
}

TEST(SimulatedMouse, SameSeedSameReportsOtherSeedOtherNoise) {
  const SimulatedMouseOptions options{
      .sensor_noise_counts = 1.5, .drop_probability = 0.1, .seed = 7};
  // Noise and dropping are both on, so every random choice these options enable must repeat for
  // seed 7 and change for seed 8.
  EXPECT_EQ(Simulate(options, 500), Simulate(options, 500));
  SimulatedMouseOptions other = options;
  other.seed = 8;
  EXPECT_NE(Simulate(options, 500), Simulate(other, 500));
}

TEST(SimulatedMouse, SwingsBackAndForthAtTheReportRate) {
  const SimulatedMouseOptions options{.report_rate_hz = 500,
                                      .swing_amplitude_counts = 1000,
                                      .swing_period_ms = 1000,
                                      .sensor_noise_counts = 0.5};
  const std::vector<RecordedReport> reports = Simulate(options, 1000);  // two seconds
  std::int64_t x = 0, lowest = 0, highest = 0;
  for (std::size_t i = 0; i < reports.size(); ++i) {
    EXPECT_EQ(reports[i].frequency, PerformanceCounter::kFrequency);
    // Timestamps count nanoseconds: at 500 Hz one period is 2 ms, or 2'000'000 counts. Report i
    // sits at (i + 1) periods, so the first comes one period after the start, not at 0.
    EXPECT_EQ(reports[i].timestamp, static_cast<std::int64_t>(i + 1) * 2'000'000);
    x += reports[i].dx;
    lowest = std::min(lowest, x);
    highest = std::max(highest, x);
  }
  // From one turning point to the other is twice the amplitude; the noise
  // never adds up, so two full swings end where they began.
  EXPECT_NEAR(static_cast<double>(highest - lowest), 2000, 2);
  // 1000 reports at 2 ms span 2 s, which is two whole periods of 1000 ms.
  EXPECT_NEAR(static_cast<double>(x), 0, 1);
  // The hand sets off from rest: the first reports move less than a start threshold.
  EXPECT_LT(std::abs(reports[0].dx), 12);
}

TEST(SimulatedMouse, DroppedReportsLeaveGapsAndKeepTheMovement) {
  const SimulatedMouseOptions options{
      .report_rate_hz = 1000, .sensor_noise_counts = 0, .drop_probability = 0.3, .seed = 3};
  const std::vector<RecordedReport> kept = Simulate(options, 700);
  int gaps = 0;
  std::int64_t x = 0;
  for (std::size_t i = 1; i < kept.size(); ++i) {
    const std::int64_t spacing = kept[i].timestamp - kept[i - 1].timestamp;
    // At 1000 Hz one period is 1'000'000 counts, so every kept spacing is a whole number of
    // periods, and any spacing above one marks dropped reports.
    EXPECT_EQ(spacing % 1'000'000, 0);
    if (spacing > 1'000'000) ++gaps;
  }
  for (const RecordedReport& r : kept) x += r.dx;
  // With drop probability 0.3, about 0.3 of the 699 spacings, some 210, should be gaps, so 100
  // leaves wide room.
  EXPECT_GT(gaps, 100);
  // The hand's path up to the last kept report, whatever was dropped on the way.
  const double seconds = static_cast<double>(kept.back().timestamp) / 1e9;
  // The expected path is 2000·(1 − cos(2πt/0.8)) counts at t seconds: 0 at rest, 2000 at 0.2 s and
  // 4000 at 0.4 s. With no noise, the summed dx must match it to within a count.
  const double hand = 2000 - 2000 * std::cos(2 * M_PI * seconds / 0.8);
  EXPECT_NEAR(static_cast<double>(x), hand, 1);
}

TEST(ReplaySource, GivesTheRecordedReportsUnchangedThenEnds) {
  const std::vector<RecordedReport> recorded = {
      {1000, 50, 1, 2}, {1000, 58, -3, 4}, {1000, 40, 5, 6}, {125, 9, 7, 8}};
  ReplaySource replay(recorded, MakeReportClock(Pacing::AsFastAsRead));
  EXPECT_EQ(Take(replay, 4), recorded);
  EXPECT_EQ(replay.Next().kind, SourceEvent::Kind::End);
}

TEST(ReplaySource, StopEndsAWaitForAReportDueLater) {
  // At frequency 1000, the second timestamp of 3'600'000 lies 3600 s after the first. Under
  // real-time pacing, Next would wait that long unless Stop from the other thread wakes it.
  const std::vector<RecordedReport> recorded = {{1000, 0, 1, 0}, {1000, 3'600'000, 2, 0}};
  ReplaySource replay(recorded, MakeReportClock(Pacing::RealTime));
  EXPECT_EQ(replay.Next().kind, SourceEvent::Kind::Report);
  std::thread stopper([&] {
    std::this_thread::sleep_for(20ms);
    replay.Stop();
  });
  EXPECT_EQ(replay.Next().kind, SourceEvent::Kind::End);  // not an hour later
  stopper.join();
}

TEST(StationMice, InstanceIdsOpenTheSimulatedMouseAndRecordings) {
  const testing::TempFolder scratch("mqt-recordings");
  const std::filesystem::path folder = scratch.path();
  std::ofstream(folder / "bench.csv") << "frequency,timestamp,dx,dy\n1000,4,5,6\n";
  // broken.csv's data row has three fields, and cut.events ends with an event after its last
  // closed frame. The expected failures name the file and that line.
  std::ofstream(folder / "broken.csv") << "frequency,timestamp,dx,dy\n1000,4,5\n";
  std::ofstream(folder / "bench.events") << "E: 0.000100 0002 0000 5\nE: 0.000100 0000 0000 0\n";
  std::ofstream(folder / "cut.events")
      << "E: 0.000100 0002 0000 5\nE: 0.000100 0000 0000 0\nE: 0.000200 0002 0000 5\n";

  // opened says whether OpenStationMouse returns a source. failure is a piece that the first
  // event's failure text must contain, and an empty piece matches any text.
  struct Case {
    std::string instance_id;
    bool opened;
    SourceEvent::Kind first;
    std::string failure;
  };
  const Case cases[] = {
      {std::string(kSimulatedInstanceId), true, SourceEvent::Kind::Report, ""},
      {RecordingInstanceId("bench"), true, SourceEvent::Kind::Report, ""},
      {RecordingInstanceId("broken"), true, SourceEvent::Kind::Failed,
       (folder / "broken.csv").string() + ":2: expected 4 fields, found 3"},
      // Other recordings by their whole name, read by their content.
      {RecordingInstanceId("bench.events"), true, SourceEvent::Kind::Report, ""},
      {RecordingInstanceId("cut.events"), true, SourceEvent::Kind::Failed,
       (folder / "cut.events").string() + ":3: the last frame has no SYN_REPORT"},
      {RecordingInstanceId("absent"), true, SourceEvent::Kind::Failed,
       (folder / "absent.csv").string()},
      {RecordingInstanceId("../recordings/bench"), true, SourceEvent::Kind::Failed,
       "not a recording name"},
      // Another stem's product ID: not one of the station's recordings.
      {RecordingHardwareId("other") + "\\REC_bench", true, SourceEvent::Kind::Failed,
       "not a recording name"},
      {"HID\\VID_0000&PID_0E57\\7&1234", false, SourceEvent::Kind::End, ""},
  };
  for (const Case& c : cases) {
    // Every recording ID opens a source, even when the file is absent or broken or the name is
    // refused; the fault then shows as a Failed first event. Only the unrelated HID ID yields no
    // source.
    auto source = OpenStationMouse(c.instance_id, folder.string(), {}, Pacing::AsFastAsRead);
    ASSERT_EQ(source != nullptr, c.opened) << c.instance_id;
    if (!source) continue;
    const SourceEvent first = source->Next();
    EXPECT_EQ(first.kind, c.first) << c.instance_id;
    EXPECT_NE(first.failure.find(c.failure), std::string::npos) << first.failure;
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace mqt
