#include "capture/mou_wave_thread.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "base/capture_recording.h"
#include "base/prompter.h"
#include "capture/recording_placement.h"
#include "capture/report_combiner.h"
#include "platform/capture_driver/capture_driver.h"
#include "platform/capture_driver/replay_source.h"
#include "support/chosen_mouse_fixture.h"
#include "support/fake_completion_owner.h"
#include "support/fake_prompter.h"
#include "support/manual_source.h"
#include "support/recording_sink.h"
#include "support/spin_until.h"
#include "support/swing_recording.h"

namespace mqt {
namespace {

// The mouse chosen in the device list; the providers here open theirs for any.
const std::string kChosenMouse = "HID\\VID_0000&PID_0E57\\BENCH";

using namespace std::chrono_literals;
using testing::FakePrompter;
using testing::FakeTestCompletion;
using testing::SpinUntil;

std::vector<RecordedReport> LoadFixture(const std::string& name) {
  CaptureRecording recording;
  const std::string error =
      LoadCaptureRecording(std::string(MQT_FIXTURES_DIR) + "/capture/" + name, recording);
  EXPECT_EQ(error, "");
  return recording.reports;
}

void ExpectSameTimeline(const SampleTimeline& actual, const SampleTimeline& expected) {
  EXPECT_EQ(actual.sample_count, expected.sample_count);
  EXPECT_EQ(actual.time_base, expected.time_base);
  for (int i = 0; i < SampleTimeline::kEntries; ++i) {
    const SampleSlot& a = actual.entries[static_cast<std::size_t>(i)];
    const SampleSlot& e = expected.entries[static_cast<std::size_t>(i)];
    const bool same = a.valid == e.valid && a.dx == e.dx && a.dy == e.dy &&
                      a.interval_ms == e.interval_ms && a.elapsed_ms == e.elapsed_ms;
    if (!same) {
      ADD_FAILURE() << "entry " << i << " differs: valid " << a.valid << "/" << e.valid << " dx "
                    << a.dx << "/" << e.dx << " interval " << a.interval_ms << "/" << e.interval_ms;
      return;
    }
  }
}

// The timeline that placing a recording's reports directly gives, combined
// per millisecond as a capture combines them, up to the first record that
// finds the timeline full; how many reports that took.
struct Direct {
  SampleTimeline timeline;
  SlotCarry carry{1};
  RecordingSink sink;
  ReportCombiner combiner;
  std::size_t read = 0;
  bool ended = false;
};
std::unique_ptr<Direct> PlaceDirectlyInto(const std::vector<RecordedReport>& reports,
                                          const PlacementSettings& settings, const char* mode) {
  auto direct = std::make_unique<Direct>();
  direct->sink.mode = mode;
  direct->timeline.Reset();
  RecordPlacement placement(direct->timeline, direct->carry, direct->sink, settings);
  std::vector<CombinedRecord> records;
  for (std::size_t i = 0; i < reports.size() && !direct->ended; ++i) {
    const RecordedReport& r = reports[i];
    direct->combiner.Add(CaptureRecord{r.frequency, r.timestamp, "", r.dx, r.dy}, records);
    ++direct->read;
    for (const CombinedRecord& record : records) {
      direct->ended = placement.TimelineFull();
      if (direct->ended) break;
      placement.Place(record.record);
    }
    records.clear();
  }
  return direct;
}

// Everything a test capture works on, with a driver whose bound mouse the
// test chooses.
class MouWaveThreadTest : public testing::ChosenMouseFixture {
 protected:
  // Message boxes, answered at once; remembers whether each came on the
  // capture's own thread, never waiting for the windows.
  MouWaveThreadTest() {
    prompter.on_message = [this] {
      prompts_on_capture_thread &=
          QThread::currentThread() != QCoreApplication::instance()->thread();
    };
  }

  TestCaptureLinks Links() { return {timeline, carry, sink, completion, prompter, "Capture"}; }

