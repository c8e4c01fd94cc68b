#include "capture/continue_capture_thread.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>

#include "base/prompter.h"
#include "platform/capture_driver/capture_driver.h"
#include "platform/capture_driver/replay_source.h"
#include "support/fake_prompter.h"
#include "support/manual_source.h"
#include "support/spin_until.h"

namespace mqt {
namespace {

// The mouse chosen in the device list; the providers here open theirs for any.
const std::string kChosenMouse = "HID\\VID_0000&PID_0E57\\BENCH";

using namespace std::chrono_literals;
using testing::FakePrompter;
using testing::SpinUntil;

std::optional<std::string> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Counter at 1000 per second: timestamps are milliseconds. The first two
// records only start the dump; then gaps of 8, 5, 3, 0 and 16 ms.
std::vector<RecordedReport> TimingReports() {
  return {{1000, 100, 9, 9},  {1000, 110, 9, 9},  {1000, 120, 1, -1}, {1000, 128, 2, -2},
          {1000, 133, 3, -3}, {1000, 136, 4, -4}, {1000, 136, 5, -5}, {1000, 152, -6, 6}};
}

class ContinueCaptureTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "test_continue_capture";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  }

  void UseReplay(std::vector<RecordedReport> reports) { reports_ = std::move(reports); }

  ContinueCaptureLinks Links(std::vector<std::string> paths) {
    return {timeline,
            carry,
            [this](std::string_view lines) {
              // Several records' lines come together, one line each.
              for (std::size_t at = 0;;) {
                const std::size_t end = lines.find('\n', at);
                interval_lines.emplace_back(lines.substr(at, end - at));
                if (end == std::string_view::npos) break;
                at = end + 1;
              }
            },
            prompter,
            "Capture",
            std::move(paths),
            [this](const CaptureOutcome& outcome) { ended.push_back(outcome); }};
  }

  // Starts a capture, stops it once every report of the replay has been
  // read and waits until it has freed itself.
  void CaptureAndStop(const std::vector<std::string>& paths) {
    interval_lines.clear();
    ended.clear();
    ContinueCaptureStart start =
        StartContinueCapture(Links(paths), 8, OpenCaptureDevice(driver, 0, kChosenMouse), 0us);
    ASSERT_EQ(start.refusal, "");
    ASSERT_TRUE(start.thread);
    QPointer<TContinueCapture> thread = start.thread;
    ASSERT_TRUE(SpinUntil(
        [&] { return static_cast<std::size_t>(thread->ReportsRead()) >= reports_.size(); }));
    thread->RequestStop();
    ASSERT_TRUE(SpinUntil([&] { return thread.isNull(); }));
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].end, CaptureEnd::Stopped);
    EXPECT_EQ(ended[0].losses, CaptureLosses{});
  }

  std::string Path(const char* name) { return dir.filePath(name).toStdString(); }

  QTemporaryDir dir;
  std::vector<RecordedReport> reports_;
  // A mouse fed by hand instead of the replay: it stays open until stopped.
  bool use_manual_ = false;
  std::atomic<ManualSource*> manual_{nullptr};
  FunctionSourceProvider provider{
      [] { return true; },
      [this] {
        std::vector<BoundReportSource> bound;
        if (use_manual_) {
          auto source = std::make_unique<ManualSource>();
          manual_ = source.get();
          bound.push_back({"MANUAL", std::move(source)});
        } else {
          bound.push_back({"REPLAY", std::make_unique<ReplaySource>(
                                         reports_, MakeReportClock(Pacing::AsFastAsRead))});
        }
        return bound;
      }};
  CaptureDriver driver{provider};
  SampleTimeline timeline;
  SlotCarry carry;
  std::vector<std::string> interval_lines;
  std::vector<CaptureOutcome> ended;
  FakePrompter prompter;
};

// "Nak" lines for 8, 5 and 3 ms, a 0 ms record keeping its position, and the
// file equal to the expected one byte for byte.
TEST_F(ContinueCaptureTest, DumpFileEqualsTheExpectedFile) {
  UseReplay(TimingReports());
  CaptureAndStop({Path("MouseData.txt")});
  const std::optional<std::string> expected =
      ReadBytes(std::string(MQT_FIXTURES_DIR) + "/capture/continue-dump.txt");
  ASSERT_TRUE(expected);
  EXPECT_EQ(ReadBytes(Path("MouseData.txt")), expected);
  EXPECT_EQ(interval_lines, (std::vector<std::string>{"8", "5", "3", "0", "16"}));
  EXPECT_TRUE(prompter.Texts().empty());
}

TEST_F(ContinueCaptureTest, StopAndStartAgainReplacesTheFile) {
  UseReplay(TimingReports());
  CaptureAndStop({Path("MouseData.txt")});
  UseReplay({{1000, 0, 0, 0}, {1000, 4, 0, 0}, {1000, 8, 7, 7}, {1000, 16, 1, 1}});
  CaptureAndStop({Path("MouseData.txt")});
  EXPECT_EQ(ReadBytes(Path("MouseData.txt")),
            std::string("X=7\tY=7\tT=0ms\t2\r\nNak\r\nNak\r\nNak\r\nX=1\tY=1\tT=8ms\t3\r\n"));
  EXPECT_FALSE(ReadBytes(Path("MouseData.txt.part")));
}

