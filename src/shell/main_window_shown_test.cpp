// The test on show, finished here or reopened: File > Export recording writes
// it as an evemu recording, View > Report timing shows how evenly its mouse
// reported.
#include <QAction>
#include <QApplication>

#include "base/prompter.h"
#include "base/save_dialog.h"
#include "shell/main_window.h"
#include "shell/report_timing_window.h"
#include "shell/station_context.h"

namespace mqt {
namespace {

constexpr const char* kExportCaption = "MainForm->mm_ExportRecording->Caption";
constexpr const char* kTimingCaption = "MainForm->mm_ReportTiming->Caption";

// A menu caption as a dialog title: without its key, its '&' and its dots.
std::string TitleOf(std::string caption) {
  caption = caption.substr(0, caption.find('\t'));
  std::erase(caption, '&');
  while (!caption.empty() && caption.back() == '.') caption.pop_back();
  return caption;
}

}  // namespace

void TMainForm::ApplyShownTestCaptions() {
  mm_ExportRecording->setText(QString::fromStdString(context_.Text(kExportCaption)));
  mm_ReportTiming->setText(QString::fromStdString(context_.Text(kTimingCaption)));
}

// Only ever called while no test runs, or to take export away as one starts;
// the command itself checks again.
void TMainForm::EnableExport() { mm_ExportRecording->setEnabled(!shown_test_.empty()); }

void TMainForm::SetShownTest(ShownTest test, const QString& name) {
  shown_test_ = std::move(test);
  shown_test_name_ = name;
  EnableExport();
  if (!report_timing_) return;
  if (shown_test_.empty()) {
    report_timing_->ShowNoTest();
  } else {
    report_timing_->ShowTiming(shown_test_.timing(), shown_test_name_);
  }
}

void TMainForm::mm_ExportRecordingClick() {
  if (shown_test_.empty() || station_->Busy()) return;
  const std::optional<std::string> path = context_.save_dialog->AskSavePath(
      TitleOf(context_.Text(kExportCaption)),
      context_.Text("ExportRecordingFilter") + "|*.events|*|*", "events", "");
  // A test may have started while the dialog was open (the Continue box);
  // what it shows now is what it would export.
  if (!path || shown_test_.empty() || station_->Busy()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const std::string error = shown_test_.Export(*path);
  QApplication::restoreOverrideCursor();
  if (!error.empty()) {
    context_.prompter->MessageBox(context_.Text("MsgExportFailed") + "\n" + error,
                                  context_.application_title, MsgButtons::Ok, MsgIcon::Error);
  }
}

void TMainForm::mm_ReportTimingClick() {
  if (!report_timing_) {
    report_timing_ = std::make_unique<TReportTimingForm>(
        context_.Form(), *context_.save_dialog, *context_.prompter,
        QString::fromStdString(context_.application_title), this);
    SetShownTest(std::move(shown_test_), shown_test_name_);
  }
  report_timing_->show();
  report_timing_->raise();
}

}  // namespace mqt
