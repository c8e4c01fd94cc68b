// Real mice captured end to end: event streams recorded from two real mice
// fed as their nodes would feed them, through the evdev source, the capture
// driver and MouWaveThread onto the sample timeline; and a bound real mouse
// whose node cannot be opened.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>

#include "analysis/analysis_json.h"
#include "analysis/analysis_run.h"
#include "base/capture_recording.h"
#include "base/device_entry.h"
#include "base/driver_setup_library.h"
#include "base/prompter.h"
#include "capture/mou_wave_thread.h"
#include "capture/recording_placement.h"
#include "platform/capture_driver/bound_mice_provider.h"
#include "platform/capture_driver/capture_driver.h"
#include "platform/capture_driver/evdev_source.h"
#include "platform/device_ids.h"
#include "support/evemu_events.h"
#include "support/fake_completion_owner.h"
#include "support/fake_prompter.h"
#include "support/recording_sink.h"

namespace mqt {
namespace {

// The mouse chosen in the device list; the providers here open theirs for any.
const std::string kChosenMouse = "HID\\VID_0000&PID_0E57\\BENCH";

using namespace std::chrono_literals;
using testing::EventFeed;
using testing::FakePrompter;
using testing::FakeTestCompletion;

std::vector<input_event> LoadEvents(const std::string& name) {
  std::string error;
  std::vector<input_event> events =
      testing::ReadEvemuEvents(std::string(MQT_FIXTURES_DIR) + "/evdev/" + name, error);
  EXPECT_EQ(error, "");
  return events;
}

// The reports an evdev source makes of `events`.
std::vector<RecordedReport> ReportsOf(const std::vector<input_event>& events) {
  EventFeed feed;
  EvdevSource source(feed.TakeReadEnd(), "recorded events");
  feed.WriteAllThenClose(events);
  std::vector<RecordedReport> reports;
  for (SourceEvent e = source.Next(); e.kind == SourceEvent::Kind::Report; e = source.Next())
    reports.push_back(e.report);
  return reports;
}

// The fixtures' recordings with the operator mode a test of them starts in:
// the PS/2 mouse never moves more than 15 counts per report, 12 ms apart, so
// only Expert mode's start threshold of 0 lets its test start.
struct Recording {
  const char* file;
  const char* mode;
  int reversals;  // what the analysis counts in a test of it
};
const Recording kRecordings[] = {{"ps2-generic-mouse.events", "Expert", 4},
                                 {"slimline-touch-mouse.events", "User", 16}};
// A test on a wave image of 1014 pixels at the station's interval of 8 ms.
constexpr PlacementSettings kSettings{8, 964, 8};

// `events` placed directly, as one test of them in `mode` would place them.
// True when they fill the test.
bool PlaceAlone(const std::vector<input_event>& events, const char* mode, SampleTimeline& timeline,
                RecordingSink& sink) {
  timeline.Reset();
  SlotCarry carry;
  sink.mode = mode;
  RecordPlacement direct(timeline, carry, sink, kSettings);
  for (const RecordedReport& r : ReportsOf(events)) {
    if (direct.TimelineFull()) break;
    direct.Place(CaptureRecord{r.frequency, r.timestamp, "", r.dx, r.dy});
  }
  return direct.TimelineFull();
}

void ExpectSameEntries(const SampleTimeline& actual, const SampleTimeline& expected) {
  EXPECT_EQ(actual.sample_count, expected.sample_count);
  for (int i = 0; i < SampleTimeline::kEntries; ++i) {
    const SampleSlot& a = actual.entries[static_cast<std::size_t>(i)];
    const SampleSlot& e = expected.entries[static_cast<std::size_t>(i)];
    ASSERT_TRUE(a.valid == e.valid && a.dx == e.dx && a.dy == e.dy &&
                a.interval_ms == e.interval_ms && a.elapsed_ms == e.elapsed_ms)
        << "entry " << i;
  }
}

class EvdevCaptureTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "test_evdev_capture";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  }

