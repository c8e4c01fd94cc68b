// The test the window shows, exported as an evemu recording: a test just made
// from the reports it read, a reopened one from its file read again; either
// way the export reopens to the same test.
#include "evidence/shown_test.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "analysis/analysis_json.h"
#include "base/capture_recording.h"
#include "base/evemu_recording.h"
#include "base/recording_file.h"
#include "evidence/saved_test.h"
#include "support/temp_folder.h"

namespace mqt {
namespace {

const std::string kFixtures = MQT_FIXTURES_DIR;

TEST(ShownTest, DeviceOfADeviceListEntry) {
  struct Case {
    std::string entry;
    RecordedDevice device;
  };
  const Case cases[] = {
      {"HID\\VID_F0A1&PID_0007\\6&2F0C9E1&0&0000  :  Kestrel Bench Mouse",
       {"Kestrel Bench Mouse", 0x03, 0xF0A1, 0x0007, 0}},
      {"hid\\vid_f0b2&pid_00c1\\1  :  Corvid", {"Corvid", 0x03, 0, 0, 0}},
      {"BTH\\VID_F0AA&PID_B00D\\9  :  Slimline", {"Slimline", 0x05, 0xF0AA, 0xB00D, 0}},
      {"PS2\\PNP0F13\\4&1  :  PS/2 mouse", {"PS/2 mouse", 0x11, 0, 0, 0}},
      {"HID\\VID_0000&PID_0001\\SIMULATED", {"", 0x03, 0, 0x0001, 0}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(DeviceOfEntry(c.entry), c.device) << c.entry;
}

class ExportedTest : public ::testing::Test {
 protected:
  // Each test a folder of its own: ctest runs them at once.
  std::string Path(const std::string& name) const { return folder_.File(name); }

  // What the analyser prints for the recording at `path`, its report timing
  // left out (the stamps an export keeps are microseconds).
  static std::string Graded(const std::string& path) {
    ReopenedTest test;
    EXPECT_EQ(ReopenRecording(path, {}, {}, test), "") << path;
    if (!test.timeline) return {};
    return AnalysisJson(*test.timeline, test.interval_lines,
                        RunAnalysis(*test.timeline, RegradeParams(test.settings)), test.combining);
  }

  testing::TempFolder folder_{"mqt-exported"};
};

// A test just made is exported from the reports it read; the recording
// reopens to the same test, and names the mouse the device list named.
TEST_F(ExportedTest, ALiveTestReopensAsItWasGraded) {
  CaptureRecording smooth;
  ASSERT_EQ(LoadCaptureRecording(kFixtures + "/analysis/smooth-sensor.csv", smooth), "");
  const ShownTest shown =
      ShownTest::Live(smooth.reports, 0, "HID\\VID_F0A1&PID_0007\\1  :  Kestrel Bench Mouse");
  EXPECT_EQ(shown.timing().reports, static_cast<std::int64_t>(smooth.reports.size()));
  ASSERT_EQ(shown.Export(Path("smooth.events")), "");

  EXPECT_EQ(Graded(Path("smooth.events")), Graded(kFixtures + "/analysis/smooth-sensor.csv"));
  OpenedRecording opened;
  ASSERT_EQ(OpenRecording(Path("smooth.events"), opened), "");
  ASSERT_TRUE(opened.reader->ReadHeader());
  EXPECT_EQ(opened.format, RecordingFormat::kEvemu);
  EXPECT_EQ(opened.reader->device(), (RecordedDevice{"Kestrel Bench Mouse", 3, 0xF0A1, 7, 0}));
}

// A reopened recording is read again as it is exported, whatever kind it
// was; if it changed or went since it was shown, nothing is exported.
TEST_F(ExportedTest, AReopenedRecordingIsReadAgainUnlessItChanged) {
  for (const std::string fixture :
       {"/capture/slimline-touch-mouse.csv", "/evdev/slimline-touch-mouse.yml"}) {
    const std::string source = Path("source" + std::filesystem::path(fixture).extension().string());
    std::filesystem::copy_file(kFixtures + fixture, source,
                               std::filesystem::copy_options::overwrite_existing);
    ReopenedTest reopened;
    ASSERT_EQ(ReopenRecording(source, {}, {}, reopened), "");
    const ShownTest shown =
        ShownTest::Reopened(source, reopened.stamp, reopened.device, reopened.timing);
    ASSERT_EQ(shown.Export(Path("again.events")), "") << fixture;
    std::vector<RecordedReport> original;
    std::vector<RecordedReport> exported;
    ASSERT_EQ(LoadRecordedReports(source, original), "");
    ASSERT_EQ(LoadRecordedReports(Path("again.events"), exported), "");
    ASSERT_EQ(exported.size(), original.size()) << fixture;
    for (std::size_t k = 0; k < original.size(); ++k) {
      EXPECT_EQ(exported[k].timestamp, original[k].timestamp - original[0].timestamp) << k;
      EXPECT_EQ(exported[k].dx, original[k].dx) << k;
    }

    std::ofstream(source, std::ios::app) << "\n";
    const std::string changed = shown.Export(Path("changed.events"));
    EXPECT_NE(changed.find("changed or gone since it was opened"), std::string::npos) << changed;
    EXPECT_FALSE(std::filesystem::exists(Path("changed.events")));
    std::filesystem::remove(source);
    EXPECT_NE(shown.Export(Path("gone.events")).find("changed or gone"), std::string::npos);
  }
}

TEST_F(ExportedTest, NothingIsLeftWhereTheExportFails) {
  std::vector<RecordedReport> reports(10'000, RecordedReport{1'000'000, 0, 1, 1});
  for (std::size_t k = 0; k < reports.size(); ++k) reports[k].timestamp = 125 * k;
  const ShownTest shown = ShownTest::Live(reports, 0, "");
  std::filesystem::create_directories(Path("a folder"));
  EXPECT_NE(shown.Export(Path("a folder")), "");
  EXPECT_TRUE(std::filesystem::is_directory(Path("a folder")));
  EXPECT_EQ(ShownTest().Export(Path("none.events")), "no test is shown");
  EXPECT_FALSE(std::filesystem::exists(Path("none.events")));

  // Written in blocks: every report arrives.
  ASSERT_EQ(shown.Export(Path("long.events")), "");
  std::vector<RecordedReport> read;
  ASSERT_EQ(LoadRecordedReports(Path("long.events"), read), "");
  EXPECT_EQ(read, reports);
}

}  // namespace
}  // namespace mqt
