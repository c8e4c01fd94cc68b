#include "session/mouse_test.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include "analysis/graded_stretch.h"
#include "base/whole_number.h"
#include "evidence/measured_report_rate.h"

namespace mqt {

PlacementSettings PlacementOf(const TestSessionSettings& settings) {
  PlacementSettings placement;
  // An interval that is no whole number is refused like one below 1.
  placement.slot_length = WholeNumber(settings.console.interval_text).value_or(0);
  placement.last_position = settings.last_position;
  placement.bit_width = settings.console.wave_range + 8;
  if (settings.unit) placement.end_past_position = GradedEndPosition(settings.screen_width);
  return placement;
}

TestSessionSettings ProductionSettings(TestSessionSettings window, ProductionUnit unit) {
  window.operator_mode.clear();
  window.console.interval_text = std::string(kDefaultIntervalText);
  window.save_recording = true;
  window.unit = std::move(unit);
  return window;
}

AnalysisParams AnalysisOf(const TestSessionSettings& settings, bool continue_ticked) {
  AnalysisParams params;
  params.operator_mode = settings.operator_mode;
  params.screen_width = settings.screen_width;
  params.interval_text = settings.console.interval_text;
  params.peak_threshold = settings.peak_threshold;
  params.active_language = settings.language;
  params.continue_ticked = continue_ticked;
  return params;
}

TestSession::TestSession(const TestSessionLinks& links, TestSessionSettings settings,
                         QObject* parent)
    : QObject(parent), links_(links), settings_(std::move(settings)) {}

TestSession::~TestSession() { Abandon(); }

std::string TestSession::Start(const DeviceOpener& open_device,
                               std::chrono::microseconds pause_after_read) {
  const PlacementSettings placement = PlacementOf(settings_);
  if (std::string refusal = CheckPlacementSettings(placement); !refusal.empty()) return refusal;

  // What the evidence keeps: the settings as the test runs with them, and the
  // slot carry it starts from.
  evidence_settings_.mouse_entry = settings_.mouse_entry;
  evidence_settings_.operator_mode = settings_.operator_mode;
  evidence_settings_.slot_length = placement.slot_length;
  evidence_settings_.interval_text = settings_.console.interval_text;
  evidence_settings_.wave_range = settings_.console.wave_range;
  evidence_settings_.last_position = BoundedLastPosition(placement.last_position);
  evidence_settings_.peak_threshold = settings_.peak_threshold;
  evidence_settings_.language = settings_.language;
  evidence_settings_.screen_width = settings_.screen_width;
  evidence_settings_.slot_carry = links_.slot_carry.value;
  started_ = links_.local_time ? links_.local_time() : LocalDateTime{};

  const TestCaptureLinks capture_links{links_.timeline, links_.slot_carry, *this, *this, *this, {}};
  std::unique_ptr<CaptureDeviceChannel> device;
  if (open_device) device = open_device(settings_.mouse);
  const TestCaptureStart start =
      StartMouWaveThread(capture_links, placement, std::move(device), pause_after_read);
  if (!start.refusal.empty()) return start.refusal;
  if (start.thread.isNull()) return kNoCaptureDevice;
  capture_ = start.thread;
  connect(capture_.data(), &QObject::destroyed, this, &TestSession::captureEnded);
  return {};
}

void TestSession::Stop() {
  if (!capture_.isNull()) capture_->RequestStop();
}

void TestSession::Abandon() {
  MouWaveThread* thread = capture_.data();
  if (thread == nullptr) return;
  disconnect(thread, &QObject::destroyed, this, nullptr);
  // Inside the capture's own hand-over (a message box of it still open) the
  // thread cannot be waited for: it frees itself once that step returns.
  if (thread->StopAndWait()) delete thread;
}

void TestSession::StopAndComplete() {
  MouWaveThread* thread = capture_.data();
  if (thread == nullptr || thread->isFinished()) return;
  thread->RequestStop();
  // Called from inside one of its own message boxes the capture cannot be
  // waited for; Abandon then leaves it to free itself.
  if (thread->InHandOver()) return;
  // Its hand-overs, the completion among them, are run here as they come.
  while (!thread->wait(QDeadlineTimer(5))) {
    QCoreApplication::sendPostedEvents(thread, QEvent::MetaCall);
  }
}

void TestSession::AddIntervalLine(std::string_view line) {
  if (!lines_.isEmpty()) lines_ += u'\n';
  lines_ += QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
}

// One memo append for a hand-over's lines rather than one a record: a fast
// mouse places a thousand records a second.
void TestSession::ShowPlaced() {
  if (lines_.isEmpty()) return;
  emit intervalLines(lines_);
  lines_.clear();
}

void TestSession::CloseBanner() { emit movementStarted(); }

void TestSession::DrawRealtimeStrokes(int x, int X, int Y) { emit barsPlaced(x, X, Y); }

void TestSession::SetGaugePosition(int position) { emit progressed(position); }

void TestSession::TestCompletion(const CaptureOutcome& outcome, const CapturedReports& reports) {
  TestSessionResult result;
  result.capture = outcome;
  result.settings = evidence_settings_;
  // A failed start request recorded nothing: nothing to analyse or keep.
  if (outcome.end != CaptureEnd::StartFailed) {
    // Each unit starts with its own scan: no Continue in production mode.
    const bool continue_ticked =
        !settings_.unit && links_.continue_ticked && links_.continue_ticked();
    result.analysis = RunAnalysis(links_.timeline, AnalysisOf(settings_, continue_ticked));
    // Kept at once, before anything waits for the operator: what a message
    // box then says cannot change it.
    result.outcome = OutcomeOf(*result.analysis, outcome, started_);
    result.outcome.left_out_reports = reports.left_out();
    if (settings_.unit) {
      const UnitMeasures measures{outcome.end, result.analysis->verdict, result.outcome.score,
                                  result.outcome.lost_reports,
                                  MeasuredReportRate(reports.reports())};
      result.judgement = JudgeUnit(measures, settings_.unit->model);
      result.outcome.production = ProductionFieldsOf(*settings_.unit, *result.judgement);
    }
    EvidenceKeeper::Kept kept = links_.evidence.Keep(result.settings, result.outcome,
                                                     reports.reports(), settings_.save_recording);
    if (links_.keep_result) {
      if (std::optional<EvidenceFailure> failure =
              links_.keep_result(result.settings, result.outcome, reports.reports(), kept)) {
        kept.to_tell.push_back(*failure);
      }
    }
    result.recording_name = std::move(kept.recording_name);
    result.evidence_failures = std::move(kept.to_tell);
    result.reports = reports.reports();
  }
  result_ = std::move(result);
  emit finished(*result_);
}

MsgResult TestSession::MessageBox(const std::string& text, const std::string&, MsgButtons,
                                  MsgIcon) {
  emit captureFailed(QString::fromStdString(text));
  return MsgResult::Ok;
}

std::optional<std::string> TestSession::InputBox(const std::string&, const std::string&,
                                                 const std::string&) {
  return std::nullopt;
}

}  // namespace mqt
