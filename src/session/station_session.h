#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVector>

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "base/evidence_store.h"
#include "evidence/evidence_keeper.h"
#include "results/line_questions.h"
#include "results/station_results.h"
#include "session/keeping_thread.h"
#include "session/mouse_test.h"
#include "session/unit_flow.h"

namespace mqt {

// What the station's session asks of the windows besides what it shows.
class StationView : public UnitFlowView {
 public:
  // What a test started now would read.
  virtual StationSnapshot Snapshot() = 0;
  // The chosen mouse's capture-filter steps before a test (with the
  // operator's consent already given in production mode): `go_on` once they
  // let the test go on, at once or later; `not_started` when they ended it.
  virtual void PrepareMouse(bool consent_given, std::function<void()> go_on,
                            std::function<void()> not_started) = 0;
  // A test's capture is about to start with these settings: the banner, the
  // empty plot, the gauge.
  virtual void ShowTestStarting(const TestSessionSettings& settings) = 0;
  // The windows' busy controls while a test is accepted and runs, idle ones
  // otherwise.
  virtual void ShowBusy(bool busy) = 0;
  // A finished test's analysis, every test's, as soon as it is known and
  // before its evidence is kept.
  virtual void ShowTestFinished(const TestSessionResult& result) = 0;
};

// What the station's session works with besides the windows.
struct StationSessionLinks {
  SampleTimeline& timeline;
  SlotCarry& slot_carry;
  // The local time a test's evidence is named by.
  std::function<LocalDateTime()> local_time;
  TestSession::DeviceOpener open_device;
  std::chrono::microseconds pause_after_read = CaptureThread::kPauseAfterRead;
  EvidenceStore& evidence_store;
  // The results database (none: tests are kept in the evidence only) and the
  // line's server questions (none: retests are this station's own).
  StationResults* results = nullptr;
  LineQuestions* line = nullptr;
  // How long a scan waits for the line's answer before this station decides.
  std::chrono::milliseconds line_limit{1500};
  // The local day ("2026-12-11") the day's count is of.
  std::function<std::string()> today;
};

// The station's tests from the operator's input to the kept result: the
// unit flow (UnitFlow) with its test sessions, the no-movement limit, the
// line's retest questions, and each finished test's evidence and database
// row kept on a thread of its own, in order. The windows hand it what the
// operator does and show what it reports; they hold no state of a test.
//
// Create it on the user-interface thread; it lives as long as the windows.
class StationSession final : public QObject, private UnitFlowActions {
  Q_OBJECT
 public:
  StationSession(StationSessionLinks links, StationView& view, QObject* parent = nullptr);
  ~StationSession() override;

  const UnitFlow& flow() const { return flow_; }
  UnitFlow::State state() const { return flow_.state(); }
  bool Busy() const { return flow_.Busy(); }
  const ProductionLine* Production() const { return flow_.production(); }
  // The test of the last start, running or finished; null before the first.
  const TestSession* Test() const { return test_.get(); }
  bool CaptureRunning() const { return test_ && test_->CaptureRunning(); }
  // The timeline position the running (or last) test's placement reached,
  // as reported to the windows.
  int PlacedPosition() const { return placed_position_; }
  // No test runs, ends or waits to be kept: what the last test came to is
  // all on show and kept.
  bool Settled() const;

  // --- what the operator does ---
  void EnterProduction(ModelFile models, std::string station, std::string_view model,
                       std::string_view results_log);
  void LeaveProduction();
  bool OperatorGiven(std::string_view name);
  void OperatorAsked();
  bool ModelChosen(std::string_view name);
  void Scan(std::string_view typed);
  void Record();
  void Stop();
  void WindowClosed();
  // The expert console's Continue box, whenever it changes.
  void SetContinueTicked(bool ticked);

  // --- what the station reports ---
  void MiceChanging();
  void ListRebuilt();

  // The window is closing: a running test ends as F10 would and is kept, a
  // test start still in its filter steps goes no further, and everything
  // waiting to be kept is written before this returns.
  void Close();
  // Returns once every finished test so far has been kept (for tests and
  // for closing).
  void WaitUntilKept();

 signals:
  // The running test, as TestSession reports it.
  void intervalLines(const QString& lines);
  void barsPlaced(const QVector<mqt::PlacedBar>& bars);
  void progressed(int position);
  void movementStarted();
  void captureFailed(const QString& text);
  void captureEnded();
  // The station's results file as it stands after each test kept and after
  // reconciling it with the results log: "" when it took every result, else
  // why not (said as long as it holds); how many tests of the log it lacked
  // and got now.
  void resultsStored(const QString& problem, qint64 added);

 private:
  // UnitFlowActions.
  StationSnapshot Snapshot() override { return view_.Snapshot(); }
  void StartTest(const TestSessionSettings& settings) override;
  void StopTest() override;
  void EndTestForNoMovement() override;
  void EndTestForMouseGone() override;
  void ArmMovementLimit(std::int32_t seconds) override;
  void DisarmMovementLimit() override;
  bool LineServerSet() override;
  void AskLine(const std::string& serial) override;
  void Keep(const TestSessionResult& result) override;

  // The capture of an accepted test, once its filter steps let it go on.
  void StartCapture(const TestSessionSettings& settings);
  // The database row of a kept test, on the keeping thread.
  void KeepRow(const TestSessionResult& result, const EvidenceKeeper::Kept& kept);
  // On the keeping thread: the station's file made whole from the results
  // log, and what it came to reported to the windows.
  void ReconcileResults();
  void ReportStore(const std::string& problem, std::int64_t added);
  // Runs `task` on the windows' thread, handed over under a lock of its own.
  void ToWindows(std::function<void()> task);
  // Runs a flow event and shows the busy state it leaves.
  template <typename Event>
  void Dispatch(Event&& event);
  void ShowBusyIfChanged();

  StationSessionLinks links_;
  StationView& view_;
  UnitFlow flow_;
  std::unique_ptr<TestSession> test_;
  QTimer movement_limit_;
  QTimer line_limit_;
  std::string line_serial_;
  std::atomic<bool> continue_ticked_{false};
  bool shown_busy_ = false;
  int placed_position_ = 0;
  // Tests handed to the keeping thread whose end the flow has not heard yet.
  int keeping_pending_ = 0;
  bool closing_ = false;
  // What the keeping thread hands to this one, under a lock.
  std::mutex to_windows_mutex_;
  std::deque<std::function<void()>> to_windows_;
  // Used on the keeping thread only.
  EvidenceKeeper evidence_;
  bool results_behind_ = false;  // a row could not be stored: reconcile before the next
  // Declared last: ended (and its jobs run) before anything they use goes.
  KeepingThread keeping_;
};

}  // namespace mqt
