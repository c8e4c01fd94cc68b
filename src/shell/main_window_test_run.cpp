// Starting and stopping a test, and test completion.
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "analysis/analysis_run.h"
#include "base/capture_device_channel.h"
#include "base/device_entry.h"
#include "base/prompter.h"
#include "base/whole_number.h"
#include "display/zoomed_wave.h"
#include "shell/combining_display.h"
#include "shell/expert_console.h"
#include "shell/form_controls.h"
#include "shell/loss_display.h"
#include "shell/main_placement_sink.h"
#include "shell/main_window.h"
#include "shell/progress_banner.h"
#include "shell/station_context.h"

namespace mqt {

namespace {

constexpr const char* kNoCaptureDevice =
    "The capture device cannot be opened. Check that the capture driver is installed, then "
    "start the test again.";

}  // namespace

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

void TMainForm::mm_RecordClick() {
  if (!AdapterTextIsListed()) {
    context_.prompter->MessageBox(context_.Text("MsgValidDev"), context_.application_title,
                                  MsgButtons::Ok, MsgIcon::None);
    return;
  }
  // The mouse chosen now is the one the test captures, whatever else
  // carries the capture filter.
  const std::string chosen_mouse = ChosenMouse();
  SetBusyControls();

  tb_Stop->setEnabled(false);
  mm_Stop->setEnabled(false);
  if (!PrepareMouseFilter()) return;
  tb_Stop->setEnabled(true);
  mm_Stop->setEnabled(true);

  // The result area and the plot are the new test's from here on.
  ForgetShownRecording();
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

  CGauge->SetMinValue(0);
  CGauge->SetMaxValue(ImageXY->width() - 90);
  CGauge->SetProgress(40);

  // The console's settings count whether it is shown or not. An interval that
  // is no whole number is refused like one below 1.
  const TExpert* expert = context_.windows.Expert;
  PlacementSettings settings;
  settings.slot_length =
      WholeNumber(expert ? expert->le_Interval->text().toStdString() : "8").value_or(0);
  settings.last_position = ImageXY->width() - 50;
  settings.bit_width = (expert ? expert->cb_WaveRange->currentIndex() : 0) + 8;
  if (const std::string refusal = CheckPlacementSettings(settings); !refusal.empty()) {
    AbandonTestStart(refusal);
    return;
  }

  NoteTestStart(settings);

  const TestCaptureLinks links{context_.timeline,  context_.test_slot_carry,
                               *placement_sink_,   *this,
                               *context_.prompter, context_.application_title};
  std::unique_ptr<CaptureDeviceChannel> device;
  if (context_.open_capture_device) device = context_.open_capture_device(chosen_mouse);
  const TestCaptureStart start =
      StartMouWaveThread(links, settings, std::move(device), context_.capture_pause_after_read);
  if (!start.refusal.empty()) {
    AbandonTestStart(start.refusal);
    return;
  }
  if (start.thread.isNull()) {
    AbandonTestStart(kNoCaptureDevice);
    return;
  }
  CurrentTestThread = start.thread;
}

// A test that cannot start must not leave the window busy with the banner up.
void TMainForm::AbandonTestStart(const std::string& message) {
  context_.prompter->MessageBox(message, context_.application_title, MsgButtons::Ok,
                                MsgIcon::Error);
  if (TProgressForm* banner = context_.windows.ProgressForm) banner->close();
  SetIdleControls();
}

// Only asks the thread to end; it finishes on its own and hands over test
// completion. The stop controls are also on while a filter removal runs,
// when there is no capture: then there is nothing to ask.
void TMainForm::tb_StopClick() {
  mm_Stop->setEnabled(false);
  tb_Stop->setEnabled(false);
  if (!CurrentTestThread.isNull()) CurrentTestThread->RequestStop();
}

void TMainForm::TestCompletion(const CaptureOutcome& outcome, const CapturedReports& reports) {
  SetIdleControls();
  // A failed start request recorded nothing: nothing to draw or analyse.
  const bool recorded = outcome.end != CaptureEnd::StartFailed;
  if (recorded && !mm_RealtimeDisplay->isChecked()) DrawWave();
  CGauge->SetProgress(ImageXY->width() - 90);
  if (TProgressForm* banner = context_.windows.ProgressForm) banner->close();
  // Graded first and its evidence kept at once, before any box waits for the
  // operator: what the box then says cannot change it.
  std::optional<AnalysisResult> result;
  std::vector<EvidenceFailure> evidence_failures;
  if (recorded) {
    const AnalysisParams params = WindowAnalysisParams();
    result = RunAnalysis(context_.timeline, params);
    evidence_failures = KeepTestEvidence(outcome, reports, params, *result);
  }
  // After the capture's fixed message, the driver's reason: which mouse went
  // away, or which event node could not be read and how to get access to it.
  if (!outcome.detail.empty()) {
    context_.prompter->MessageBox(outcome.detail, context_.application_title, MsgButtons::Ok,
                                  MsgIcon::Error);
  }
  if (result) ShowAnalysis(*result);
  ShowReportsCombined(outcome.combining);
  ShowCaptureLosses(context_, outcome.losses,
                    context_.windows.Expert ? context_.windows.Expert->AxisMemo : nullptr);
  TellEvidenceFailures(evidence_failures);
}

void TMainForm::ShowReportsCombined(const ReportCombining& combining) {
  const PanelPosition caption = DifferenceCaptionPosition(context_.screen_width);
  lb_ReportsCombined->move(caption.left, caption.top + 20);
  ShowReportCombining(context_, combining, lb_ReportsCombined,
                      context_.windows.Expert ? context_.windows.Expert->AxisMemo : nullptr);
}

void TMainForm::EndTestCaptureForGood() {
  MouWaveThread* thread = CurrentTestThread.data();
  if (thread == nullptr) return;
  thread->StopAndWait();
  delete thread;
}

// Closing the window during a test ends the capture first: the capture thread
// must not hand anything over to windows that are going away.
// The main window's close ends the program, whatever other window is still up.
void TMainForm::closeEvent(QCloseEvent* event) {
  EndTestCaptureForGood();
  QMainWindow::closeEvent(event);
  QCoreApplication::quit();
}

}  // namespace mqt
