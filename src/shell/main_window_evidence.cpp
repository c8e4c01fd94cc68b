// The evidence every test leaves: its recording and its line of the results
// log; and File > Open recording, which shows a saved test again.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStringList>
#include <QToolButton>

#include "analysis/analysis_run.h"
#include "base/open_dialog.h"
#include "base/prompter.h"
#include "base/whole_number.h"
#include "display/wave_plot.h"
#include "display/wave_range.h"
#include "evidence/saved_test.h"
#include "shell/expert_console.h"
#include "shell/form_controls.h"
#include "shell/main_window.h"
#include "shell/station_context.h"

namespace mqt {

namespace {

constexpr const char* kOpenRecordingCaption = "MainForm->mm_OpenRecording->Caption";

std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void TMainForm::ApplyEvidenceCaptions() {
  mm_OpenRecording->setText(QString::fromStdString(context_.Text(kOpenRecordingCaption)));
}

void TMainForm::ForgetShownRecording() {
  if (shown_recording_.empty()) return;
  shown_recording_.clear();
  shown_screen_width_.reset();
  setWindowTitle(own_title_);
}

void TMainForm::mm_OpenRecordingClick() {
  // A running test owns the timeline and the plot: the two never mix.
  if (station_->Busy() || !mm_OpenRecording->isEnabled()) return;
  std::string title = context_.Text(kOpenRecordingCaption);
  while (!title.empty() && title.back() == '.') title.pop_back();
  const std::string folder = context_.evidence_store->RecordingsFolder();
  const std::optional<std::string> path = context_.open_dialog->AskOpenPath(
      title, context_.Text("OpenRecordingFilter") + "|*.csv *.events *.evemu *.yml *.yaml|*|*",
      folder);
  // A test may have started while the dialog was open (the Continue box).
  if (!path || station_->Busy() || !mm_OpenRecording->isEnabled()) return;

  // Read and placed whole before anything here changes, so a bad line
  // leaves the window as it was.
  ReopenedTest test;
  // A long recording takes a moment to read through.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const std::string error = ReopenRecording(
      *path, {}, EvidenceSettingsOf(Snapshot().settings, context_.test_slot_carry.value), test);
  QApplication::restoreOverrideCursor();
  if (!error.empty()) {
    context_.prompter->MessageBox(context_.Text("MsgNotARecording") + "\n" + error,
                                  context_.application_title, MsgButtons::Ok, MsgIcon::Error);
    return;
  }

  context_.timeline = *test.timeline;
  if (shown_recording_.empty()) own_title_ = windowTitle();
  shown_recording_ = FileNameOf(*path);
  SetShownTest(ShownTest::Reopened(*path, test.stamp, test.device, test.timing),
               QString::fromStdString(context_.Text("RecordingShown") + " " + shown_recording_));
  shown_screen_width_ = test.settings.screen_width;
  setWindowTitle(own_title_ + " - " + QString::fromStdString(context_.Text("RecordingShown")) +
                 " " + QString::fromStdString(shown_recording_));

  // As a test start leaves the view, then as its completion draws it.
  HScrollBarXY->hide();
  EnableZoomControls(false);
  ZoomView.Reset();
  ImageXY->setCursor(Qt::ArrowCursor);
  lb_Score->setText("---");
  lb_Suggest->clear();
  lb_ScoreA->clear();
  lb_ReportsCombined->hide();
  if (const std::optional<WaveRangeRow> row = WaveRangeAt(test.settings.wave_range)) {
    DrawAxes(std::string(row->upper_label), std::string(row->lower_label));
  }
  mqt::DrawWave(ImageXY->Canvas(), context_.timeline, test.settings.wave_range);
  ImageXY->update();
  CGauge->SetProgress(ImageXY->width() - 90);
  if (!test.interval_lines.empty()) {
    QStringList lines;
    for (const std::string& line : test.interval_lines) lines << QString::fromStdString(line);
    AddIntervalLines(lines.join(u'\n'));
  }

  // Graded as the test was; only the advice's font follows this window's
  // language, in which its text is shown.
  AnalysisParams params = RegradeParams(test.settings);
  params.active_language = context_.active_language;
  ShowAnalysis(RunAnalysis(context_.timeline, params));
  ShowReportsCombined(test.combining);
}

}  // namespace mqt
