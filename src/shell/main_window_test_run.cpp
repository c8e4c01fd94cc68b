// A test from start to result: starting and stopping it, its completion, the
// analysis of the finished test and the picture of it (plot, zoom, saving).
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFont>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <array>

#include "analysis/analysis_run.h"
#include "analysis/graded_stretch.h"
#include "analysis/scoring_step.h"
#include "base/device_entry.h"
#include "base/prompter.h"
#include "display/image_saving.h"
#include "display/plot_environment.h"
#include "display/wave_plot.h"
#include "display/wave_range.h"
#include "display/zoom_cursors.h"
#include "display/zoom_scroll_bar.h"
#include "display/zoomed_wave.h"
#include "shell/combining_display.h"
#include "shell/expert_console.h"
#include "shell/form_controls.h"
#include "shell/loss_display.h"
#include "shell/main_window.h"
#include "shell/progress_banner.h"
#include "shell/settings_table.h"
#include "shell/station_context.h"
#include "shell/step_clock.h"
#include "shell/zoom_hint.h"

namespace mqt {

bool TMainForm::AdapterTextIsListed() const {
  const QString text = cb_Adapter->currentText();
  for (int i = 0; i < cb_Adapter->count(); ++i) {
    if (cb_Adapter->itemText(i).compare(text, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

std::string TMainForm::ChosenMouse() const {
  return ChosenMouseOf(cb_Adapter->currentText().toStdString()).instance_id;
}

std::string TMainForm::ChosenEntry() const {
  const int listed = cb_Adapter->findText(cb_Adapter->currentText(), Qt::MatchFixedString);
  return listed >= 0 ? cb_Adapter->itemText(listed).toStdString() : std::string();
}

ConsoleOptions TMainForm::CurrentConsoleOptions() const {
  // The console's settings count whether it is shown or not.
  const TExpert* expert = context_.windows.Expert;
  return expert != nullptr ? expert->Options() : ConsoleOptions{};
}

TestSessionSettings TMainForm::WindowSessionSettings() const {
  TestSessionSettings settings;
  settings.mouse = ChosenMouse();
  settings.mouse_entry = cb_Adapter->currentText().toStdString();
  // The list's own text of the entry, whatever letter case was typed.
  const int listed = cb_Adapter->findText(cb_Adapter->currentText(), Qt::MatchFixedString);
  if (listed >= 0) settings.mouse_entry = cb_Adapter->itemText(listed).toStdString();
  settings.operator_mode = OperatorMode;
  settings.console = CurrentConsoleOptions();
  settings.last_position = ImageXY->width() - 50;
  settings.peak_threshold = PeakThreshold;
  settings.realtime_display = mm_RealtimeDisplay->isChecked();
  settings.language = context_.active_language;
  settings.screen_width = context_.screen_width;
  settings.save_recording = context_.settings->Read(kSettingSaveRecordings) != "0";
  return settings;
}

std::unique_ptr<TestSession> TMainForm::NewSession(TestSessionSettings settings) {
  if (!evidence_keeper_) {
    evidence_keeper_ = std::make_unique<EvidenceKeeper>(*context_.evidence_store);
  }
  TestSessionLinks links{context_.timeline,
                         context_.test_slot_carry,
                         *evidence_keeper_,
                         context_.local_time,
                         [this] {
                           const TExpert* expert = context_.windows.Expert;
                           return expert != nullptr && expert->cb_Continue->isChecked();
                         },
                         {}};
  if (results_) {
    links.keep_result = [this](const TestSettings& settings, const TestOutcome& outcome,
                               const std::vector<RecordedReport>& reports,
                               const EvidenceKeeper::Kept& kept) {
      return KeepTestResult(settings, outcome, reports, kept);
    };
  }
  auto session = std::make_unique<TestSession>(links, std::move(settings));
  TestSession* shown = session.get();
  connect(shown, &TestSession::intervalLines, this, &TMainForm::AddIntervalLines);
  connect(shown, &TestSession::movementStarted, this, [this] {
    if (TProgressForm* banner = context_.windows.ProgressForm) banner->close();
  });
  connect(shown, &TestSession::barsPlaced, this, &TMainForm::DrawRealtimeBars);
  connect(shown, &TestSession::progressed, this,
          [this](int position) { CGauge->SetProgress(position); });
  const bool production = shown->settings().unit.has_value();
  connect(shown, &TestSession::captureFailed, this, [this, production](const QString& text) {
    // A production test keeps going without a box; the verdict area tells it.
    if (production) {
      production_notes_.push_back(text.toStdString());
      return;
    }
    context_.prompter->MessageBox(text.toStdString(), context_.application_title, MsgButtons::Ok,
                                  MsgIcon::None);
  });
  connect(shown, &TestSession::finished, this, &TMainForm::TestCompletion);
  return session;
}

void TMainForm::AddIntervalLines(const QString& lines) {
  if (TExpert* expert = context_.windows.Expert) expert->AlgmAMemo->appendPlainText(lines);
}

void TMainForm::mm_RecordClick() {
  // In production mode a test is a unit's: it starts from its serial.
  if (production_) {
    ed_SerialReturn();
    return;
  }
  if (!AdapterTextIsListed()) {
    context_.prompter->MessageBox(context_.Text("MsgValidDev"), context_.application_title,
                                  MsgButtons::Ok, MsgIcon::None);
    return;
  }
  StartTest(std::nullopt);
}

void TMainForm::StartTest(const std::optional<ProductionUnit>& unit) {
  // The mouse chosen now is the one the test captures, whatever else
  // carries the capture filter.
  const std::string chosen_mouse = ChosenMouse();
  SetBusyControls();

  tb_Stop->setEnabled(false);
  mm_Stop->setEnabled(false);
  PrepareMouseFilter(unit.has_value(),
                     [this, chosen_mouse, unit] { StartTestOn(chosen_mouse, unit); });
}

void TMainForm::StartTestOn(const std::string& chosen_mouse,
                            const std::optional<ProductionUnit>& unit) {
  tb_Stop->setEnabled(true);
  mm_Stop->setEnabled(true);

  // The result area and the plot are the new test's from here on.
  ForgetShownRecording();
  SetShownTest({}, {});
  lb_Score->setText("---");
  lb_Suggest->clear();
  lb_ScoreA->clear();
  lb_ReportsCombined->hide();

  if (TProgressForm* banner = context_.windows.ProgressForm) {
    banner->Animated = 0;
    banner->Message = context_.Text("Msgplay");
    banner->show();
  }

  DrawRangeAxes();

  // The settings are read once, now. The last test's session goes; its
  // capture has ended or is ending.
  TestSessionSettings settings = WindowSessionSettings();
  settings.mouse = chosen_mouse;
  if (unit) {
    settings = ProductionSettings(std::move(settings), *unit);
    production_notes_.clear();
    ShowVerdictTesting(*unit);
  }

  CGauge->SetMinValue(0);
  // A production test's gauge is full once its graded stretch is captured.
  CGauge->SetMaxValue(
      unit ? std::min(ImageXY->width() - 90, GradedEndPosition(settings.screen_width) + 40)
           : ImageXY->width() - 90);
  CGauge->SetProgress(40);

  session_ = NewSession(std::move(settings));
  const std::string refusal =
      session_->Start(context_.open_capture_device, context_.capture_pause_after_read);
  if (!refusal.empty()) AbandonTestStart(refusal);
}

// A test that cannot start must not leave the window busy with the banner up.
void TMainForm::AbandonTestStart(const std::string& message) {
  context_.prompter->MessageBox(message, context_.application_title, MsgButtons::Ok,
                                MsgIcon::Error);
  if (TProgressForm* banner = context_.windows.ProgressForm) banner->close();
  SetIdleControls();
}

// Only asks the capture to end; the test completes on its own. The stop
// controls are also on while a filter removal runs, when there is no test:
// then there is nothing to ask.
// Stop (F10) ends a test and a continuous capture of the expert console alike.
void TMainForm::tb_StopClick() {
  mm_Stop->setEnabled(false);
  tb_Stop->setEnabled(false);
  if (session_) session_->Stop();
  if (TExpert* expert = context_.windows.Expert) expert->Button2Click();
}

// F10 while no test runs: Stop is disabled and its shortcut with it, but a
// continuous capture may run.
void TMainForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::NoModifier) {
    if (TExpert* expert = context_.windows.Expert) expert->Button2Click();
    event->accept();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

void TMainForm::TestCompletion(const TestSessionResult& result) {
  SetIdleControls();
  const bool recorded = result.Recorded();
  // A production test tells in its verdict area what would be message boxes.
  const bool production = session_->settings().unit.has_value();
  if (recorded && !session_->settings().realtime_display) DrawWave();
  CGauge->SetProgress(ImageXY->width() - 90);
  if (TProgressForm* banner = context_.windows.ProgressForm) banner->close();
  // After the capture's fixed message, the driver's reason: which mouse went
  // away, or which event node could not be read and how to get access to it.
  if (!result.capture.detail.empty()) {
    if (production) {
      production_notes_.push_back(result.capture.detail);
    } else {
      context_.prompter->MessageBox(result.capture.detail, context_.application_title,
                                    MsgButtons::Ok, MsgIcon::Error);
    }
  }
  if (recorded) {
    QString name = QString::fromStdString(context_.Text("TimingLiveTest"));
    const QString entry = QString::fromStdString(result.settings.mouse_entry);
    name = name.contains(QLatin1String("%1")) ? name.arg(entry) : entry;
    SetShownTest(
        ShownTest::Live(result.reports, result.outcome.lost_reports, result.settings.mouse_entry),
        name);
    ShowAnalysis(*result.analysis, !production);
  }
  ShowReportsCombined(result.capture.combining);
  ShowCaptureLosses(context_, result.capture.losses,
                    context_.windows.Expert ? context_.windows.Expert->AxisMemo : nullptr,
                    production ? &production_notes_ : nullptr);
  // The verdict is on screen before a box about the evidence waits.
  if (production) ProductionCompletion(result);
  TellEvidenceFailures(result.evidence_failures);
}

void TMainForm::ShowReportsCombined(const ReportCombining& combining) {
  const PanelPosition caption = DifferenceCaptionPosition(context_.screen_width);
  lb_ReportsCombined->move(caption.left, caption.top + 20);
  ShowReportCombining(context_, combining, lb_ReportsCombined,
                      context_.windows.Expert ? context_.windows.Expert->AxisMemo : nullptr);
}

void TMainForm::EndTestCaptureForGood() {
  if (session_) session_->Abandon();
}

// Closing the window during a test ends it as F10 would, so its recording and
// results-log line are kept; nothing more is shown, as the windows are going.
// A test start still in its filter steps goes no further.
// The main window's close ends the program, whatever other window is still up.
void TMainForm::closeEvent(QCloseEvent* event) {
  TimerFilterStep->stop();
  if (session_) {
    disconnect(session_.get(), nullptr, this, nullptr);
    session_->StopAndComplete();
  }
  EndTestCaptureForGood();
  QMainWindow::closeEvent(event);
  QCoreApplication::quit();
}

}  // namespace mqt

// The analysis of a finished test: the run itself is pure logic; here its
// result reaches the expert console, the message box and the result area.
namespace mqt {

namespace {

QString Lines(const std::vector<std::string>& lines) {
  QString text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += QLatin1Char('\n');
    text += QString::fromStdString(lines[i]);
  }
  return text;
}

struct AlgorithmPage {
  QLabel* d_label;
  QLabel* score_label;
  QPlainTextEdit* memo;
};

std::array<AlgorithmPage, 4> AlgorithmPages(TExpert& expert) {
  return {{{expert.lb_AlgmA, expert.lb_ScoreA, expert.AlgmAMemo},
           {expert.lb_AlgmB, expert.lb_ScoreB, expert.AlgmBMemo},
           {expert.lb_AlgmC, expert.lb_ScoreC, expert.AlgmCMemo},
           {expert.lb_AlgmD, expert.lb_ScoreD, expert.AlgmDMemo}}};
}

}  // namespace

void TMainForm::bt_WaveConvertClick() {
  ShowAnalysis(RunAnalysis(context_.timeline, WindowAnalysisParams()));
}

AnalysisParams TMainForm::WindowAnalysisParams() const {
  const TExpert* expert = context_.windows.Expert;
  return AnalysisOf(WindowSessionSettings(), expert != nullptr && expert->cb_Continue->isChecked());
}

void TMainForm::ShowAnalysis(const AnalysisResult& result, bool tell_verdict) {
  TExpert* expert = context_.windows.Expert;
  if (expert != nullptr) expert->AxisMemo->setPlainText(Lines(result.axis_log));
  if (result.enable_zoom) EnableZoomControls(true);
  if (result.algorithms && expert != nullptr) {
    const auto pages = AlgorithmPages(*expert);
    for (std::size_t k = 0; k < pages.size(); ++k) {
      const AlgorithmOutput& output = (*result.algorithms)[k];
      pages[k].d_label->setText(QString::fromStdString(output.d_label));
      pages[k].score_label->setText(QString::fromStdString(output.score_label));
      pages[k].memo->setPlainText(Lines(output.memo));
    }
  }
  if (const char* key = VerdictMessageKey(result.verdict); key != nullptr && tell_verdict) {
    context_.prompter->MessageBox(context_.Text(key), context_.application_title, MsgButtons::Ok,
                                  MsgIcon::None);
  }
  if (result.score) ApplyScore(*result.score);
}

void TMainForm::ApplyScore(const ScoreResult& score) {
  EnableZoomControls(true);
  DifferenceValue = score.difference_value;

  lb_Score->setText(QString::fromStdString(score.score_caption));
  lb_ScoreA->setText(QString::fromStdString(score.grade));
  QFont advice_font = lb_Suggest->font();
  advice_font.setPointSize(score.advice_font_size);
  lb_Suggest->setFont(advice_font);
  lb_Suggest->setText(QString::fromStdString(context_.Text(score.advice_key)));

  // With the font, pen and brush the wave plot left on the canvas.
  ImageXY->Canvas().TextOut(score.caption_x, score.caption_y,
                            context_.Text("PaintDifference") + score.difference_caption);
  ImageXY->update();

  TExpert* expert = context_.windows.Expert;
  if (score.summary_line && expert != nullptr) {
    expert->TotamMemo->appendPlainText(QString::fromStdString(*score.summary_line));
  }
  if (score.start_next_test) StartNextTestWhenCaptureEnded();
}

// The finished capture hands its completion over while it still holds the
// capture device; the next test opens the device only once that thread is
// gone. An operator who has started or left since is not overruled.
void TMainForm::StartNextTestWhenCaptureEnded() {
  const auto start_if_idle = [this] {
    if (tb_Record->isEnabled()) mm_RecordClick();
  };
  if (!session_ || !session_->CaptureRunning()) {
    start_if_idle();
    return;
  }
  connect(session_.get(), &TestSession::captureEnded, this, start_if_idle, Qt::QueuedConnection);
}

}  // namespace mqt

// The plot on ImageXY: frame, bars, the web-site label, the report-rate
// panel's place, zoom, scrolling and saving the picture.
namespace mqt {

int TMainForm::WaveRangeIndex() const { return CurrentConsoleOptions().wave_range; }

PlotEnvironment TMainForm::WavePlotEnvironment() const {
  PlotEnvironment environment;
  // A reopened test is drawn for the screen it was graded on.
  environment.screen_width = shown_screen_width_.value_or(context_.screen_width);
  environment.active_language = context_.active_language;
  environment.paint_axis_x = context_.Text("PaintAxisX");
  environment.paint_axis_y = context_.Text("PaintAxisY");
  environment.paint_difference = context_.Text("PaintDifference");
  return environment;
}

// Clears the picture at the image's present size and draws the frame.
void TMainForm::DrawAxes(const std::string& upper, const std::string& lower) {
  ImageXY->FitCanvas();
  mqt::DrawAxes(ImageXY->Canvas(), upper, lower, WavePlotEnvironment());
  const PanelPosition place = WebSiteLabelPosition(context_.screen_width);
  lb_WebSite->move(place.left, place.top);
  lb_WebSite->setText(QString::fromStdString(context_.Text("PaintWeb")));
  lb_WebSite->adjustSize();
  lb_WebSite->show();
  lb_WebSite->raise();
  ImageXY->update();
}

void TMainForm::DrawRangeAxes() {
  const std::optional<WaveRangeRow> row = WaveRangeAt(WaveRangeIndex());
  if (row) DrawAxes(std::string(row->upper_label), std::string(row->lower_label));
}

void TMainForm::DrawWave() {
  mqt::DrawWave(ImageXY->Canvas(), context_.timeline, WaveRangeIndex());
  ImageXY->update();
}

void TMainForm::DrawRealtimeBars(int x, int X, int Y) {
  DrawBars(ImageXY->Canvas(), x, X, Y);
  ImageXY->update(x, 0, 1, ImageXY->height());
}

void TMainForm::cb_WaveRangeChange() {
  DrawRangeAxes();
  DrawWave();
  pn_MouseRate->move(ImageXY->x() + ImageXY->width() - pn_MouseRate->width(),
                     ImageXY->y() + ImageXY->height() - pn_MouseRate->height());
  pn_MouseRate->show();
  pn_MouseRate->raise();
}

void TMainForm::DrawZoomedWave(int first_entry) {
  mqt::DrawZoomedWave(ImageXY->Canvas(), context_.timeline, first_entry, ZoomView.zoom_factor(),
                      DifferenceValue, WavePlotEnvironment());
  ImageXY->update();
}

void TMainForm::ApplyZoomRedraw(const WaveView::Redraw& redraw) {
  // Setting the scroll bar may itself redraw through HScrollBarXYChange; the
  // redraw below is the one every zoom step makes.
  SetZoomScrollBar(*HScrollBarXY, CGauge->geometry(), redraw.scroll_bar);
  DrawZoomedWave(redraw.first_entry);
}

void TMainForm::ImageXYClick() {
  const auto redraw = ZoomView.Click(ImageXY->LastClickPos().x(), HScrollBarXY->value(),
                                     context_.timeline.sample_count, ImageXY->width());
  if (redraw) ApplyZoomRedraw(*redraw);
}

void TMainForm::mm_ZoomInClick() {
  ZoomView.SelectTool(ZoomTool::kZoomIn);
  ImageXY->setCursor(ZoomToolCursor(ZoomTool::kZoomIn));
  if (TEnlargeForm* hint = context_.windows.EnlargeForm) {
    hint->ShowUnlessSwitchedOff(ImageXY->mapToGlobal(QPoint(0, 0)).y(), ImageXY->height());
  }
}

void TMainForm::mm_ZoomOutClick() {
  ZoomView.SelectTool(ZoomTool::kZoomOut);
  ImageXY->setCursor(ZoomToolCursor(ZoomTool::kZoomOut));
  // Takes the focus off the toolbar button and back to the plot, so the
  // shortcut keys act on the plot again.
  ToolBar1->setFocus();
  QTimer::singleShot(10, MainPanel, [this] { MainPanel->setFocus(); });
}

void TMainForm::mm_FitToScreenClick() {
  ImageXY->setCursor(ZoomToolCursor(ZoomTool::kNone));
  ApplyZoomRedraw(ZoomView.FitToScreen(context_.timeline.sample_count));
}

void TMainForm::mm_SaveAsClick() {
  const SaveImageResult saved =
      SaveImageAs(ImageXY->Picture(), *context_.save_dialog, OfferedPicturePath());
  if (saved.outcome == SaveImageResult::Outcome::kFailed) {
    context_.prompter->MessageBox(saved.error, context_.application_title, MsgButtons::Ok,
                                  MsgIcon::Error);
  }
}

void TMainForm::HScrollBarXYChange() {
  DrawZoomedWave(HScrollBarXY->value());
  ToolBar1->setFocus();
}

}  // namespace mqt
