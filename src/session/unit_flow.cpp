/*
 * A state machine for the station's tests, with no widgets. The `phase_` field decides how each
 * operator event (Scan, Record, Stop) and each station report (TestStarted, TestJudged, Kept,
 * ListRebuilt, CaptureEnded) is handled, and every effect goes out through `actions_` or `view_`.
 * Production mode lasts while `line_` is set. A production scan goes through Evaluate, which
 * refuses it, holds it for the device list, or starts a test. A scan that arrives while the list
 * is rebuilt or a unit is kept is held in `held_scan_` with its snapshot, and it runs once the
 * phase is Waiting again. A judged unit is kept only once the line's server has answered or was
 * never asked, and Kept folds what keeping decided into the verdict shown.
 */
#include "session/unit_flow.h"

#include <algorithm>

#include "base/log_note.h"
#include "production/unit_scan.h"

namespace mqt {

UnitFlow::UnitFlow(UnitFlowActions& actions, UnitFlowView& view, std::function<std::string()> today)
    : actions_(actions), view_(view), today_(std::move(today)) {}

UnitFlow::~UnitFlow() = default;

UnitFlow::State UnitFlow::state() const {
  switch (phase_) {
    case Phase::Idle:
      return State::Idle;
    case Phase::Waiting:
      // The Waiting phase shows as one of four states, checked in order: a missing operator comes
      // first, then a missing model, then whether a verdict is on show.
      if (line_->operator_name().empty()) return State::WaitingForOperator;
      if (line_->model() == nullptr) return State::WaitingForModel;
      return verdict_shown_ ? State::VerdictShown : State::WaitingForScan;
    case Phase::WaitingForList:
      return State::WaitingForList;
    case Phase::Starting:
      return State::Starting;
    case Phase::Testing:
      return State::Testing;
    case Phase::Ending:
      return State::Ending;
    case Phase::Keeping:
      return State::Keeping;
    case Phase::Chaining:
      return State::Chaining;
  }
  // Reached only for a `phase_` value outside the enumerators, since every Phase case returns.
  return State::Idle;
}

bool UnitFlow::Busy() const {
  // Keeping and Chaining are not busy, so a model can be chosen while a unit's evidence is still
  // being kept.
  return phase_ == Phase::Starting || phase_ == Phase::Testing || phase_ == Phase::Ending;
}

// --- production mode ---

void UnitFlow::EnterProduction(ModelFile models, std::string station, std::string_view model,
                               std::string_view results_log) {
  // Replaces any earlier line, together with its operator and day count.
  line_ = std::make_unique<ProductionLine>(std::move(models), std::move(station));
  line_->ChooseModel(model);
  // When the remembered model is unknown and the file holds exactly one model, that model is
  // chosen.
  if (line_->model() == nullptr && line_->models().models.size() == 1) {
    line_->ChooseModel(line_->models().models.front().name);
  }
  line_->ReadResultsLog(results_log, today_());
  // A test already accepted keeps its phase; Kept or TestNotStarted later brings it to Waiting,
  // because `line_` is now set.
  if (!Busy()) phase_ = Phase::Waiting;
  verdict_shown_ = false;
  // A scan held before the mode was entered is dropped, so an old serial never starts a test.
  held_scan_.reset();
  view_.ShowReady();
  view_.ShowDayCount(line_->Day(today_()));
  view_.ClearSerial();
}

void UnitFlow::LeaveProduction() {
  line_.reset();
  held_scan_.reset();
  // A busy test is left to finish; its Kept or TestNotStarted then picks Idle, because `line_` is
  // gone.
  if (!Busy()) phase_ = Phase::Idle;
}

bool UnitFlow::OperatorGiven(std::string_view name) { return line_ && line_->SetOperator(name); }

void UnitFlow::OperatorAsked() {
  if (!line_) return;
  if (line_->operator_name().empty()) {
    Refuse({kScanNoOperator, {}});
  } else if (phase_ == Phase::Waiting && !verdict_shown_) {
    view_.ShowReady();
  }
  view_.ClearSerial();
}

bool UnitFlow::ModelChosen(std::string_view name) {
  if (!line_ || Busy()) return false;
  // An unknown name still clears a shown verdict and the field; only the returned false tells the
  // caller.
  const bool known = line_->ChooseModel(name);
  if (phase_ == Phase::Waiting) {
    verdict_shown_ = false;
    view_.ShowReady();
  }
  view_.ClearSerial();
  return known;
}

// --- what the operator does ---

void UnitFlow::Scan(std::string_view typed, const StationSnapshot& station) {
  if (!line_) return;
  const std::string serial = ScannedSerial(typed);
  // An Enter with nothing scanned (a scanner's second terminator) does nothing.
  if (serial.empty()) return;
  // Whatever was scanned leaves the field: the next scan never joins it.
  view_.ClearSerial();
  switch (phase_) {
    case Phase::Starting:
    case Phase::Testing:
    case Phase::Ending:
    case Phase::Chaining:
      // The running test is left alone; the scan is not taken for the next unit.
      view_.ShowRefusal({kScanDuringTest, {serial}});
      return;
    case Phase::WaitingForList:
    case Phase::Keeping:
      // Only one scan is ever held; a second one is refused as a scan during a test.
      if (held_scan_) {
        view_.ShowRefusal({kScanDuringTest, {serial}});
        return;
      }
      held_scan_ = serial;
      held_station_ = station;
      // In Keeping the scan is held silently and starts once Kept returns to Waiting.
      if (phase_ == Phase::WaitingForList) view_.ShowRefusal({kScanWaitingForList, {}});
      return;
    case Phase::Idle:
    case Phase::Waiting:
      break;
  }
  Evaluate(serial, station);
}

void UnitFlow::Evaluate(const std::string& serial, const StationSnapshot& station) {
  // The scan is held only when a model and an operator are set; without them, line_->Scan refuses
  // it with its usual reason.
  if (list_rebuilding_ && line_->model() != nullptr && !line_->operator_name().empty()) {
    // A mouse just came or went: the mouse it names is being listed anew.
    held_scan_ = serial;
    held_station_ = station;
    phase_ = Phase::WaitingForList;
    verdict_shown_ = false;
    view_.ShowRefusal({kScanWaitingForList, {}});
    return;
  }
  TestSessionSettings window = station.settings;
  const ProductionLine::Start start = line_->Scan(serial, station.mouse_listed, window);
  if (!start.settings) {
    Refuse(start.refusal);
    return;
  }
  unit_ = start.settings->unit;
  // This station's own retest mark is kept apart from the line's answer, so a later NotTested
  // answer cannot clear it (Retest ORs the two).
  tested_here_ = unit_->retest;
  line_answer_.reset();
  // When no server is set, LineUndecided is always false and keeping never waits.
  line_asked_ = actions_.LineServerSet();
  moved_ = false;
  judged_.reset();
  verdict_shown_ = false;
  tested_mouse_ = start.settings->mouse;
  phase_ = Phase::Starting;
  view_.ShowTesting(*unit_, false);
  // The question goes out before the test starts, so the answer can arrive while the test is still
  // running.
  if (line_asked_) actions_.AskLine(serial);
  actions_.StartTest(*start.settings);
}

void UnitFlow::Refuse(const ProductionLine::Refusal& refusal) {
  verdict_shown_ = false;
  // A refused held scan leaves WaitingForList and returns to plain waiting.
  if (phase_ == Phase::WaitingForList) phase_ = Phase::Waiting;
  view_.ShowRefusal(refusal);
}

void UnitFlow::Record(const StationSnapshot& station) {
  if (line_) {
    // In production mode a test is a unit's: F9 takes what the field holds.
    Scan(station.serial_field, station);
    return;
  }
  // Outside production mode a test starts only from Idle, or from Chaining for the next run of a
  // Continue series.
  if (phase_ != Phase::Idle && phase_ != Phase::Chaining) return;
  if (!station.mouse_listed) {
    phase_ = Phase::Idle;
    view_.TellOperator(kScanNoMouse);
    return;
  }
  unit_.reset();
  moved_ = false;
  phase_ = Phase::Starting;
  actions_.StartTest(station.settings);
}

void UnitFlow::Stop() {
  // A test still in Starting (its filter steps) is not stopped here.
  if (phase_ != Phase::Testing) return;
  phase_ = Phase::Ending;
  actions_.DisarmMovementLimit();
  actions_.StopTest();
}

void UnitFlow::WindowClosed() {
  if (!line_) return;
  view_.ClearSerial();
}

// --- what the station reports ---

void UnitFlow::MiceChanging() { list_rebuilding_ = true; }

void UnitFlow::ListRebuilt(const StationSnapshot& station) {
  list_rebuilding_ = false;
  // For example, if the unit's capture reads mouse "X" and the rebuilt list lacks "X", the test
  // goes to Ending and ends as ERROR. This check applies only to a unit whose capture runs.
  if (unit_ && phase_ == Phase::Testing && tested_mouse_ &&
      std::find(station.listed_mice.begin(), station.listed_mice.end(), *tested_mouse_) ==
          station.listed_mice.end()) {
    // The kernel fails the mouse's reads as it goes; udev saying so ends it too.
    LogNote(LogArea::kCapture, LogLevel::kWarning,
            "unit " + unit_->serial + ": its mouse " + *tested_mouse_ + " went away");
    phase_ = Phase::Ending;
    actions_.DisarmMovementLimit();
    actions_.EndTestForMouseGone();
  }
  // A held scan goes on only when it was held for the list; a scan held during Keeping waits for
  // Kept instead.
  if (phase_ != Phase::WaitingForList || !held_scan_) return;
  phase_ = Phase::Waiting;
  const std::string serial = *held_scan_;
  held_scan_.reset();
  // The scan goes on with the list as it is now, and the mouse just plugged in.
  Evaluate(serial, station);
}

void UnitFlow::TestStarted() {
  if (phase_ != Phase::Starting) return;
  phase_ = Phase::Testing;
  // Only a unit gets the no-movement limit; a normal test has none.
  if (unit_) actions_.ArmMovementLimit(StartWithinSeconds(unit_->model));
}

void UnitFlow::TestNotStarted(const std::string& reason) {
  if (phase_ != Phase::Starting) return;
  if (!line_) {
    phase_ = Phase::Idle;
    if (!reason.empty()) view_.TellOperatorText(reason);
    return;
  }
  unit_.reset();
  phase_ = Phase::Waiting;
  // An empty reason means the operator declined the filter steps, so Ready is shown instead of a
  // refusal.
  if (reason.empty()) {
    verdict_shown_ = false;
    view_.ShowReady();
  } else {
    Refuse({kScanNotStarted, {reason}});
  }
  view_.ClearSerial();
  BackToWaiting();
}

void UnitFlow::MovementPastThreshold() {
  // Movement seen during Starting still sets `moved_`, so the limit armed later by TestStarted
  // ends nothing.
  if (moved_ || (phase_ != Phase::Testing && phase_ != Phase::Starting)) return;
  moved_ = true;
  actions_.DisarmMovementLimit();
}

void UnitFlow::MovementLimitReached() {
  if (phase_ != Phase::Testing || moved_ || !unit_) return;
  LogNote(LogArea::kCapture, LogLevel::kInfo,
          "unit " + unit_->serial + ": no movement within " +
              std::to_string(StartWithinSeconds(unit_->model)) + " s; its test ends");
  phase_ = Phase::Ending;
  actions_.EndTestForNoMovement();
}

void UnitFlow::LineAnswered(const std::string& serial, LineAnswer answer) {
  // Only the first answer for the current unit counts; an answer naming an earlier serial is
  // ignored.
  if (!unit_ || serial != unit_->serial || line_answer_) return;
  line_answer_ = answer;
  unit_->retest = Retest();
  if (phase_ == Phase::Starting || phase_ == Phase::Testing || phase_ == Phase::Ending) {
    view_.ShowTesting(*unit_, answer == LineAnswer::NoAnswer);
  }
  // If the unit is already judged, this answer releases the keep that was waiting for it.
  if (phase_ == Phase::Keeping) KeepWhenLineDecided();
}

bool UnitFlow::LineUndecided() const { return line_asked_ && !line_answer_; }

bool UnitFlow::Retest() const { return tested_here_ || line_answer_ == LineAnswer::Tested; }

void UnitFlow::TestJudged(const TestSessionResult& result) {
  if (phase_ != Phase::Starting && phase_ != Phase::Testing && phase_ != Phase::Ending) return;
  actions_.DisarmMovementLimit();
  if (!unit_) {
    // A normal test: kept as it stands; a Continue run goes on once the
    // capture has let go of the device.
    if (result.Recorded()) actions_.Keep(result);
    // The next test of a Continue run starts only after CaptureEnded, once the device has been
    // released.
    const bool next =
        result.analysis && result.analysis->score && result.analysis->score->start_next_test;
    phase_ = next ? Phase::Chaining : Phase::Idle;
    return;
  }
  judged_ = result;
  phase_ = Phase::Keeping;
  verdict_shown_ = true;
  // The verdict is shown at once, before keeping; Kept shows it again once keeping has settled it.
  view_.ShowVerdict(*judged_, line_answer_ == LineAnswer::NoAnswer);
  KeepWhenLineDecided();
}

void UnitFlow::KeepWhenLineDecided() {
  // Called from TestJudged, LineAnswered and Closing; it proceeds only once both the judgement and
  // the line's answer are in.
  if (!judged_ || LineUndecided()) return;
  // The retest mark the evidence keeps is the line's, where it answered.
  if (judged_->outcome.production.Set()) judged_->outcome.production.retest = Retest();
  actions_.Keep(*judged_);
}

void UnitFlow::Kept(const KeptTest& kept) {
  // A normal test, or a Kept that arrives with no unit being kept, only reports evidence failures.
  if (!unit_ || phase_ != Phase::Keeping || !judged_) {
    // A normal test's evidence, told as it comes.
    if (!kept.to_tell.empty()) view_.TellEvidence(kept.to_tell);
    return;
  }
  TestSessionResult result = std::move(*judged_);
  judged_.reset();
  result.recording_name = kept.recording_name;
  result.evidence_failures = kept.to_tell;
  if (kept.judgement) {
    result.judgement = kept.judgement;
    result.outcome.production.verdict = UnitVerdictName(kept.judgement->verdict);
    result.outcome.production.failed_limits.clear();
    // For example, two failed limits become "first; second", replacing the limits judged before
    // keeping.
    for (const FailedLimit& limit : kept.judgement->failed) {
      if (!result.outcome.production.failed_limits.empty()) {
        result.outcome.production.failed_limits += "; ";
      }
      result.outcome.production.failed_limits += FailedLimitWords(limit);
    }
  }
  if (line_) {
    // The line counts the kept result before the day count is shown again.
    line_->Finished(result);
    view_.ShowDayCount(line_->Day(today_()));
  }
  // The verdict as kept: an ERROR where the recording could not be written,
  // the line's retest mark, and what could not be written.
  view_.ShowVerdict(result, line_answer_ == LineAnswer::NoAnswer);
  view_.ClearSerial();
  unit_.reset();
  phase_ = line_ ? Phase::Waiting : Phase::Idle;
  BackToWaiting();
}

void UnitFlow::BackToWaiting() {
  if (phase_ != Phase::Waiting || !held_scan_) return;
  const std::string serial = *held_scan_;
  // A held scan is replayed against the snapshot taken when it was scanned, not against the
  // station as it is now.
  const StationSnapshot station = held_station_.value_or(StationSnapshot{});
  held_scan_.reset();
  held_station_.reset();
  Evaluate(serial, station);
}

void UnitFlow::Closing() {
  if (phase_ == Phase::Keeping && LineUndecided()) {
    // On close the line's answer is taken as NoAnswer, so the waiting unit is kept with this
    // station's own retest mark.
    line_answer_ = LineAnswer::NoAnswer;
    KeepWhenLineDecided();
  }
}

void UnitFlow::CaptureEnded() {
  if (phase_ != Phase::Chaining) return;
  // Idle is set first because Record only starts from Idle or Chaining; the fresh snapshot gives
  // the next run current settings.
  phase_ = Phase::Idle;
  Record(actions_.Snapshot());
}

const char* FlowStateName(UnitFlow::State state) {
  using S = UnitFlow::State;
  switch (state) {
    case S::Idle:
      return "Idle";
    case S::WaitingForOperator:
      return "WaitingForOperator";
    case S::WaitingForModel:
      return "WaitingForModel";
    case S::WaitingForScan:
      return "WaitingForScan";
    case S::VerdictShown:
      return "VerdictShown";
    case S::WaitingForList:
      return "WaitingForList";
    case S::Starting:
      return "Starting";
    case S::Testing:
      return "Testing";
    case S::Ending:
      return "Ending";
    case S::Keeping:
      return "Keeping";
    case S::Chaining:
      return "Chaining";
  }
  // Reached only for a value outside the enumerators, which yields an empty name.
  return "";
}

}  // namespace mqt
