#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis_run.h"
#include "base/local_date_time.h"
#include "base/prompter.h"
#include "capture/mou_wave_thread.h"
#include "evidence/evidence_format.h"
#include "evidence/evidence_keeper.h"
#include "production/unit_judgement.h"
#include "session/console_options.h"

namespace mqt {

// Everything a test reads from the station, taken once as it starts: nothing
// the operator changes afterwards reaches the running test.
struct TestSessionSettings {
  // The instance ID the capture reads (the device list's text as typed), and
  // the list's own entry of that mouse, which the evidence names.
  std::string mouse;
  std::string mouse_entry;
  std::string operator_mode;
  // Interval text and wave range.
  ConsoleOptions console;
  // The wave image's width less 50; the timeline bounds it.
  std::int32_t last_position = 964;
  std::int32_t peak_threshold = 10;
  bool realtime_display = true;
  std::string language = "English";
  std::int32_t screen_width = 1024;
  // Whether the test's recording is saved beside its results-log line.
  bool save_recording = true;
  // A production test's unit, judged by its model's limits as the test ends;
  // see ProductionSettings.
  std::optional<ProductionUnit> unit;
};

// The settings of a production test of `unit`, from those the window would
// give: graded as an operator's test whatever the station's User setting
// (start threshold, swing check) with the 8 ms interval; its recording always
// kept, for the unit's evidence. The rest (mouse, wave range, last position,
// screen, language, peak threshold, realtime display) stays as given. The
// test ends once its graded stretch is captured (PlacementOf).
TestSessionSettings ProductionSettings(TestSessionSettings window, ProductionUnit unit);

// What the placement of this test gets: slot length from the interval text
// (0 for one that is no whole number, which the start refuses), bit width
// from the wave range, and for a production test the end past the graded
// stretch (GradedEndPosition).
PlacementSettings PlacementOf(const TestSessionSettings& settings);
// What the analysis of this test gets; `continue_ticked` is read as it ends.
AnalysisParams AnalysisOf(const TestSessionSettings& settings, bool continue_ticked);

// What outlives one test: the process-wide timeline and the test capture's
// slot carry, where the evidence goes, and what is asked as the test goes.
struct TestSessionLinks {
  SampleTimeline& timeline;
  SlotCarry& slot_carry;
  EvidenceKeeper& evidence;
  // The time the evidence is named by, taken once the start was accepted.
  std::function<LocalDateTime()> local_time;
  // The console's Continue box, read as the test ends, so unticking it during
  // a test ends a run of tests. Empty: not ticked.
  std::function<bool()> continue_ticked;
  // Stores the finished test in the results database, in the step that keeps
  // its recording and log line (`kept`); returns what the operator is to be
  // told, if anything. Empty: no results database.
  std::function<std::optional<EvidenceFailure>(
      const TestSettings& settings, const TestOutcome& outcome,
      const std::vector<RecordedReport>& reports, const EvidenceKeeper::Kept& kept)>
      keep_result;
};

// How a test ended, for whoever shows it.
struct TestSessionResult {
  CaptureOutcome capture;
  // The analysis; none when the start request failed and nothing was recorded.
  std::optional<AnalysisResult> analysis;
  // The settings and the outcome as the evidence keeps them.
  TestSettings settings;
  TestOutcome outcome;
  // The recording's file name, "" when none was saved.
  std::string recording_name;
  // Evidence that could not be written and that the operator is to be told of.
  std::vector<EvidenceFailure> evidence_failures;
  // Every report the test read, as the mouse sent it.
  std::vector<RecordedReport> reports;
  // A production test's judgement; outcome.production holds its evidence.
  std::optional<UnitJudgement> judgement;

  bool Recorded() const { return analysis.has_value(); }
};

// One test from its start to its result: the capture thread with its
// placement on the timeline, the analysis of the finished timeline and the
// evidence, with the settings taken at the start. It touches no widget: what
// the operator is to see it reports through its signals, all on the
// user-interface thread while the capture thread waits, in the order the
// test produces them.
//
// Create it on the user-interface thread, connect what shows it, Start() it.
// One object per test. Deleting it ends a capture that still runs without its
// completion (the windows may be going away).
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
  // Ends a running capture at once, without completion, analysis or
  // evidence; returns when the capture thread is gone. From a slot of this
  // session's own signals (the capture waits for it to return) the thread
  // cannot be waited for: nothing more is reported, and the thread ends and
  // frees itself once that slot returns. Do not delete the session there.
  void Abandon();
  // Ends a running capture as Stop does and completes the test here, without
  // the event loop: analysed and its evidence kept as for F10, finished()
  // emitted. For a window that is closing: it should connect nothing that
  // waits for the operator. Returns once the capture thread has ended, or at
  // once when called from inside one of the capture's own message boxes.
  void StopAndComplete();

  const TestSessionSettings& settings() const { return settings_; }
  // The capture thread while it exists; null before the start and once it
  // has ended and freed itself.
  QPointer<MouWaveThread> capture() const { return capture_; }
  bool CaptureRunning() const { return !capture_.isNull(); }
  // Set once the test has completed.
  const std::optional<TestSessionResult>& result() const { return result_; }

 signals:
  // Placement: the interval lines of the records placed together, one line
  // each, joined by newlines; the movement passed the start threshold far
  // enough to close the banner; a placed record's bars at column `x`
  // (realtime display only); the gauge's new position.
  void intervalLines(const QString& lines);
  void movementStarted();
  void barsPlaced(int x, int x_value, int y_value);
  void progressed(int position);
  // One of the capture's fixed failure texts; the capture waits until the
  // slot returns.
  void captureFailed(const QString& text);
  // The test completed: analysed and its evidence kept (unless the start
  // request failed). The capture thread still holds on until the slot returns.
  void finished(const TestSessionResult& result);
  // The capture thread has ended and is gone: the capture device is free.
  void captureEnded();

 private:
  // PlacementSink: answered from the settings, shown through the signals.
  void AddIntervalLine(std::string_view line) override;
  void ShowPlaced() override;
  void CloseBanner() override;
  bool RealtimeDisplay() override { return settings_.realtime_display; }
  void DrawRealtimeStrokes(int x, int X, int Y) override;
  void SetGaugePosition(int position) override;
  std::string OperatorMode() override { return settings_.operator_mode; }

  // TestCompletionOwner: analysis and evidence, then finished().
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
  // The interval lines of the records being placed, until ShowPlaced().
  QString lines_;
};

}  // namespace mqt
