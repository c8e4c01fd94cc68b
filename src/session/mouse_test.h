#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "base/local_date_time.h"
#include "base/prompter.h"
#include "capture/mou_wave_thread.h"
#include "session/session_settings.h"

namespace mqt {

// What outlives one test: the process-wide timeline and the test capture's
// slot carry, and the clock the test's start is named by.
struct TestSessionLinks {
  SampleTimeline& timeline;
  SlotCarry& slot_carry;
  // The time the evidence is named by, taken once the start was accepted.
  std::function<LocalDateTime()> local_time;
};

// One placed record's bars at column x, in display values.
struct PlacedBar {
  int x = 0;
  int x_value = 0;
  int y_value = 0;
};

// One test from its start to its judged result: the capture thread with its
// placement on the timeline and the analysis of the finished timeline (and,
// for a production unit, its judgement), with the settings taken at the
// start. It touches no widget, and the capture never waits for the windows:
// what the operator is to see it reports through its signals, which reach
// the windows' thread in the order the test produces them.
//
// Create it on the user-interface thread, connect what shows it, Start() it.
// One object per test. Deleting it ends a capture that still runs without its
// completion (the windows may be going away). The evidence is kept by whoever
// receives finished().
class TestSession final : public QObject,
                          private PlacementSink,
                          private TestCompletionOwner,
                          private Prompter {
  Q_OBJECT
 public:
  // The start's refusal when the capture device cannot be opened.
  static constexpr const char* kNoCaptureDevice =
      "The capture device cannot be opened. Check that the capture driver is installed, then "
      "start the test again.";

  using DeviceOpener =
      std::function<std::unique_ptr<CaptureDeviceChannel>(const std::string& instance_id)>;

  TestSession(const TestSessionLinks& links, TestSessionSettings settings,
              QObject* parent = nullptr);
  ~TestSession() override;

  // Refuses settings a test cannot run with (nothing changes then), opens
  // the capture device of the chosen mouse and starts the capture, which
  // resets the timeline. Returns "" when the capture runs, otherwise why not,
  // for the operator.
  std::string Start(const DeviceOpener& open_device,
                    std::chrono::microseconds pause_after_read = CaptureThread::kPauseAfterRead);

  // Asks the capture to end; it ends at the next record or wait step and the
  // test completes with what was placed. Nothing happens once it has ended.
  void Stop();
  // Ends the capture as Stop does, because no movement came in time: a
  // production unit is judged ABORTED for it.
  void EndForNoMovement();
  // ... because its mouse went away: a unit is judged ERROR for it.
  void EndForMouseGone();
  // The expert console's Continue box, read as the test ends: unticking it
  // during a test ends a run of tests.
  void SetContinueTicked(bool ticked) { continue_ticked_ = ticked; }
  // Ends a running capture at once, without completion or analysis; returns
  // when the capture thread is gone. Nothing more is reported.
  void Abandon();
  // Ends a running capture as Stop does and completes the test here, without
  // the event loop: analysed and finished() emitted before it returns. For a
  // window that is closing.
  void StopAndComplete();

  const TestSessionSettings& settings() const { return settings_; }
  // The settings as the evidence keeps them, from the start on.
  const TestSettings& evidence_settings() const { return evidence_settings_; }
  // The capture thread while it exists; null before the start and once it
  // has ended and freed itself.
  QPointer<MouWaveThread> capture() const { return capture_; }
  bool CaptureRunning() const { return !capture_.isNull(); }
  // Set once the test has completed (when finished() is emitted).
  const std::optional<TestSessionResult>& result() const { return result_; }

 signals:
  // Placement, once per batch of records: the interval lines of the records
  // placed, one line each, joined by newlines; the placed records' bars
  // (realtime display only); the gauge's new position.
  void intervalLines(const QString& lines);
  void barsPlaced(const QVector<mqt::PlacedBar>& bars);
  void progressed(int position);
  // The movement passed the start threshold: placing has begun.
  void movementPastThreshold();
  // The movement is far enough to close the banner.
  void movementStarted();
  // One of the capture's fixed failure texts.
  void captureFailed(const QString& text);
  // The test completed: analysed and, for a unit, judged; nothing is kept yet.
  void finished(const mqt::TestSessionResult& result);
  // The capture thread has ended and is gone: the capture device is free.
  void captureEnded();

 private:
  // PlacementSink, on the capture thread: gathered per batch, then emitted.
  void AddIntervalLine(std::string_view line) override;
  void ShowPlaced() override;
  void CloseBanner() override;
  void MovementPastThreshold() override { emit movementPastThreshold(); }
  bool RealtimeDisplay() override { return settings_.realtime_display; }
  void DrawRealtimeStrokes(int x, int X, int Y) override;
  void SetGaugePosition(int position) override { gauge_ = position; }
  std::string OperatorMode() override { return settings_.operator_mode; }

  // TestCompletionOwner, on the capture thread: the analysis, then finished()
  // on the windows' thread.
  void TestCompletion(const CaptureOutcome& outcome, const CapturedReports& reports) override;

  // Prompter, for the capture's own message boxes: they become captureFailed().
  MsgResult MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                       MsgIcon icon) override;
  std::optional<std::string> InputBox(const std::string& caption, const std::string& prompt,
                                      const std::string& initial) override;

  TestSessionLinks links_;
  TestSessionSettings settings_;
  TestSettings evidence_settings_;
  LocalDateTime started_;
  QPointer<MouWaveThread> capture_;
  std::optional<TestSessionResult> result_;
  // The result on its way from the capture thread to this one: handed over
  // under a lock of its own, not only through the event queue.
  std::mutex completed_mutex_;
  std::optional<TestSessionResult> completed_;
  std::atomic<bool> continue_ticked_{false};
  std::atomic<bool> no_movement_{false};
  std::atomic<bool> mouse_gone_{false};
  bool abandoned_ = false;
  // On the capture thread: what the records of one batch gave, until ShowPlaced().
  QString lines_;
  QVector<PlacedBar> bars_;
  std::optional<int> gauge_;
  bool banner_closed_ = false;
};

}  // namespace mqt

Q_DECLARE_METATYPE(mqt::PlacedBar)
Q_DECLARE_METATYPE(mqt::TestSessionResult)