  // Captures one test of `mouse` from `provider` and waits until the thread has ended.
  void Capture(CaptureSourceProvider& provider, const std::string& mouse = kChosenMouse) {
    CaptureDriver driver(provider);
    TestCaptureLinks links{timeline, carry, sink, completion, prompter, "Capture"};
    TestCaptureStart start = StartMouWaveThread(
        links, kSettings, OpenCaptureDevice(driver, 0, mouse), std::chrono::microseconds(0));
    ASSERT_TRUE(start.thread);
    QPointer<MouWaveThread> thread = start.thread;
    const auto limit = std::chrono::steady_clock::now() + 20s;
    while (completion.calls == 0 || !thread.isNull()) {
      ASSERT_LT(std::chrono::steady_clock::now(), limit) << "the capture did not end";
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }

  SampleTimeline timeline;
  SlotCarry carry;
  RecordingSink sink;
  FakeTestCompletion completion;
  FakePrompter prompter;
};

TEST(EvdevRecordings, ReportsAreTheFramesOfTheRecordedEvents) {
  // The Bluetooth mouse's recording was converted to a capture recording
  // before, on its own: the source gives exactly those reports.
  CaptureRecording converted;
  ASSERT_EQ(LoadCaptureRecording(
                std::string(MQT_FIXTURES_DIR) + "/capture/slimline-touch-mouse.csv", converted),
            "");
  EXPECT_EQ(ReportsOf(LoadEvents("slimline-touch-mouse.events")), converted.reports);

  // The PS/2 mouse's recording has only movement: one report per SYN_REPORT,
  // stamped with its time, and every count of it.
  const std::vector<input_event> events = LoadEvents("ps2-generic-mouse.events");
  std::vector<std::int64_t> frame_times;
  std::int64_t x = 0, y = 0;
  for (const input_event& e : events) {
    if (e.type == EV_SYN && e.code == SYN_REPORT)
      frame_times.push_back(e.input_event_sec * 1'000'000LL + e.input_event_usec);
    if (e.type == EV_REL) (e.code == REL_X ? x : y) += e.value;
  }
  const std::vector<RecordedReport> reports = ReportsOf(events);
  ASSERT_EQ(reports.size(), frame_times.size());
  std::int64_t rx = 0, ry = 0;
  for (std::size_t i = 0; i < reports.size(); ++i) {
    EXPECT_EQ(reports[i].frequency, kEvdevFrequency);
    EXPECT_EQ(reports[i].timestamp, frame_times[i]) << "report " << i;
    rx += reports[i].dx;
    ry += reports[i].dy;
  }
  EXPECT_EQ(rx, x);
  EXPECT_EQ(ry, y);
}

// Each recording captured through the driver and MouWaveThread fills the
// timeline exactly as placing its reports directly does (nothing lost,
// nothing made up, whatever the pace of the feed) and is scored.
TEST_F(EvdevCaptureTest, RecordedMiceCapturedEndToEnd) {
  for (const Recording& recording : kRecordings) {
    SCOPED_TRACE(recording.file);
    const std::vector<input_event> events = LoadEvents(recording.file);

    SampleTimeline expected;
    RecordingSink expected_sink;
    ASSERT_TRUE(PlaceAlone(events, recording.mode, expected, expected_sink))
        << "the recording must fill a test";

    timeline = SampleTimeline{};
    carry = SlotCarry{};
    sink.Clear();
    sink.mode = recording.mode;
    completion.Clear();
    EventFeed feed;
    FunctionSourceProvider provider(
        [] { return true; },
        [&] {
          std::vector<BoundReportSource> bound;
          bound.push_back(
              {kChosenMouse, std::make_unique<EvdevSource>(feed.TakeReadEnd(), recording.file)});
          feed.WriteAllThenClose(events);
          return bound;
        });
    Capture(provider);

    EXPECT_EQ(completion.outcome.end, CaptureEnd::OwnerEnded);
    EXPECT_TRUE(prompter.Texts().empty());
    EXPECT_EQ(timeline.time_base, expected.time_base);
    ExpectSameEntries(timeline, expected);
    EXPECT_EQ(sink.calls, expected_sink.calls);

    // Scored as the station scores a test: ordinary use is no test movement,
    // and its pauses fail the continuity check. The same every time, and the
    // same as for the directly placed reports.
    AnalysisParams params;
    params.operator_mode = recording.mode;
    const AnalysisResult result = RunAnalysis(timeline, params);
    EXPECT_EQ(result.verdict, Verdict::FailScore);
    EXPECT_FALSE(result.continuity);
    EXPECT_EQ(result.reversal_count, recording.reversals);
    EXPECT_EQ(result.peak_count, 0);
    EXPECT_FALSE(result.score);
    EXPECT_EQ(AnalysisJson(timeline, sink.Memo(), result),
              AnalysisJson(expected, expected_sink.Memo(), RunAnalysis(expected, params)));
  }
}

// A real mouse chosen while the simulated mouse is bound to the filter too
// (and reports as fast as it is read): the test holds the real mouse's
// reports and nothing else, exactly as placing them alone does.
TEST_F(EvdevCaptureTest, RealMouseCapturedAloneWhileTheSimulatedMouseIsBound) {
  const Recording& recording = kRecordings[1];
  const std::vector<input_event> events = LoadEvents(recording.file);
  SampleTimeline expected;
  RecordingSink expected_sink;
  ASSERT_TRUE(PlaceAlone(events, recording.mode, expected, expected_sink));

  const std::filesystem::path state_file =
      std::filesystem::temp_directory_path() / ("mqt-evdev-bound-" + std::to_string(::getpid()));
  DriverSetupStore store(state_file);
  PresentMouse real;
  real.instance_id = "HID\\VID_0000&PID_0E58\\USB-0000_00_14.0-3";
  real.description = "Made-up USB optical mouse";
  real.source = MouseSource::kReal;
  real.event_nodes = {"/dev/input/event-recorded"};
  ASSERT_TRUE(store.Update([&](DriverSetupState& state) {
    state.devices.push_back({std::string(kCaptureDeviceId), "Mouse Capture", "MouseCapture.inf"});
    for (const std::string& id :
         {std::string(kSimulatedHardwareId), HardwareIdOf(real.instance_id)})
      state.filters.push_back({id, "USB_MOUSE_Quality_Test", "MFilter.inf"});
  }));
  EventFeed feed;
  std::thread writer;
  std::vector<std::string> opened_nodes;
  BoundMiceProvider provider(
      store,
      [&] {
        return std::vector<PresentMouse>{real, SimulatedMouse()};
      },
      {}, Pacing::AsFastAsRead,
      [&](const std::string& node) -> std::unique_ptr<ReportSource> {
        opened_nodes.push_back(node);
        // In pieces, as a mouse sends them: reports of any other mouse would
        // come in between.
        writer = std::thread([&] {
          const std::size_t bytes = events.size() * sizeof(input_event);
          for (std::size_t at = 0; at < bytes; at += bytes / 20) {
            if (!feed.Write(events, at, at + bytes / 20)) break;
            std::this_thread::sleep_for(2ms);
          }
          feed.Close();
        });
        return std::make_unique<EvdevSource>(feed.TakeReadEnd(), node);
      });
  sink.mode = recording.mode;
  Capture(provider, real.instance_id);
  writer.join();
  std::filesystem::remove(state_file);

  EXPECT_EQ(opened_nodes, real.event_nodes);
  EXPECT_EQ(completion.outcome.end, CaptureEnd::OwnerEnded);
  EXPECT_EQ(completion.outcome.losses, CaptureLosses{});
  ExpectSameEntries(timeline, expected);

  // The test's evidence holds the chosen mouse's reports alone: placed
  // again, they give its timeline.
  std::stringstream saved;
  WriteCaptureRecording(saved, {}, completion.reports);
  CaptureRecordingReader reader(saved, "saved.csv");
  SampleTimeline replayed;
  PlaceRecording(reader, kSettings, recording.mode, replayed);
  EXPECT_EQ(reader.error(), "");
  ExpectSameEntries(replayed, expected);
}

// A real mouse bound to the capture filter whose node cannot be opened ends
// the test at once, and the test completion learns which node and why.
TEST_F(EvdevCaptureTest, BoundRealMouseThatCannotBeOpenedEndsTheTestWithItsNode) {
  const std::filesystem::path state_file =
      std::filesystem::temp_directory_path() / ("mqt-evdev-state-" + std::to_string(::getpid()));
  DriverSetupStore store(state_file);
  ASSERT_TRUE(store.Update([](DriverSetupState& state) {
    state.devices.push_back({std::string(kCaptureDeviceId), "Mouse Capture", "MouseCapture.inf"});
    state.filters.push_back({"HID\\VID_0000&PID_0E58", "USB_MOUSE_Quality_Test", "MFilter.inf"});
  }));
  PresentMouse mouse;
  mouse.instance_id = "HID\\VID_0000&PID_0E58\\USB-0000_00_14.0-2";
  mouse.description = "Made-up USB optical mouse";
  mouse.source = MouseSource::kReal;
  mouse.event_nodes = {"/dev/input/event-unplugged"};
  BoundMiceProvider provider(store, [&] { return std::vector<PresentMouse>{mouse}; });
  ASSERT_TRUE(provider.CaptureInterfacePresent());

  Capture(provider, mouse.instance_id);
  std::filesystem::remove(state_file);

  EXPECT_EQ(completion.outcome.end, CaptureEnd::CompletionFailed);
  EXPECT_TRUE(
      completion.outcome.detail.starts_with(mouse.instance_id + ": /dev/input/event-unplugged: "))
      << completion.outcome.detail;
  EXPECT_EQ(prompter.Texts(), std::vector<std::string>{std::string(kMsgGetOverlappedResultError)});
  EXPECT_EQ(timeline.sample_count, 0);
}

}  // namespace
}  // namespace mqt
