#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "production/model_file.h"
#include "production/unit_tally.h"
#include "session/production_line.h"
#include "session/session_settings.h"

namespace mqt {

// What the station looks like when the operator acts: the settings a test
// started now would read, whether the device list's text names one of its
// mice, and what the serial field holds (F9 in production mode tests it).
struct StationSnapshot {
  TestSessionSettings settings;
  bool mouse_listed = false;
  std::string serial_field;
  // The instance IDs of every mouse the device list holds.
  std::vector<std::string> listed_mice;
};

// How the line's server answered whether a serial was tested at any station.
enum class LineAnswer {
  Tested,     // a PASS or FAIL of the serial is on the server
  NotTested,  // none is
  NoAnswer,   // the server did not answer within its limit: this station decides
};

// What a unit's evidence came to once it was kept: the unit's verdict if
// keeping changed it (ERROR: its recording could not be written), and what
// could not be written that the operator is to be told of.
struct KeptTest {
  std::optional<UnitJudgement> judgement;
  std::string recording_name;
  std::vector<EvidenceFailure> to_tell;
};

// What the flow has the station do. Each call is a side effect the session
// carries out; the flow hears back through its events.
class UnitFlowActions {
 public:
  virtual ~UnitFlowActions() = default;

  // What a test started now would read (for the next test of a Continue run).
  virtual StationSnapshot Snapshot() = 0;
  // A test of these settings is to start: the mouse's filter steps, then the
  // capture. Answered by TestStarted() or TestNotStarted().
  virtual void StartTest(const TestSessionSettings& settings) = 0;
  // The running test is to end: completed with what it has. In production
  // mode its unit is ABORTED for it.
  virtual void StopTest() = 0;
  // The running test is to end because no movement came: ABORTED.
  virtual void EndTestForNoMovement() = 0;
  // The running test is to end because its mouse went away: ERROR.
  virtual void EndTestForMouseGone() = 0;
  // The limit for movement to start, in seconds: MovementLimitReached() once
  // it has passed; disarmed, it never comes.
  virtual void ArmMovementLimit(std::int32_t seconds) = 0;
  virtual void DisarmMovementLimit() = 0;
  // Whether a line's server is set, and the question put to it: was the
  // serial tested at any station? Always answered by LineAnswered(), within
  // a short limit.
  virtual bool LineServerSet() = 0;
  virtual void AskLine(const std::string& serial) = 0;
  // The finished test's evidence and result are to be kept: its recording,
  // results-log line and database row. Answered by Kept().
  virtual void Keep(const TestSessionResult& result) = 0;
};

// What the flow has the operator see.
class UnitFlowView {
 public:
  virtual ~UnitFlowView() = default;
  // The serial field is emptied and given the focus.
  virtual void ClearSerial() = 0;
  // Production mode's verdict area: ready for a scan; why a scan starts no
  // test (a language key and its values); the unit under test (with
  // `line_note` when the line's server did not answer); a unit's verdict.
  virtual void ShowReady() = 0;
  virtual void ShowRefusal(const ProductionLine::Refusal& refusal) = 0;
  virtual void ShowTesting(const ProductionUnit& unit, bool line_note) = 0;
  virtual void ShowVerdict(const TestSessionResult& result, bool line_note) = 0;
  virtual void ShowDayCount(const DayCount& count) = 0;
  // Outside production mode: a message box with the language key's text,
  // or a text of its own.
  virtual void TellOperator(const std::string& key) = 0;
  virtual void TellOperatorText(const std::string& text) = 0;
  // Evidence of a test outside production mode that could not be written.
  virtual void TellEvidence(const std::vector<EvidenceFailure>& failures) = 0;
};

// The station's test flow, production mode's units and the normal test
// alike, as a state machine without widgets. The window hands it what the
// operator does (a scan, Enter, F9, F10, a model chosen, the operator
// changed, a window closed) and what the station reports (mice plugged or
// gone, a test started, movement, the test's end, a time limit, the line's
// answer, the evidence kept); the flow decides, and acts only through
// UnitFlowActions and UnitFlowView.
//
// Production mode: every scan either starts the test of exactly the serial
// scanned or is refused aloud, with its reason, in the verdict area; a scan
// never joins another or starts a test from an old serial, an Enter with
// nothing scanned does nothing, and a scan during a test leaves the test
// alone. A unit's test ends as PASS, FAIL, ABORTED (F10, or no movement
// within the model's start-within) or ERROR (the mouse went away, the
// capture failed, the recording could not be written); only PASS and FAIL
// count in the day's count and make a later test a retest. With a line's
// server set, a serial tested at any station is a retest; a server that
// does not answer leaves it to this station, and the verdict area says so.
class UnitFlow {
 public:
  enum class State {
    Idle,                // outside production mode, no test
    WaitingForOperator,  // production mode without an operator's name
    WaitingForModel,     // ... without a model chosen
    WaitingForScan,      // ready for a unit
    VerdictShown,        // a unit's verdict on show, ready for the next
    WaitingForList,      // a scan held while the device list is rebuilt
    Starting,            // a test accepted: the mouse's filter steps and the capture's start
    Testing,             // the capture runs
    Ending,              // the test was asked to end; its completion comes
    Keeping,             // a unit judged: its evidence is being kept
    Chaining,            // a Continue run: the next test starts once the capture let go
  };

