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
#include "shell/main_station_view.h"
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

StationSnapshot TMainForm::Snapshot() const {
  StationSnapshot snapshot;
  TestSessionSettings& settings = snapshot.settings;
  settings.mouse = ChosenMouse();
  settings.mouse_entry = cb_Adapter->currentText().toStdString();
  // The list's own text of the entry, whatever letter case was typed.
  const int listed = cb_Adapter->findText(cb_Adapter->currentText(), Qt::MatchFixedString);
  if (listed >= 0) settings.mouse_entry = cb_Adapter->itemText(listed).toStdString();
  settings.operator_mode = OperatorMode;
  settings.console = CurrentConsoleOptions();
  settings.last_position = TestLengthFor(ImageXY->width());
  settings.peak_threshold = PeakThreshold;
  settings.realtime_display = mm_RealtimeDisplay->isChecked();
  settings.language = context_.active_language;
  settings.screen_width = context_.screen_width;
  settings.save_recording = context_.settings->Read(kSettingSaveRecordings) != "0";
  snapshot.mouse_listed = AdapterTextIsListed();
  for (int i = 0; i < cb_Adapter->count(); ++i) {
    snapshot.listed_mice.push_back(
        ChosenMouseOf(cb_Adapter->itemText(i).toStdString()).instance_id);
  }
  snapshot.serial_field = ed_Serial->text().toStdString();
  return snapshot;
}

void TMainForm::CreateStation() {
  StationSessionLinks links{context_.timeline,
                            context_.test_slot_carry,
                            context_.local_time,
                            context_.open_capture_device,
                            context_.capture_pause_after_read,
                            *context_.evidence_store,
                            results_.get(),
                            line_questions_.get(),
                            std::chrono::milliseconds(1500),
                            [this] { return LocalDay(); }};
  station_view_ = std::make_unique<MainStationView>(*this);
  station_ = std::make_unique<StationSession>(std::move(links), *station_view_);
  StationSession* station = station_.get();
  connect(station, &StationSession::intervalLines, this, &TMainForm::AddIntervalLines);
  connect(station, &StationSession::resultsStored, this, &TMainForm::ShowResultsFile);
  connect(station, &StationSession::movementStarted, this, [this] {
    if (TProgressForm* banner = context_.windows.ProgressForm) banner->close();
  });
  connect(station, &StationSession::barsPlaced, this, [this](const QVector<PlacedBar>& bars) {
    for (const PlacedBar& bar : bars) DrawRealtimeBars(bar.x, bar.x_value, bar.y_value);
  });
  connect(station, &StationSession::progressed, this,
          [this](int position) { CGauge->SetProgress(position); });
  connect(station, &StationSession::captureFailed, this, [this](const QString& text) {
    // A production test keeps going without a box; the verdict area tells it.
    if (InProduction()) {
      production_notes_.push_back(text.toStdString());
      return;
    }
    context_.prompter->MessageBox(text.toStdString(), context_.application_title, MsgButtons::Ok,
                                  MsgIcon::None);
  });
}

void TMainForm::AddIntervalLines(const QString& lines) {
  if (TExpert* expert = context_.windows.Expert) expert->AlgmAMemo->appendPlainText(lines);
}

void TMainForm::mm_RecordClick() { station_->Record(); }

void TMainForm::ShowTestStarting(const TestSessionSettings& settings) {
  // The result area and the plot are the new test's from here on.
  ForgetShownRecording();
  SetShownTest({}, {});
  lb_Score->setText("---");
  lb_Suggest->clear();
  lb_ScoreA->clear();
  lb_ReportsCombined->hide();
  production_notes_.clear();
  // The Continue box as it stands now; the console tells each change after.
  if (const TExpert* expert = context_.windows.Expert) {
    station_->SetContinueTicked(expert->cb_Continue->isChecked());
  }

  if (TProgressForm* banner = context_.windows.ProgressForm) {
    banner->Animated = 0;
    banner->Message = context_.Text("Msgplay");
    banner->show();
  }

  DrawRangeAxes();

  CGauge->SetMinValue(0);
  // A production test's gauge is full once its graded stretch is captured.
  CGauge->SetMaxValue(
      settings.unit ? std::min(ImageXY->width() - 90, GradedEndPosition(settings.screen_width) + 40)
                    : ImageXY->width() - 90);
  CGauge->SetProgress(40);
}

void TMainForm::ShowBusy(bool busy) {
  if (busy) {
    // A setting mended since the last test counts from this one on.
    ReadResultsServer();
    SetBusyControls();
    return;
  }
  // A test that ended, or never started, leaves no banner up.
  if (TProgressForm* banner = context_.windows.ProgressForm) banner->close();
  SetIdleControls();
  // A problem of the sender that came up while the test ran is told now.
  if (results_problem_to_tell_) {
    const std::string cause = std::move(*results_problem_to_tell_);
    results_problem_to_tell_.reset();
    context_.prompter->MessageBox(context_.Text("MsgResultsServerProblem") + "\n" + cause,
                                  context_.application_title, MsgButtons::Ok, MsgIcon::Warning);
  }
}

// Only asks the capture to end; the test completes on its own. The stop
// controls are also on while a filter removal runs, when there is no test:
// then there is nothing to ask.
// Stop (F10) ends a test and a continuous capture of the expert console alike.
void TMainForm::tb_StopClick() {
  mm_Stop->setEnabled(false);
  tb_Stop->setEnabled(false);
  station_->Stop();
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

void TMainForm::ShowTestFinished(const TestSessionResult& result) {
  const bool recorded = result.Recorded();
  // A production test tells in its verdict area what would be message boxes.
  const bool production = result.outcome.production.Set();
  if (recorded && !station_->Test()->settings().realtime_display) DrawWave();
  CGauge->SetProgress(ImageXY->width() - 90);
  // After the capture's fixed message, the driver's reason: which mouse went
  // away, or which event node could not be read and how to get access to it.
  if (!result.capture.detail.empty() && !production) {
    context_.prompter->MessageBox(result.capture.detail, context_.application_title, MsgButtons::Ok,
                                  MsgIcon::Error);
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
  // In production mode the verdict area tells the losses.
  std::vector<std::string> told_in_verdict;
  ShowCaptureLosses(context_, result.capture.losses,
                    context_.windows.Expert ? context_.windows.Expert->AxisMemo : nullptr,
                    production ? &told_in_verdict : nullptr);
}

void TMainForm::ShowReportsCombined(const ReportCombining& combining) {
  const PanelPosition caption = DifferenceCaptionPosition(context_.screen_width);
  lb_ReportsCombined->move(caption.left, caption.top + 20);
  ShowReportCombining(context_, combining, lb_ReportsCombined,
                      context_.windows.Expert ? context_.windows.Expert->AxisMemo : nullptr);
}

// Closing the window during a test ends it as F10 would, so its recording and
// results-log line are kept; nothing more is shown, as the windows are going.
// A test start still in its filter steps goes no further.
// The main window's close ends the program, whatever other window is still up.
void TMainForm::closeEvent(QCloseEvent* event) {
  TimerFilterStep->stop();
  filter_go_on_ = nullptr;
  filter_not_started_ = nullptr;
  station_->Close();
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
