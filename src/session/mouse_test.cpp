/*
 * Runs one test for the windows. Start checks the placement settings, fixes the evidence settings
 * and the start time, then starts a MouWaveThread that calls back into this object as its
 * placement sink, completion owner and prompter. On the capture thread, per-record calls gather
 * lines, bars and the gauge into buffers, and ShowPlaced emits each buffer as one signal.
 * TestCompletion analyses and judges, then hands the result over through completed_ and a queued
 * call that emits finished(). Destruction of the thread emits captureEnded(), and Abandon cuts
 * that link and suppresses finished().
 */
#include "session/mouse_test.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMetaObject>

#include "evidence/measured_report_rate.h"
#include "results/result_identity.h"

namespace mqt {

TestSession::TestSession(const TestSessionLinks& links, TestSessionSettings settings,
                         QObject* parent)
    : QObject(parent), links_(links), settings_(std::move(settings)) {
  qRegisterMetaType<mqt::TestSessionResult>();
  qRegisterMetaType<QVector<mqt::PlacedBar>>();
}

TestSession::~TestSession() { Abandon(); }

std::string TestSession::Start(const DeviceOpener& open_device,
                               std::chrono::microseconds pause_after_read) {
  const PlacementSettings placement = PlacementOf(settings_);
  // A refusal returns before anything is set, so a refused start leaves evidence_settings_,
  // started_ and capture_ as they were.
  if (std::string refusal = CheckPlacementSettings(placement); !refusal.empty()) return refusal;

  // What the evidence keeps: the settings as the test runs with them, and the
  // slot carry it starts from.
  evidence_settings_ = EvidenceSettingsOf(settings_, links_.slot_carry.value);
  // Without a clock the start time stays default-constructed.
  started_ = links_.local_time ? links_.local_time() : LocalDateTime{};

  const TestCaptureLinks capture_links{links_.timeline, links_.slot_carry, *this, *this, *this, {}};
  std::unique_ptr<CaptureDeviceChannel> device;
  // With no opener the device stays null; a start that then gives neither a refusal nor a thread
  // is reported as kNoCaptureDevice.
  if (open_device) device = open_device(settings_.mouse);
  const TestCaptureStart start =
      StartMouWaveThread(capture_links, placement, std::move(device), pause_after_read);
  if (!start.refusal.empty()) return start.refusal;
  if (start.thread.isNull()) return kNoCaptureDevice;
  capture_ = start.thread;
  // capture_ is a QPointer, so CaptureRunning() turns false as the thread object is destroyed, at
  // the same moment captureEnded() is emitted.
  connect(capture_.data(), &QObject::destroyed, this, &TestSession::captureEnded);
  return {};
}

void TestSession::Stop() {
  if (!capture_.isNull()) capture_->RequestStop();
}

void TestSession::EndForNoMovement() {
  if (capture_.isNull()) return;
  no_movement_ = true;
  capture_->RequestStop();
}

void TestSession::EndForMouseGone() {
  if (capture_.isNull()) return;
  mouse_gone_ = true;
  capture_->RequestStop();
}

void TestSession::Abandon() {
  abandoned_ = true;
  MouWaveThread* thread = capture_.data();
  if (thread == nullptr) return;
  // The destroyed connection is cut first, so an abandoned test never emits captureEnded().
  disconnect(thread, &QObject::destroyed, this, nullptr);
  // The thread object is deleted here only when StopAndWait returns true.
  if (thread->StopAndWait()) delete thread;
}

void TestSession::StopAndComplete() {
  MouWaveThread* thread = capture_.data();
  if (thread == nullptr) return;
  thread->RequestStop();
  // Once the thread has finished, TestCompletion has already queued its finished() call on this
  // object, and the next line runs it synchronously.
  thread->wait();
  // The completion it queued for this thread: finished() before returning.
  QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void TestSession::AddIntervalLine(std::string_view line) {
  // Lines are joined by newlines with none at the end, so "a" then "b" gives "a\nb".
  if (!lines_.isEmpty()) lines_ += u'\n';
  lines_ += QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
}

// One signal of each kind for a batch rather than one a record: a fast mouse
// places a thousand records a second.
void TestSession::ShowPlaced() {
  if (!lines_.isEmpty()) {
    emit intervalLines(lines_);
    lines_.clear();
  }
  if (!bars_.isEmpty()) {
    emit barsPlaced(bars_);
    bars_.clear();
  }
  // gauge_ holds only the last position set in the batch, so a single progressed() carries the
  // newest one.
  if (gauge_) {
    emit progressed(*gauge_);
    gauge_.reset();
  }
}

void TestSession::CloseBanner() {
  // movementStarted() is emitted at most once per session.
  if (banner_closed_) return;
  banner_closed_ = true;
  emit movementStarted();
}

void TestSession::DrawRealtimeStrokes(int x, int X, int Y) { bars_.push_back({x, X, Y}); }

void TestSession::TestCompletion(const CaptureOutcome& outcome, const CapturedReports& reports) {
  TestSessionResult result;
  result.capture = outcome;
  result.settings = evidence_settings_;
  result.save_recording = settings_.save_recording;
  // Its identity from the moment it ended: log line, recording and row.
  const std::string uuid = NewResultUuid();
  // A failed start request recorded nothing: nothing to analyse.
  if (outcome.end != CaptureEnd::StartFailed) {
    // Each unit starts with its own scan: no Continue in production mode.
    const bool continue_ticked = !settings_.unit && continue_ticked_;
    result.analysis = RunAnalysis(links_.timeline, AnalysisOf(settings_, continue_ticked));
    result.outcome = OutcomeOf(*result.analysis, outcome, started_);
    result.outcome.left_out_reports = reports.left_out();
    result.reports = reports.reports();
  } else {
    result.outcome.started = started_;
    result.outcome.capture_end = outcome.end;
  }
  result.outcome.uuid = uuid;
  // For a production unit, the capture end, the two end flags and the outcome's verdict, score,
  // lost reports and measured rate are judged against the unit model's limits. The judgement then
  // fills the outcome's production fields.
  if (settings_.unit) {
    UnitMeasures measures;
    measures.capture_end = outcome.end;
    measures.no_movement = no_movement_;
    measures.mouse_gone = mouse_gone_;
    measures.verdict = result.outcome.verdict;
    measures.score = result.outcome.score;
    measures.lost_reports = result.outcome.lost_reports;
    measures.report_rate_hz = MeasuredReportRate(result.reports);
    result.judgement = JudgeUnit(measures, settings_.unit->model);
    result.outcome.production = ProductionFieldsOf(*settings_.unit, *result.judgement);
  }
  {
    std::lock_guard lock(completed_mutex_);
    // The result is parked under completed_mutex_ and is not captured in the lambda. The queued
    // call takes it out, and a call that finds it already taken returns without emitting.
    completed_ = std::move(result);
  }
  QMetaObject::invokeMethod(
      this,
      [this] {
        {
          std::lock_guard lock(completed_mutex_);
          if (!completed_) return;
          result_ = std::move(completed_);
          completed_.reset();
        }
        // An abandoned session still moves the result into result_, but emits nothing.
        if (abandoned_) return;
        emit finished(*result_);
      },
      Qt::QueuedConnection);
}

MsgResult TestSession::MessageBox(const std::string& text, const std::string&, MsgButtons,
                                  MsgIcon) {
  // Every capture message box becomes captureFailed() and is answered Ok at once, so the capture
  // thread does not block on a box.
  emit captureFailed(QString::fromStdString(text));
  return MsgResult::Ok;
}

std::optional<std::string> TestSession::InputBox(const std::string&, const std::string&,
                                                 const std::string&) {
  // Any input the capture asks for gets no answer.
  return std::nullopt;
}

}  // namespace mqt
