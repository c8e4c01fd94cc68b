// The shorter test: once the graded stretch is captured it gives the score,
// the grade, the D value and the verdict the full test gives. Shown on the
// analysis fixtures and on recordings of real mice (evemu, ordinary use),
// each test started at many points of the recording, as recorded (ordinary
// use) and with their own report times carrying a test's swing, in both
// operator modes and for every screen the full test could run on.
#include "analysis/graded_stretch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "analysis/analysis_run.h"
#include "base/capture_recording.h"
#include "base/capture_recording_reader.h"
#include "capture/recording_placement.h"

namespace mqt {
namespace {

namespace fs = std::filesystem;

// A real mouse's reports from an evemu recording: REL_X and REL_Y summed up
// to each SYN_REPORT, stamped in microseconds as the kernel stamps them.
std::vector<RecordedReport> EvemuReports(const fs::path& path) {
  std::vector<RecordedReport> reports;
  std::ifstream in(path);
  std::string line;
  std::int32_t dx = 0;
  std::int32_t dy = 0;
  while (std::getline(in, line)) {
    if (!line.starts_with("E: ")) continue;
    std::istringstream fields(line.substr(3));
    long long seconds = 0;
    char point = 0;
    long long micros = 0;
    unsigned type = 0;
    unsigned code = 0;
    long value = 0;
    fields >> seconds >> point >> micros >> std::hex >> type >> code >> std::dec >> value;
    if (type == 2 && code == 0) dx += static_cast<std::int32_t>(value);
    if (type == 2 && code == 1) dy += static_cast<std::int32_t>(value);
    if (type == 0 && code == 0 && (dx != 0 || dy != 0)) {
      reports.push_back({1'000'000, seconds * 1'000'000 + micros, dx, dy});
      dx = dy = 0;
    }
  }
  return reports;
}

// The real mouse's own report times carrying a hand's steady swing: what
// the mouse would have sent in a test, its timing as irregular as it was.
std::vector<RecordedReport> SwungAtTheirTimes(std::vector<RecordedReport> reports) {
  const auto hand = [](std::int64_t us) {
    return std::llround(-300.0 * std::cos(2 * 3.141592653589793 * static_cast<double>(us) / 6.0e5));
  };
  std::int64_t reported = hand(reports.front().timestamp);
  for (RecordedReport& r : reports) {
    const std::int64_t x = hand(r.timestamp);
    r.dx = static_cast<std::int32_t>(x - reported);
    r.dy = 0;
    reported = x;
  }
  return reports;
}

std::vector<RecordedReport> RecordingReports(const fs::path& path) {
  CaptureRecording recording;
  std::ifstream in(path);
  EXPECT_EQ(ReadCaptureRecording(in, path.string(), recording), "");
  return recording.reports;
}

// A test of the reports: the full one, or (`end_past` above 0) the shorter
// one, which ends after the first record placed past that position.
AnalysisResult Graded(const std::vector<RecordedReport>& reports, std::int32_t last_position,
                      std::int32_t end_past, const std::string& mode, int screen_width,
                      std::int32_t* sample_count = nullptr) {
  std::stringstream file;
  WriteCaptureRecording(file, {}, reports);
  CaptureRecordingReader reader(file, "reports");
  SampleTimeline timeline;
  PlacementSettings placement;
  placement.last_position = last_position;
  placement.end_past_position = end_past;
  PlaceRecording(reader, placement, mode, timeline);
  if (sample_count != nullptr) *sample_count = timeline.sample_count;
  AnalysisParams params;
  params.operator_mode = mode;
  params.screen_width = screen_width;
  return RunAnalysis(timeline, params);
}

struct Compared {
  int tests = 0;
  int scored = 0;
  int shorter = 0;  // tests the shorter one ended before the full one
};

// Grades the reports as tests on each screen, the full test against the
// shorter one, and counts them.
void ExpectShortGradesAsFull(const std::vector<RecordedReport>& reports, const std::string& what,
                             Compared& compared) {
  // Screen width, and the wave image's width less 50 on it.
  const struct {
    int screen_width;
    std::int32_t full_last_position;
  } screens[] = {{1024, 964}, {1280, 1180}, {1920, 1870}, {800, 750}};
  for (const std::string mode : {"", "Expert"}) {
    for (const auto& screen : screens) {
      SCOPED_TRACE(what + ", mode \"" + mode + "\", screen " + std::to_string(screen.screen_width));
      std::int32_t full_count = 0;
      std::int32_t quick_count = 0;
      const AnalysisResult full =
          Graded(reports, screen.full_last_position, 0, mode, screen.screen_width, &full_count);
      const AnalysisResult quick =
          Graded(reports, screen.full_last_position, GradedEndPosition(screen.screen_width), mode,
                 screen.screen_width, &quick_count);
      ++compared.tests;
      if (quick_count < full_count) ++compared.shorter;
      EXPECT_EQ(quick.verdict, full.verdict);
      EXPECT_EQ(quick.deviation_sum, full.deviation_sum);
      EXPECT_EQ(quick.continuity, full.continuity);
      EXPECT_EQ(quick.peak_count, full.peak_count);
      EXPECT_EQ(quick.reversal_count, full.reversal_count);
      ASSERT_EQ(quick.score.has_value(), full.score.has_value());
      if (!full.score) continue;
      ++compared.scored;
      EXPECT_EQ(quick.score->score, full.score->score);
      EXPECT_EQ(quick.score->grade, full.score->grade);
      EXPECT_EQ(quick.score->difference_caption, full.score->difference_caption);
    }
  }
}

TEST(GradedStretch, TheMainWindowRangeOfEachScreen) {
  EXPECT_EQ(GradedStretchOf(1024).first_entry, 161);
  EXPECT_EQ(GradedStretchOf(1024).last_entry, 960);
  EXPECT_EQ(GradedStretchOf(800).last_entry, 710);
  EXPECT_EQ(GradedStretchOf(801).last_entry, 960);
  // Position p is entry p - 1.
  EXPECT_EQ(GradedEndPosition(1920), 961);
  EXPECT_EQ(GradedEndPosition(800), 711);
}

TEST(GradedStretch, ShortTestGradesTheAnalysisFixturesAsTheFullTest) {
  Compared compared;
  for (const auto& file : fs::directory_iterator(fs::path(MQT_FIXTURES_DIR) / "analysis")) {
    if (file.path().extension() != ".csv") continue;
    ExpectShortGradesAsFull(RecordingReports(file.path()), file.path().filename().string(),
                            compared);
  }
  EXPECT_EQ(compared.tests, 5 * 2 * 4);
  EXPECT_GT(compared.scored, 0);
  EXPECT_GT(compared.shorter, 0);
}

TEST(GradedStretch, ShortTestGradesRealMiceAsTheFullTestWhereverItStarts) {
  Compared compared;
  for (const char* name : {"ps2-generic-mouse.events", "slimline-touch-mouse.events"}) {
    const std::vector<RecordedReport> reports =
        EvemuReports(fs::path(MQT_FIXTURES_DIR) / "evdev" / name);
    ASSERT_GT(reports.size(), 300u) << name;
    // A test started every half second of the recording, until 8 s remain.
    const std::int64_t end = reports.back().timestamp;
    std::int64_t next_start = reports.front().timestamp;
    for (std::size_t first = 0; first < reports.size(); ++first) {
      const std::int64_t at = reports[first].timestamp;
      if (end - at < 8'000'000) break;
      if (at < next_start) continue;
      next_start = at + 500'000;
      const std::vector<RecordedReport> from(reports.begin() + static_cast<std::ptrdiff_t>(first),
                                             reports.end());
      const std::string where = std::string(name) + " from report " + std::to_string(first);
      ExpectShortGradesAsFull(from, where, compared);
      ExpectShortGradesAsFull(SwungAtTheirTimes(from), where + ", swung", compared);
    }
  }
  EXPECT_GT(compared.tests, 100);
  EXPECT_GT(compared.scored, 0);
  EXPECT_GT(compared.shorter, 0);
  std::cout << "real-mouse tests compared: " << compared.tests << ", scored: " << compared.scored
            << ", ended sooner: " << compared.shorter << '\n';
}

}  // namespace
}  // namespace mqt