// A record stamped years ahead (one such stamp once wrote gigabytes of
// "Nak" lines) is left out and counted with the lost reports; the dump goes
// on from the records around it.
TEST_F(ContinueCaptureTest, BrokenStampIsALostReportNotAFloodOfNakLines) {
  UseReplay({{1000, 100, 9, 9},
             {1000, 110, 9, 9},
             {1000, 120, 1, -1},
             {1000, 120 + 1'000'000'000'000, 5, 5},
             {1000, 128, 2, -2}});
  ContinueCaptureStart start = StartContinueCapture(
      Links({Path("MouseData.txt")}), 8, OpenCaptureDevice(driver, 0, kChosenMouse), 0us);
  QPointer<TContinueCapture> thread = start.thread;
  ASSERT_TRUE(thread);
  ASSERT_TRUE(SpinUntil([&] { return thread->ReportsRead() >= 5; }));
  thread->RequestStop();
  ASSERT_TRUE(SpinUntil([&] { return thread.isNull(); }));
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0].losses, (CaptureLosses{0, 0, 0, 1}));
  EXPECT_EQ(ReadBytes(Path("MouseData.txt")),
            std::string("X=1\tY=-1\tT=0ms\t2\r\nNak\r\nNak\r\nNak\r\nX=2\tY=-2\tT=8ms\t3\r\n"));
}

// The lines reach the file beside the dump while the capture runs (here once
// the mouse is quiet); the previous dump is replaced only when it ends.
TEST_F(ContinueCaptureTest, DumpIsWrittenBesideTheOldOneWhileTheCaptureRuns) {
  std::ofstream(Path("MouseData.txt"), std::ios::binary) << "old\r\n";
  // A replay that runs out would end the capture, and with it replace the dump.
  use_manual_ = true;
  ContinueCaptureStart start = StartContinueCapture(
      Links({Path("MouseData.txt")}), 8, OpenCaptureDevice(driver, 0, kChosenMouse), 0us);
  QPointer<TContinueCapture> thread = start.thread;
  ASSERT_TRUE(thread);
  ASSERT_TRUE(SpinUntil([&] { return manual_ != nullptr; }));
  for (const RecordedReport& report : TimingReports()) manual_.load()->Push(report);
  const std::optional<std::string> expected =
      ReadBytes(std::string(MQT_FIXTURES_DIR) + "/capture/continue-dump.txt");
  ASSERT_TRUE(SpinUntil([&] { return ReadBytes(Path("MouseData.txt.part")) == expected; }));
  EXPECT_EQ(ReadBytes(Path("MouseData.txt")), std::string("old\r\n"));
  thread->RequestStop();
  ASSERT_TRUE(SpinUntil([&] { return thread.isNull(); }));
  EXPECT_EQ(ReadBytes(Path("MouseData.txt")), expected);
  EXPECT_FALSE(ReadBytes(Path("MouseData.txt.part")));
}

// A mouse of 8000 reports per second, 5 ms of it: one line a millisecond with
// the number of reports in it, the millisecond still open at Stop included,
// and the capture's end tells what became of the reports.
TEST_F(ContinueCaptureTest, FastMouseDumpsOneLineAMillisecond) {
  std::vector<RecordedReport> reports;
  for (int i = 0; i <= 40; ++i) reports.push_back({1'000'000, 1'000'000 + 125 * i, 1, 0});
  UseReplay(reports);
  CaptureAndStop({Path("MouseData.txt")});
  // Alone in its millisecond, the first report and the next eight start the dump.
  EXPECT_EQ(ReadBytes(Path("MouseData.txt")), std::string("X=8\tY=0\tT=0ms\t2\tR=8\r\n"
                                                          "X=8\tY=0\tT=1ms\t3\tR=8\r\n"
                                                          "X=8\tY=0\tT=1ms\t4\tR=8\r\n"
                                                          "X=8\tY=0\tT=1ms\t5\tR=8\r\n"));
  EXPECT_EQ(interval_lines, (std::vector<std::string>{"1", "1", "1"}));
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0].combining, (ReportCombining{true, 8000, 41, 6}));
}

// A dump file that cannot be written is said with its path and reason, and
// the lines go to the next place.
TEST_F(ContinueCaptureTest, UnwritableDumpFileIsReportedAndTheLinesKept) {
  UseReplay(TimingReports());
  const std::string blocked = Path("no-such-folder/MouseData.txt");
  CaptureAndStop({blocked, Path("kept.txt")});
  ASSERT_EQ(prompter.Texts().size(), 1u);
  EXPECT_NE(prompter.Texts()[0].find(blocked + ": No such file or directory"), std::string::npos)
      << prompter.Texts()[0];
  EXPECT_NE(prompter.Texts()[0].find(Path("kept.txt")), std::string::npos);
  EXPECT_EQ(ReadBytes(Path("kept.txt")),
            ReadBytes(std::string(MQT_FIXTURES_DIR) + "/capture/continue-dump.txt"));
}

TEST_F(ContinueCaptureTest, NoDeviceStartsNothingAndSaysNothing) {
  ContinueCaptureStart start = StartContinueCapture(Links({Path("MouseData.txt")}), 8, nullptr);
  EXPECT_FALSE(start.thread);
  EXPECT_EQ(start.refusal, "");
  start = StartContinueCapture(Links({Path("MouseData.txt")}), 0,
                               OpenCaptureDevice(driver, 0, kChosenMouse));
  EXPECT_FALSE(start.thread);
  EXPECT_NE(start.refusal, "");
  EXPECT_FALSE(ReadBytes(Path("MouseData.txt")));
}

}  // namespace
}  // namespace mqt