  // `today` gives the local day ("2026-12-11") the day's count is of.
  UnitFlow(UnitFlowActions& actions, UnitFlowView& view, std::function<std::string()> today);
  ~UnitFlow();
  UnitFlow(const UnitFlow&) = delete;
  UnitFlow& operator=(const UnitFlow&) = delete;

  State state() const;
  // Production mode's line while the mode is on; null outside it.
  const ProductionLine* production() const { return line_.get(); }
  // True from a test's acceptance until its completion: the windows' busy state.
  bool Busy() const;

  // --- production mode ---
  // On: the models, the station's name, the model chosen last and the
  // results log read at the start. The operator is asked afterwards.
  void EnterProduction(ModelFile models, std::string station, std::string_view model,
                       std::string_view results_log);
  void LeaveProduction();
  // The operator's name or badge as given; false (nothing changed) for one
  // ProductionLine refuses.
  bool OperatorGiven(std::string_view name);
  // The operator question was answered (or cancelled): the field is ready.
  void OperatorAsked();
  // A model chosen in the tool bar; false for a name the file lacks.
  bool ModelChosen(std::string_view name);

  // --- what the operator does ---
  // Enter in the serial field with what it holds.
  void Scan(std::string_view typed, const StationSnapshot& station);
  // F9 or the Record command.
  void Record(const StationSnapshot& station);
  // F10 or the Stop command.
  void Stop();
  // A window over the main window was closed: the serial field is ready again.
  void WindowClosed();

  // --- what the station reports ---
  // A mouse was plugged in or out: the device list is being rebuilt...
  void MiceChanging();
  // ... and is rebuilt: a scan held for it goes on; a unit whose mouse is
  // no longer listed ends as ERROR.
  void ListRebuilt(const StationSnapshot& station);
  // The capture of the accepted test runs, or the test did not start (with
  // why, for the operator; "" when the operator was asked and said no).
  void TestStarted();
  void TestNotStarted(const std::string& reason);
  void MovementPastThreshold();
  void MovementLimitReached();
  void LineAnswered(const std::string& serial, LineAnswer answer);
  // The test completed: analysed and, for a unit, judged.
  void TestJudged(const TestSessionResult& result);
  void Kept(const KeptTest& kept);
  // The finished capture has let go of the device.
  void CaptureEnded();
  // The station is closing: a unit waiting for the line's answer is kept
  // without it.
  void Closing();

 private:
  enum class Phase { Idle, Waiting, WaitingForList, Starting, Testing, Ending, Keeping, Chaining };

  void Evaluate(const std::string& serial, const StationSnapshot& station);
  void Refuse(const ProductionLine::Refusal& refusal);
  // Back to waiting for a scan, and a scan held meanwhile goes on.
  void BackToWaiting();
  void KeepWhenLineDecided();
  bool LineUndecided() const;
  bool Retest() const;

  UnitFlowActions& actions_;
  UnitFlowView& view_;
  std::function<std::string()> today_;
  std::unique_ptr<ProductionLine> line_;
  Phase phase_ = Phase::Idle;
  bool list_rebuilding_ = false;
  bool verdict_shown_ = false;
  // A scan that came while the list was rebuilt or a unit was being kept.
  std::optional<std::string> held_scan_;
  std::optional<StationSnapshot> held_station_;
  // The unit under test, what this station knows of its serial, and the
  // line's answer once it came.
  std::optional<ProductionUnit> unit_;
  bool tested_here_ = false;
  bool line_asked_ = false;
  std::optional<LineAnswer> line_answer_;
  bool moved_ = false;
  std::optional<std::string> tested_mouse_;  // the instance ID its capture reads
  std::optional<TestSessionResult> judged_;
};

// "Testing", "WaitingForScan" ...: for logs and test names.
const char* FlowStateName(UnitFlow::State state);

}  // namespace mqt
