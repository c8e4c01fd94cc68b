// One test without any window: what the session takes at the start, what it
// reports while the capture runs and in which order, how it ends (by itself,
// by Stop, for no movement, by a failed capture) and what it judges; the
// capture never waits for the windows' thread.
#include "session/mouse_test.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "capture/capture_loop.h"
#include "platform/capture_driver/capture_driver.h"
#include "platform/capture_driver/replay_source.h"
#include "support/chosen_mouse_fixture.h"
#include "support/manual_source.h"
#include "support/spin_until.h"
#include "support/swing_recording.h"

namespace mqt {
namespace {

using testing::SpinUntil;
using testing::SwingRecording;

const std::string kMouse = "HID\\VID_0000&PID_0E57\\BENCH";

// The session's signals as they came: "line", "movement", "bars", "progress",
// "failed <text>", "finished", "ended"; repeats of the placement's four are
// folded into one.
struct Watch {
  std::vector<std::string> events;
  int lines = 0;
  int bars = 0;
  int finished = 0;
  int ended = 0;
  int last_position = 0;
  std::optional<TestSessionResult> result;

  explicit Watch(TestSession& session) {
    QObject::connect(&session, &TestSession::intervalLines, [this](const QString& text) {
      lines += static_cast<int>(text.count(u'\n')) + 1;
      Note("line");
    });
    QObject::connect(&session, &TestSession::movementStarted, [this] { Note("movement"); });
    QObject::connect(&session, &TestSession::barsPlaced, [this] {
      ++bars;
      Note("bars");
    });
    QObject::connect(&session, &TestSession::progressed, [this](int position) {
      last_position = position;
      Note("progress");
    });
    QObject::connect(&session, &TestSession::captureFailed,
                     [this](const QString& text) { Note("failed " + text.toStdString()); });
    QObject::connect(&session, &TestSession::finished, [this](const TestSessionResult& r) {
      ++finished;
      result = r;
      Note("finished");
    });
    QObject::connect(&session, &TestSession::captureEnded, [this] {
      ++ended;
      Note("ended");
    });
  }
  void Note(const std::string& event) {
    if (events.empty() || events.back() != event) events.push_back(event);
  }
  // The events after the last placement signal.
  std::vector<std::string> Ending() const {
    std::vector<std::string> tail;
    for (const std::string& e : events) {
      if (e == "line" || e == "movement" || e == "bars" || e == "progress") {
        tail.clear();
      } else {
        tail.push_back(e);
      }
    }
    return tail;
  }
};

class TestSessionTest : public testing::ChosenMouseFixture {
 protected:
  TestSessionLinks Links() {
    return {timeline, carry, [this] {
              ++clock_reads;
              return LocalDateTime{2026, 12, 11, 14, 3, 22};
            }};
  }
  static TestSessionSettings Settings() {
    TestSessionSettings s;
    s.mouse = kMouse;
    s.mouse_entry = kMouse + "  :  Bench mouse";
    s.operator_mode = "User";
    s.last_position = 964;
    return s;
  }
  std::unique_ptr<TestSession> NewSession(const TestSessionSettings& settings) {
    auto session = std::make_unique<TestSession>(Links(), settings);
    watch = std::make_unique<Watch>(*session);
    return session;
  }
  std::string Start(TestSession& session) {
    return session.Start(
        [this](const std::string& id) {
          opened.push_back(id);
          return OpenCaptureDevice(driver, 0, id);
        },
        std::chrono::microseconds(0));
  }
  // Until the test has completed and its capture thread is gone.
  bool WaitForEnd(TestSession& session) {
    return SpinUntil([&] { return watch->finished > 0 && !session.CaptureRunning(); });
  }

