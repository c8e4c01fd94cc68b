#include "session/station_session.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include "base/log_note.h"
#include "results/result_record.h"
#include "session/unit_keeping.h"

namespace mqt {

StationSession::StationSession(StationSessionLinks links, StationView& view, QObject* parent)
    : QObject(parent),
      links_(std::move(links)),
      view_(view),
      flow_(
          *this, view, links_.today ? links_.today : [] { return std::string(); }),
      evidence_(links_.evidence_store) {
  movement_limit_.setSingleShot(true);
  connect(&movement_limit_, &QTimer::timeout, this,
          [this] { Dispatch([&] { flow_.MovementLimitReached(); }); });
  line_limit_.setSingleShot(true);
  connect(&line_limit_, &QTimer::timeout, this, [this] {
    LogNote(LogArea::kEvidence, LogLevel::kWarning,
            "the line's server did not answer in time whether " + line_serial_ +
                " was tested; this station decides");
    flow_.LineAnswered(line_serial_, LineAnswer::NoAnswer);
  });
  // A test logged but not in the file (the station stopped between the two,
  // or the file could not be written then) is added before any new one.
  if (links_.results != nullptr) keeping_.Post([this] { ReconcileResults(); });
}

StationSession::~StationSession() {
  // A capture still running ends without its completion; what was posted
  // to be kept is written by the keeping thread's end.
  test_.reset();
}

template <typename Event>
void StationSession::Dispatch(Event&& event) {
  event();
  ShowBusyIfChanged();
}

void StationSession::ShowBusyIfChanged() {
  const bool busy = flow_.Busy();
  if (busy == shown_busy_) return;
  shown_busy_ = busy;
  view_.ShowBusy(busy);
}

// --- what the operator does ---

void StationSession::EnterProduction(ModelFile models, std::string station, std::string_view model,
                                     std::string_view results_log) {
  Dispatch(
      [&] { flow_.EnterProduction(std::move(models), std::move(station), model, results_log); });
}

void StationSession::LeaveProduction() {
  Dispatch([&] { flow_.LeaveProduction(); });
}

bool StationSession::OperatorGiven(std::string_view name) { return flow_.OperatorGiven(name); }

void StationSession::OperatorAsked() { flow_.OperatorAsked(); }

bool StationSession::ModelChosen(std::string_view name) { return flow_.ModelChosen(name); }

void StationSession::Scan(std::string_view typed) {
  Dispatch([&] { flow_.Scan(typed, view_.Snapshot()); });
}

void StationSession::Record() {
  Dispatch([&] { flow_.Record(view_.Snapshot()); });
}

void StationSession::Stop() {
  Dispatch([&] { flow_.Stop(); });
}

void StationSession::WindowClosed() { flow_.WindowClosed(); }

void StationSession::SetContinueTicked(bool ticked) {
  continue_ticked_ = ticked;
  if (test_) test_->SetContinueTicked(ticked);
}

void StationSession::MiceChanging() { flow_.MiceChanging(); }

void StationSession::ListRebuilt() {
  Dispatch([&] { flow_.ListRebuilt(view_.Snapshot()); });
}

// --- the flow's actions ---

void StationSession::StartTest(const TestSessionSettings& settings) {
  // Busy from the acceptance on, whatever comes of the start.
  ShowBusyIfChanged();
  // The filter steps may take seconds and come back through the event loop.
  view_.PrepareMouse(
      settings.unit.has_value(),
      [this, settings] {
        if (closing_) return;
        StartCapture(settings);
      },
      [this] {
        if (closing_) return;
        Dispatch([&] { flow_.TestNotStarted(""); });
      });
}

void StationSession::StartCapture(const TestSessionSettings& accepted) {
  // The settings are read once, now: the filter steps may have listed the
  // mouse anew.
  const TestSessionSettings settings = SettingsAtCaptureStart(accepted, view_.Snapshot().settings);
  view_.ShowTestStarting(settings);
  // The last test's session goes: its capture has ended or is ending.
  test_ = std::make_unique<TestSession>(
      TestSessionLinks{links_.timeline, links_.slot_carry, links_.local_time}, settings);
  TestSession* test = test_.get();
  test->SetContinueTicked(continue_ticked_);
  connect(test, &TestSession::intervalLines, this, &StationSession::intervalLines);
  connect(test, &TestSession::barsPlaced, this, &StationSession::barsPlaced);
  placed_position_ = 0;
  connect(test, &TestSession::progressed, this, [this](int position) {
    placed_position_ = position;
    emit progressed(position);
  });
  connect(test, &TestSession::movementStarted, this, &StationSession::movementStarted);
  connect(test, &TestSession::captureFailed, this, &StationSession::captureFailed);
  connect(test, &TestSession::movementPastThreshold, this,
          [this] { flow_.MovementPastThreshold(); });
  connect(test, &TestSession::finished, this, [this](const TestSessionResult& result) {
    // The flow first: the windows are idle again before the analysis shows
    // (and a box of it waits for the operator).
    Dispatch([&] { flow_.TestJudged(result); });
    // A station that is closing shows nothing more and asks nothing.
    if (!closing_) view_.ShowTestFinished(result);
  });
  connect(test, &TestSession::captureEnded, this, [this] {
    emit captureEnded();
    Dispatch([&] { flow_.CaptureEnded(); });
  });
  const std::string refusal = test->Start(links_.open_device, links_.pause_after_read);
  Dispatch([&] {
    if (refusal.empty()) {
      flow_.TestStarted();
    } else {
      flow_.TestNotStarted(refusal);
    }
  });
}

void StationSession::StopTest() {
  if (test_) test_->Stop();
}

void StationSession::EndTestForNoMovement() {
  if (test_) test_->EndForNoMovement();
}

void StationSession::EndTestForMouseGone() {
  if (test_) test_->EndForMouseGone();
}

void StationSession::ArmMovementLimit(std::int32_t seconds) {
  movement_limit_.start(std::chrono::seconds(seconds));
}

void StationSession::DisarmMovementLimit() { movement_limit_.stop(); }

bool StationSession::LineServerSet() {
  return links_.line != nullptr && links_.results != nullptr && !links_.results->Server().empty();
}

void StationSession::AskLine(const std::string& serial) {
  line_serial_ = serial;
  line_limit_.start(links_.line_limit);
  links_.line->SetServer(links_.results->Server());
  QPointer<StationSession> self(this);
  links_.line->Ask(serial, [self](const std::string& asked, std::optional<bool> tested,
                                  const std::string& why) {
    // On the asker's thread: the answer goes to the windows' thread.
    QMetaObject::invokeMethod(
        self.data(),
        [self, asked, tested, why] {
          if (self.isNull() || asked != self->line_serial_) return;
          if (!tested) {
            LogNote(LogArea::kEvidence, LogLevel::kWarning,
                    "the line's server gave no answer whether " + asked + " was tested: " + why);
          }
          self->line_limit_.stop();
          self->flow_.LineAnswered(
              asked, !tested ? LineAnswer::NoAnswer
                             : (*tested ? LineAnswer::Tested : LineAnswer::NotTested));
        },
        Qt::QueuedConnection);
  });
}

bool StationSession::Settled() const {
  const UnitFlow::State state = flow_.state();
  return !CaptureRunning() && !flow_.Busy() && state != UnitFlow::State::Keeping &&
         state != UnitFlow::State::Chaining && keeping_pending_ == 0;
}

void StationSession::Keep(const TestSessionResult& result) {
  ++keeping_pending_;
  keeping_.Post([this, result] {
    if (results_behind_) ReconcileResults();
    KeptTest kept = KeepFinishedTest(
        result, result.save_recording, evidence_,
        [this](const TestSessionResult& r, const EvidenceKeeper::Kept& k) { KeepRow(r, k); });
    ToWindows([this, kept = std::move(kept)] {
      --keeping_pending_;
      Dispatch([&] { flow_.Kept(kept); });
    });
  });
}

void StationSession::ToWindows(std::function<void()> task) {
  {
    std::lock_guard lock(to_windows_mutex_);
    to_windows_.push_back(std::move(task));
  }
  QPointer<StationSession> self(this);
  QMetaObject::invokeMethod(
      this,
      [self] {
        if (self.isNull()) return;
        std::function<void()> next;
        {
          std::lock_guard lock(self->to_windows_mutex_);
          if (self->to_windows_.empty()) return;
          next = std::move(self->to_windows_.front());
          self->to_windows_.pop_front();
        }
        next();
      },
      Qt::QueuedConnection);
}

void StationSession::ReconcileResults() {
  const FileRead log = links_.evidence_store.ReadResults();
  if (!log.ok() && log.problem != FileProblem::kMissing) {
    // Nothing to go by: the next test's row tries again.
    const std::string why = "results log not read to reconcile the results file: " + log.reason;
    LogNote(LogArea::kEvidence, LogLevel::kWarning, why);
    results_behind_ = true;
    ReportStore(why, 0);
    return;
  }
  const StationResults::Reconciled reconciled =
      links_.results->Reconcile(log.bytes, links_.evidence_store.RecordingsFolder());
  for (const std::string& warning : reconciled.warnings)
    LogNote(LogArea::kEvidence, LogLevel::kWarning, "reconciling the results file: " + warning);
  results_behind_ = !reconciled.error.empty();
  if (reconciled.added > 0)
    LogNote(
        LogArea::kEvidence, LogLevel::kInfo,
        "results file: " + std::to_string(reconciled.added) + " test(s) of the results log added");
  ReportStore(reconciled.error, reconciled.added);
}

void StationSession::ReportStore(const std::string& problem, std::int64_t added) {
  ToWindows([this, problem = QString::fromStdString(problem), added] {
    emit resultsStored(problem, added);
  });
}

void StationSession::KeepRow(const TestSessionResult& result, const EvidenceKeeper::Kept& kept) {
  if (links_.results == nullptr) return;
  ResultRecord record =
      RecordOfTest(result.settings, result.outcome, result.reports, kept.recording_name,
                   kept.recording_bytes, result.outcome.production);
  const LocalDateTime now = links_.local_time ? links_.local_time() : LocalDateTime{};
  record.finished = DateTimeText(now);
  const std::string error = links_.results->Keep(std::move(record));
  if (error.empty()) {
    ReportStore("", 0);
    return;
  }
  // The log line is written: the file is mended from the log now, or once
  // it takes rows again (before the next test's row).
  LogNote(LogArea::kEvidence, LogLevel::kWarning, "result not stored: " + error);
  ReconcileResults();
}

void StationSession::WaitUntilKept() {
  keeping_.Drain();
  // What the keeping thread handed back is taken in here.
  QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void StationSession::Close() {
  closing_ = true;
  movement_limit_.stop();
  line_limit_.stop();
  if (test_ && test_->CaptureRunning()) {
    // Ended as F10 would: analysed and its evidence kept.
    disconnect(test_.get(), &TestSession::captureEnded, this, nullptr);
    test_->StopAndComplete();
    // Its thread has ended: it goes now, not on a later turn of the loop.
    test_->Abandon();
  }
  flow_.Closing();
  keeping_.Drain();
}

}  // namespace mqt