  QPointer<MouWaveThread> Start(const PlacementSettings& settings) {
    TestCaptureStart start =
        StartMouWaveThread(Links(), settings, OpenCaptureDevice(driver, 0, kChosenMouse),
                           std::chrono::microseconds(0));
    EXPECT_EQ(start.refusal, "");
    EXPECT_TRUE(start.thread);
    return start.thread;
  }

  // Waits for test completion and for the thread to have freed itself.
  void WaitForEnd(QPointer<MouWaveThread>& thread) {
    ASSERT_TRUE(SpinUntil([&] { return completion.calls > 0 && thread.isNull(); }));
    EXPECT_EQ(completion.calls, 1);
  }

  SampleTimeline timeline;
  SlotCarry carry;
  RecordingSink sink;
  FakeTestCompletion completion;
  FakePrompter prompter;
  bool prompts_on_capture_thread = true;
};

// A replayed recording captured through the driver, the capture loop and the
// hand-over gives the timeline that placing the same records directly gives:
// a slower mouse's reports one by one, a fast mouse's combined per
// millisecond first, and the test ends by itself either way.
TEST_F(MouWaveThreadTest, CapturedReplayEqualsDirectPlacement) {
  using testing::SwingRecording;
  struct Case {
    const char* name;
    std::vector<RecordedReport> reports;
    PlacementSettings settings;
    const char* mode;
    bool combined;
  };
  const Case cases[] = {
      {"slimline-touch-mouse.csv",
       LoadFixture("slimline-touch-mouse.csv"),
       {8, 250, 8},
       "User",
       false},
      {"timing-edges.csv", LoadFixture("timing-edges.csv"), {8, 750, 10}, "User", false},
      {"timing-edges.csv", LoadFixture("timing-edges.csv"), {3, 2048, 9}, "Expert", false},
      {"8000 Hz", SwingRecording({.report_rate_hz = 8000}), {8, 964, 8}, "User", true},
      {"4000 Hz, sending only when moved",
       SwingRecording({.report_rate_hz = 4000, .only_when_moved = true}),
       {8, 964, 8},
       "Expert",
       true},
      {"2000 Hz, stamped up to 0.1 ms off",
       SwingRecording({.report_rate_hz = 2000, .jitter_us = 100}),
       {8, 2048, 9},
       "User",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.reports.empty());

    const std::unique_ptr<Direct> direct = PlaceDirectlyInto(c.reports, c.settings, c.mode);
    const SampleTimeline& expected = direct->timeline;
    const SlotCarry& expected_carry = direct->carry;
    const RecordingSink& expected_sink = direct->sink;
    const ReportCombiner& combiner = direct->combiner;
    const std::size_t read = direct->read;
    ASSERT_TRUE(direct->ended) << "the recording must fill the timeline";
    ASSERT_LT(read, c.reports.size());
    EXPECT_EQ(combiner.combining().combined, c.combined);

    timeline = SampleTimeline{};
    for (SampleSlot& slot : timeline.entries) slot.valid = 1;  // an earlier test's flags
    carry.value = 1;
    sink.Clear();
    sink.mode = c.mode;
    completion.Clear();
    UseReplay(c.reports, Pacing::AsFastAsRead);
    QPointer<MouWaveThread> thread = Start(c.settings);
    WaitForEnd(thread);

    EXPECT_EQ(completion.outcome.end, CaptureEnd::OwnerEnded);
    EXPECT_EQ(completion.outcome.losses, CaptureLosses{});
    EXPECT_EQ(completion.outcome.combining, combiner.combining());
    ExpectSameTimeline(timeline, expected);
    EXPECT_EQ(sink.calls, expected_sink.calls);
    EXPECT_EQ(carry.value, expected_carry.value);
    EXPECT_TRUE(prompter.Texts().empty());

    // The reports handed to test completion are those read, as the mouse
    // sent them, the one that ended the test included; placed again from the
    // slot carry the test started with, they give the test's timeline.
    ASSERT_EQ(completion.reports.size(), read);
    EXPECT_TRUE(
        std::equal(completion.reports.begin(), completion.reports.end(), c.reports.begin()));
    std::stringstream saved;
    WriteCaptureRecording(saved, {}, completion.reports);
    CaptureRecordingReader reader(saved, "saved.csv");
    SampleTimeline replayed;
    const PlacedRecording again = PlaceRecording(reader, c.settings, c.mode, replayed, 1);
    EXPECT_EQ(reader.error(), "");
    ExpectSameTimeline(replayed, timeline);
    EXPECT_EQ(again.combining, combiner.combining());
  }
}

// A mouse that comes to rest with the report that ends the test: the reports
// a test keeps, sent again and then nothing more. The records held for a
// slower mouse go over once it is quiet, and the test ends there; it must not
// wait for a movement that never comes.
TEST_F(MouWaveThreadTest, TestEndsWhenTheMouseRestsAfterTheReportThatEndsIt) {
  using testing::SwingRecording;
  struct Case {
    const char* name;
    std::vector<RecordedReport> reports;
    PlacementSettings settings;
  };
  const Case cases[] = {
      {"1000 Hz", SwingRecording({.report_rate_hz = 1000}), {8, 964, 8}},
      {"slimline-touch-mouse.csv", LoadFixture("slimline-touch-mouse.csv"), {8, 250, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The reports a test keeps: first as a mouse that goes on moving.
    completion.Clear();
    UseReplay(c.reports, Pacing::AsFastAsRead);
    QPointer<MouWaveThread> first = Start(c.settings);
    WaitForEnd(first);
    ASSERT_EQ(completion.outcome.end, CaptureEnd::OwnerEnded);
    const std::vector<RecordedReport> kept = completion.reports;
    ASSERT_LT(kept.size(), c.reports.size());
    const SampleTimeline first_timeline = timeline;

    completion.Clear();
    std::atomic<ManualSource*> mouse{nullptr};
    UseManualMouse(mouse, kChosenMouse);
    QPointer<MouWaveThread> again = Start(c.settings);
    ASSERT_TRUE(SpinUntil([&] { return mouse.load() != nullptr; }));
    for (const RecordedReport& report : kept) mouse.load()->Push(report);
    WaitForEnd(again);
    EXPECT_EQ(completion.outcome.end, CaptureEnd::OwnerEnded);
    EXPECT_EQ(completion.reports.size(), kept.size());
    ExpectSameTimeline(timeline, first_timeline);
  }
}

TEST_F(MouWaveThreadTest, StopDuringMovementEndsTheTestWithoutWaitingForQuiet) {
  // 400 reports 8 ms apart in real time: 3.2 s of movement.
  std::vector<RecordedReport> reports;
  for (int i = 0; i < 400; ++i) reports.push_back({1000, 8 * i, i < 2 ? 0 : 40, 0});
  UseReplay(reports, Pacing::RealTime);
  QPointer<MouWaveThread> thread = Start({8, 1000, 8});
  ASSERT_TRUE(SpinUntil([&] { return sink.gauge >= 1; }));
  thread->RequestStop();
  WaitForEnd(thread);

  EXPECT_EQ(completion.outcome.end, CaptureEnd::Stopped);
  // Ended while the mouse was still moving: far from all 397 were placed.
  EXPECT_LT(timeline.sample_count, 200);
  // What was read is kept from the first report on, the two still ones too.
  ASSERT_GE(completion.reports.size(), std::size_t{3});
  EXPECT_TRUE(std::equal(completion.reports.begin(), completion.reports.end(), reports.begin()));
}

TEST_F(MouWaveThreadTest, FailedStartRequestShowsItsMessageAndStillCompletes) {
  QPointer<MouWaveThread> thread = Start({8, 1000, 8});
  present = false;  // the driver goes away before the start request
  WaitForEnd(thread);

  EXPECT_EQ(prompter.Texts(), (std::vector<std::string>{"IOCTL_MOUCAP_START_RECORD error"}));
  EXPECT_TRUE(prompts_on_capture_thread);
  EXPECT_EQ(completion.outcome.end, CaptureEnd::StartFailed);
}

TEST_F(MouWaveThreadTest, MouseThatFailsEndsTheTestWithItsMessage) {
  // Opened by the start request, on the capture thread.
  std::atomic<ManualSource*> mouse = nullptr;
  UseManualMouse(mouse, "HID\\VID_0000&PID_0E5A\\GONE");
  QPointer<MouWaveThread> thread = Start({8, 1000, 8});
  ASSERT_TRUE(SpinUntil([&] { return mouse != nullptr; }));
  mouse.load()->Push({1000, 0, 0, 0});
  mouse.load()->Fail("No such device");
  WaitForEnd(thread);

  EXPECT_EQ(completion.outcome.end, CaptureEnd::CompletionFailed);
  EXPECT_EQ(completion.outcome.detail, "HID\\VID_0000&PID_0E5A\\GONE: No such device");
  EXPECT_EQ(prompter.Texts(), (std::vector<std::string>{"GetOverlappedResult error"}));
  EXPECT_TRUE(prompts_on_capture_thread);
}

TEST_F(MouWaveThreadTest, StarterRefusesBadSettingsAndStartsNothingWithoutADevice) {
  timeline.entries[1500].valid = 1;
  timeline.sample_count = 9;
  TestCaptureStart refused =
      StartMouWaveThread(Links(), {0, 750, 8}, OpenCaptureDevice(driver, 0, kChosenMouse));
  EXPECT_FALSE(refused.thread);
  EXPECT_FALSE(refused.refusal.empty());
  EXPECT_EQ(timeline.sample_count, 9);  // a refusal changes nothing

  TestCaptureStart no_device = StartMouWaveThread(Links(), {8, 750, 8}, nullptr);
  EXPECT_FALSE(no_device.thread);
  EXPECT_EQ(no_device.refusal, "");
  EXPECT_EQ(timeline.entries[1500].valid, 0);  // created, so reset
  EXPECT_EQ(completion.calls, 0);
}

TEST_F(MouWaveThreadTest, StopAndWaitEndsARunningCaptureWithoutFurtherHandOvers) {
  UseSimulatedMouse();
  sink.mode = "Expert";
  QPointer<MouWaveThread> thread = Start({1, 2048, 8});
  ASSERT_TRUE(SpinUntil([&] { return sink.gauge >= 5; }));
  // The program closes while the mouse keeps moving.
  thread->StopAndWait();
  EXPECT_TRUE(thread->isFinished());
  EXPECT_EQ(completion.calls, 0);
  delete thread.data();
  EXPECT_TRUE(thread.isNull());
}

// The windows' thread held busy (a box, a slow repaint) holds nothing of the
// capture: records go on being placed while it is busy, and the test ends
// with the timeline that placing them directly gives.
TEST_F(MouWaveThreadTest, CaptureGoesOnWhileTheWindowsThreadIsBusy) {
  // Three seconds of a 1000 Hz mouse, in real time: two fill the timeline
  // (a fast mouse's record of a millisecond takes a position of its own).
  const std::vector<RecordedReport> reports =
      testing::SwingRecording({.report_rate_hz = 1000, .seconds = 3});
  const std::unique_ptr<Direct> direct = PlaceDirectlyInto(reports, {8, 2000, 8}, "User");
  ASSERT_TRUE(direct->ended);
  carry.value = 1;
  UseReplay(reports, Pacing::RealTime);
  QPointer<MouWaveThread> thread = Start({8, 2000, 8});
  ASSERT_TRUE(SpinUntil([&] { return sink.gauge >= 1; }));
  // The windows' thread does nothing for 300 ms at a time.
  int busy_spells = 0;
  while (completion.calls == 0) {
    const int before = sink.gauge;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (completion.calls == 0) {
      EXPECT_GT(sink.gauge.load(), before) << "nothing was placed while the windows were busy";
      ++busy_spells;
    }
  }
  WaitForEnd(thread);
  EXPECT_GE(busy_spells, 2);
  EXPECT_EQ(completion.outcome.losses.Total(), 0);
  ExpectSameTimeline(timeline, direct->timeline);
}

}  // namespace
}  // namespace mqt