  SampleTimeline timeline;
  SlotCarry carry{1};
  int clock_reads = 0;
  std::vector<std::string> opened;
  std::unique_ptr<Watch> watch;
};

// A test that fills the timeline ends by itself: analysed with the settings
// it started with, once, and what it placed reported before its end.
// Realtime bars come only with the realtime display.
TEST_F(TestSessionTest, WholeTestEndsByItselfAnalysedOnce) {
  struct Case {
    const char* name;
    bool realtime;
    const char* mode;
    std::int32_t wave_range;
  };
  const Case cases[] = {
      {"realtime display on", true, "User", 0},
      {"realtime display off", false, "User", 0},
      {"Expert, wave range 2", false, "Expert", 2},
  };
  const std::vector<RecordedReport> reports = SwingRecording({.report_rate_hz = 1000});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    opened.clear();
    clock_reads = 0;
    carry.value = 1;
    UseReplay(reports, Pacing::AsFastAsRead);
    TestSessionSettings settings = Settings();
    settings.realtime_display = c.realtime;
    settings.operator_mode = c.mode;
    settings.console.wave_range = c.wave_range;
    auto session = NewSession(settings);
    ASSERT_EQ(Start(*session), "");
    EXPECT_EQ(opened, std::vector<std::string>{kMouse});
    ASSERT_TRUE(WaitForEnd(*session));

    EXPECT_EQ(watch->finished, 1);
    EXPECT_EQ(watch->Ending(), (std::vector<std::string>{"finished", "ended"}));
    EXPECT_EQ(watch->bars > 0, c.realtime);
    EXPECT_EQ(timeline.sample_count, 964);
    EXPECT_GE(watch->lines, timeline.sample_count - 1);

    const TestSessionResult& result = *session->result();
    EXPECT_EQ(result.capture.end, CaptureEnd::OwnerEnded);
    ASSERT_TRUE(result.Recorded());
    EXPECT_EQ(result.analysis->verdict, Verdict::Scored);
    EXPECT_EQ(result.analysis->algorithms.has_value(), std::string(c.mode) == "Expert");
    TestSettings kept;
    kept.mouse_entry = settings.mouse_entry;
    kept.operator_mode = c.mode;
    kept.wave_range = c.wave_range;
    kept.slot_carry = 1;
    EXPECT_EQ(result.settings, kept);
    EXPECT_EQ(clock_reads, 1);
    // Nothing is kept yet: whoever receives the result keeps it.
    EXPECT_EQ(result.recording_name, "");
    // The reports as read, the one that ended the test included.
    ASSERT_GT(result.reports.size(), std::size_t{964});
    EXPECT_TRUE(std::equal(result.reports.begin(), result.reports.end(), reports.begin()));
  }
}

// A production test: graded as an operator's test with the 8 ms interval
// whatever the station's settings, ended by the record that completes the
// graded stretch (nothing read after it), its unit judged by the model's
// limits, the judgement in the fields its evidence keeps.
TEST_F(TestSessionTest, ProductionTestEndsOnceTheStretchIsCapturedAndJudgesItsUnit) {
  ModelLimits k2;
  k2.name = "Kestrel K2";
  k2.lowest_score = 85;
  k2.most_lost_reports = 0;
  k2.report_rate_hz = 125;
  k2.rate_tolerance = RateTolerance{10, true};
  ModelLimits strict = k2;
  strict.lowest_score = 98;
  strict.report_rate_hz = 1000;
  struct Case {
    const char* name;
    ModelLimits model;
    bool retest;
    std::string verdict;
    std::string failed;
  };
  const Case cases[] = {
      {"a passing unit", k2, false, "PASS", ""},
      {"a failing unit, tested again", strict, true, "FAIL", "report rate 125 Hz, outside 1000 Hz"},
  };
  // Twelve seconds of a 125 Hz mouse: more than the longest full test.
  const std::vector<RecordedReport> reports =
      SwingRecording({.report_rate_hz = 125, .seconds = 12, .period_ms = 400});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseReplay(reports, Pacing::AsFastAsRead);
    TestSessionSettings window = Settings();
    window.operator_mode = "Expert";
    window.console.interval_text = "9";
    window.screen_width = 1920;
    window.last_position = 1870;
    window.save_recording = false;
    const TestSessionSettings settings =
        ProductionSettings(window, {"SN-0042", c.model, "Ana (badge 17)", "line-3", c.retest});
    auto session = NewSession(settings);
    session->SetContinueTicked(true);
    ASSERT_EQ(Start(*session), "");
    ASSERT_TRUE(WaitForEnd(*session));

    const TestSessionResult& result = *session->result();
    EXPECT_EQ(result.capture.end, CaptureEnd::OwnerEnded);
    // Ended with the record after the graded stretch, stored as the full
    // test stores it.
    EXPECT_EQ(timeline.sample_count, 962);
    EXPECT_EQ(result.settings.operator_mode, "");
    EXPECT_EQ(result.settings.interval_text, "8");
    EXPECT_EQ(result.settings.last_position, 1870);
    ASSERT_TRUE(result.analysis && result.analysis->score);
    EXPECT_FALSE(result.analysis->score->start_next_test);
    // The record placed past the graded stretch was the last one read.
    ASSERT_LT(result.reports.size(), reports.size());
    EXPECT_TRUE(std::equal(result.reports.begin(), result.reports.end(), reports.begin()));

    ASSERT_TRUE(result.judgement.has_value());
    const ProductionFields& unit = result.outcome.production;
    EXPECT_EQ(unit.verdict, c.verdict);
    EXPECT_NE(unit.failed_limits.find(c.failed), std::string::npos) << unit.failed_limits;
    EXPECT_EQ(unit.failed_limits.empty(), c.failed.empty());
    EXPECT_EQ(unit.serial, "SN-0042");
    EXPECT_EQ(unit.limits_version, LimitsVersion(c.model));
    EXPECT_EQ(unit.retest, c.retest);
    // Its recording is always kept, whatever the station's setting.
    EXPECT_TRUE(result.save_recording);
  }
}

