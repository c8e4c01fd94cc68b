// A recording reopened is graded as its test was, whatever tool wrote it: the
// evemu and libinput record files of a mouse give the same timeline, verdict
// and score as the station's CSV of the same reports.
#include "evidence/saved_test.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/analysis_json.h"
#include "base/capture_recording.h"
#include "base/evdev_frames.h"
#include "support/evemu_events.h"

namespace mqt {
namespace {

const std::string kShared = MQT_SHARED_RECORDINGS_DIR;
const std::string kFixtures = MQT_FIXTURES_DIR;

// Everything the analyser prints for a recording reopened with `mode`.
std::string Graded(const std::string& path, const std::string& mode, std::string& error) {
  TestSettings fallback;
  fallback.operator_mode = mode;
  ReopenedTest test;
  error = ReopenRecording(path, {}, fallback, test);
  if (!error.empty()) return {};
  return AnalysisJson(*test.timeline, test.interval_lines,
                      RunAnalysis(*test.timeline, RegradeParams(test.settings)), test.combining);
}

class InputToolRecordings : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::path(::testing::TempDir()) / "input_tool_recordings";
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // The station's CSV of an evemu file's frames, made the way the evdev
  // tests feed a node: the test's own event reader, then the frame assembly.
  std::string CsvOfEvents(const std::string& events_path) {
    std::string error;
    const std::vector<input_event> events = testing::ReadEvemuEvents(events_path, error);
    EXPECT_EQ(error, "");
    CaptureRecording recording;
    EvdevFrameAssembler frames;
    for (const input_event& event : events) {
      if (const auto report = frames.Feed(event)) recording.reports.push_back(*report);
    }
    const std::string path =
        (folder_ / (std::filesystem::path(events_path).stem().string() + ".csv")).string();
    std::ofstream out(path);
    WriteCaptureRecording(out, recording);
    return path;
  }

  // The reports of a station CSV written out as evemu-record and libinput
  // record write them: one frame per report, microsecond stamps.
  std::string AsEvemu(const std::string& csv_path) {
    CaptureRecording recording;
    EXPECT_EQ(LoadCaptureRecording(csv_path, recording), "");
    std::ostringstream text;
    text << "# EVEMU 1.3\nN: Acme Swing Mouse\nI: 0003 f0aa 0001 0001\n"
            "B: 02 03 00 00 00 00 00 00 00\n";
    for (const RecordedReport& r : recording.reports) {
      const std::int64_t us = r.timestamp / (r.frequency / 1'000'000);
      char time[40];
      std::snprintf(time, sizeof time, "E: %lld.%06lld ", static_cast<long long>(us / 1'000'000),
                    static_cast<long long>(us % 1'000'000));
      text << time << "0002 0000 " << r.dx << "\n"
           << time << "0002 0001 " << r.dy << "\n"
           << time << "0000 0000 0\n";
    }
    return Write("swing.events", text.str());
  }
  std::string AsLibinputRecord(const std::string& csv_path) {
    CaptureRecording recording;
    EXPECT_EQ(LoadCaptureRecording(csv_path, recording), "");
    std::ostringstream text;
    text << "version: 1\nndevices: 1\ndevices:\n- node: /dev/input/event4\n  evdev:\n"
            "    name: \"Acme Swing Mouse\"\n    codes:\n      0: [0]\n      2: [0, 1]\n"
            "  events:\n";
    for (const RecordedReport& r : recording.reports) {
      const std::int64_t us = r.timestamp / (r.frequency / 1'000'000);
      const std::string time =
          std::to_string(us / 1'000'000) + ", " + std::to_string(us % 1'000'000);
      text << "  - evdev:\n"
           << "    - [" << time << ", 2, 0, " << r.dx << "]\n"
           << "    - [" << time << ", 2, 1, " << r.dy << "]\n"
           << "    - [" << time << ", 0, 0, 0]\n";
    }
    return Write("swing.yml", text.str());
  }

  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = (folder_ / name).string();
    std::ofstream(path) << text;
    return path;
  }

  std::filesystem::path folder_;
};

TEST_F(InputToolRecordings, GradeAsTheirCsvConversions) {
  if (!std::filesystem::exists(kShared + "/ps2-generic-mouse.events"))
    GTEST_SKIP() << "the shared recordings are not beside the checkout";
  const std::string smooth = kFixtures + "/analysis/smooth-sensor.csv";
  struct Case {
    const char* what;
    std::string csv;
    std::vector<std::string> others;
    std::string mode;  // the PS/2 mouse's counts never pass the ordinary start threshold
  };
  const Case cases[] = {
      {"PS/2 mouse, events without a description",
       CsvOfEvents(kShared + "/ps2-generic-mouse.events"),
       {kShared + "/ps2-generic-mouse.events"},
       "Expert"},
      {"Bluetooth touch mouse, evemu 1.2 with its description",
       kFixtures + "/capture/slimline-touch-mouse.csv",
       {kShared + "/ultrathin-touch-mouse.events", kFixtures + "/evdev/slimline-touch-mouse.events",
        kFixtures + "/evdev/slimline-touch-mouse.yml"},
       ""},
      {"a smooth sensor's test, scored", smooth, {AsEvemu(smooth), AsLibinputRecord(smooth)}, ""},
  };
  for (const Case& c : cases) {
    std::string error;
    const std::string expected = Graded(c.csv, c.mode, error);
    ASSERT_EQ(error, "") << c.what;
    for (const std::string& other : c.others) {
      EXPECT_EQ(Graded(other, c.mode, error), expected) << c.what << ": " << other;
      EXPECT_EQ(error, "") << other;
    }
  }
  // The scored case is scored, so the score is compared too.
  std::string error;
  EXPECT_NE(Graded(smooth, "", error).find("\"score\": 92"), std::string::npos);
}

}  // namespace
}  // namespace mqt