// The Continue box counts as the test ends, not as it starts: the operator
// ends a run of tests by unticking it during one.
TEST_F(TestSessionTest, ContinueIsReadAsTheTestEnds) {
  const std::vector<RecordedReport> reports = SwingRecording({.report_rate_hz = 1000});
  for (const bool ticked_at_start : {true, false}) {
    SCOPED_TRACE(ticked_at_start ? "unticked during the test" : "ticked during the test");
    UseReplay(reports, Pacing::AsFastAsRead);
    TestSessionSettings settings = Settings();
    settings.operator_mode = "Expert";
    auto session = NewSession(settings);
    session->SetContinueTicked(ticked_at_start);
    ASSERT_EQ(Start(*session), "");
    session->SetContinueTicked(!ticked_at_start);
    ASSERT_TRUE(WaitForEnd(*session));
    ASSERT_TRUE(session->result()->analysis->score.has_value());
    EXPECT_EQ(session->result()->analysis->score->start_next_test, !ticked_at_start);
  }
}

// A start that cannot go ahead says why and changes nothing a test would:
// no device is opened, the last test's timeline stays, no evidence is named.
// A capture device that cannot be opened comes after the timeline was reset.
TEST_F(TestSessionTest, StartsThatCannotGoAhead) {
  struct Case {
    const char* name;
    std::string interval;
    std::int32_t wave_range;
    bool present;
    std::string refusal;
  };
  const Case cases[] = {
      {"interval no number", "abc", 0, true, CheckPlacementSettings({0, 964, 8})},
      {"interval empty", "", 0, true, CheckPlacementSettings({0, 964, 8})},
      {"interval 0", "0", 0, true, CheckPlacementSettings({0, 964, 8})},
      {"interval 8.5", "8.5", 0, true, CheckPlacementSettings({0, 964, 8})},
      {"no wave range chosen", "8", -1, true, CheckPlacementSettings({8, 964, 7})},
      {"no capture device", "8", 0, false, TestSession::kNoCaptureDevice},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.refusal.empty());
    present = c.present;
    opened.clear();
    clock_reads = 0;
    timeline.sample_count = 5;  // left by an earlier test
    timeline.entries[3].valid = 1;
    TestSessionSettings settings = Settings();
    settings.console.interval_text = c.interval;
    settings.console.wave_range = c.wave_range;
    auto session = NewSession(settings);
    EXPECT_EQ(Start(*session), c.refusal);
    EXPECT_FALSE(session->CaptureRunning());
    EXPECT_TRUE(watch->events.empty());
    EXPECT_FALSE(session->result().has_value());
    const bool settings_refused = c.present;
    EXPECT_EQ(opened.size(), settings_refused ? 0u : 1u);
    EXPECT_EQ(clock_reads, settings_refused ? 0 : 1);
    EXPECT_EQ(timeline.sample_count, settings_refused ? 5 : 0);
    EXPECT_EQ(timeline.entries[3].valid, settings_refused ? 1 : 0);
  }
}

// Stop while the mouse keeps moving: the test completes at once with what was
// placed, analysed. Ended for no movement, a unit is ABORTED, and so it is
// when stopped: neither is a test of the unit.
TEST_F(TestSessionTest, StopDuringMovementCompletesWithWhatWasPlaced) {
  // 400 reports 8 ms apart in real time: 3.2 s of movement.
  std::vector<RecordedReport> reports;
  for (int i = 0; i < 400; ++i) reports.push_back({1000, 8 * i, i < 2 ? 0 : 40, 0});
  UseReplay(reports, Pacing::RealTime);
  auto session = NewSession(Settings());
  ASSERT_EQ(Start(*session), "");
  // The gauge follows the placement: 20 positions placed.
  ASSERT_TRUE(SpinUntil([&] { return watch->last_position >= 20; }));
  session->Stop();
  ASSERT_TRUE(WaitForEnd(*session));

  const TestSessionResult& result = *session->result();
  EXPECT_EQ(result.capture.end, CaptureEnd::Stopped);
  EXPECT_LT(timeline.sample_count, 200);
  ASSERT_TRUE(result.Recorded());
  EXPECT_EQ(result.outcome.capture_end, CaptureEnd::Stopped);
  // Stop after the end asks nothing of a thread that is gone.
  session->Stop();
  EXPECT_EQ(watch->finished, 1);
}

TEST_F(TestSessionTest, AUnitStoppedOrStillIsAbortedWithItsCause) {
  ModelLimits k2;
  k2.name = "Kestrel K2";
  k2.lowest_score = 60;
  k2.start_within_s = 3;
  struct Case {
    const char* name;
    bool moving;
    bool no_movement;  // ended by the limit, not by F10
    std::string failed;
  };
  const Case cases[] = {
      {"F10 while moving", true, false, "stopped before the test's end"},
      {"no movement within the limit", false, true, "no movement within 3 s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<RecordedReport> reports;
    for (int i = 0; i < 400; ++i) {
      reports.push_back({1000, 8 * i, c.moving && i >= 2 ? 40 : 0, 0});
    }
    UseReplay(reports, Pacing::RealTime);
    opened.clear();
    auto session = NewSession(ProductionSettings(Settings(), {"K2-000001", k2, "Ana", "line-3"}));
    ASSERT_EQ(Start(*session), "");
    ASSERT_TRUE(
        SpinUntil([&] { return c.moving ? watch->last_position >= 20 : opened.size() == 1; }));
    if (c.no_movement) {
      session->EndForNoMovement();
    } else {
      session->Stop();
    }
    ASSERT_TRUE(WaitForEnd(*session));
    const TestSessionResult& result = *session->result();
    ASSERT_TRUE(result.judgement.has_value());
    EXPECT_EQ(result.judgement->verdict, UnitVerdict::Aborted);
    EXPECT_EQ(result.outcome.production.verdict, "ABORTED");
    EXPECT_EQ(result.outcome.production.failed_limits, c.failed);
  }
}

// The capture's own failure texts come first; then the test completes: with nothing recorded after
// a failed start request, with the driver's reason after a mouse that went away.
TEST_F(TestSessionTest, CaptureFailuresComeBeforeTheEnd) {
  // The driver goes away between the open and the start request.
  {
    SCOPED_TRACE("start request fails");
    UseReplay(SwingRecording({}), Pacing::AsFastAsRead);
    auto session = NewSession(Settings());
    ASSERT_EQ(Start(*session), "");
    present = false;
    ASSERT_TRUE(WaitForEnd(*session));
    EXPECT_EQ(watch->events,
              (std::vector<std::string>{"failed " + std::string(kMsgStartRecordError), "finished",
                                        "ended"}));
    EXPECT_FALSE(session->result()->Recorded());
    EXPECT_EQ(session->result()->capture.end, CaptureEnd::StartFailed);
    present = true;
  }
  {
    SCOPED_TRACE("mouse goes away");
    std::atomic<ManualSource*> mouse = nullptr;
    UseManualMouse(mouse, "HID\\VID_0000&PID_0E5A\\GONE");
    auto session = NewSession(Settings());
    ASSERT_EQ(Start(*session), "");
    ASSERT_TRUE(SpinUntil([&] { return mouse != nullptr; }));
    mouse.load()->Push({1000, 0, 0, 0});
    mouse.load()->Fail("No such device");
    ASSERT_TRUE(WaitForEnd(*session));
    EXPECT_EQ(watch->Ending(),
              (std::vector<std::string>{"failed " + std::string(kMsgGetOverlappedResultError),
                                        "finished", "ended"}));
    EXPECT_EQ(session->result()->capture.detail, "HID\\VID_0000&PID_0E5A\\GONE: No such device");
    EXPECT_TRUE(session->result()->Recorded());
  }
}

// The window going away mid-test: the capture ends at once and nothing
// completes, whether the session is abandoned or simply deleted.
TEST_F(TestSessionTest, AbandonedOrDeletedMidTestEndsWithoutCompletion) {
  for (const bool deleted : {false, true}) {
    SCOPED_TRACE(deleted ? "deleted" : "abandoned");
    UseSimulatedMouse();
    TestSessionSettings settings = Settings();
    settings.operator_mode = "Expert";
    auto session = NewSession(settings);
    ASSERT_EQ(Start(*session), "");
    QPointer<MouWaveThread> capture = session->capture();
    ASSERT_TRUE(SpinUntil([&] { return watch->last_position >= 5; }));
    if (deleted) {
      session.reset();
    } else {
      session->Abandon();
      EXPECT_FALSE(session->CaptureRunning());
      EXPECT_FALSE(session->result().has_value());
    }
    EXPECT_TRUE(capture.isNull());
    const int placed = timeline.sample_count;
    QCoreApplication::processEvents();
    EXPECT_EQ(timeline.sample_count, placed);
    EXPECT_EQ(watch->finished, 0);
    EXPECT_EQ(watch->ended, 0);
  }
}

}  // namespace
}  // namespace mqt
