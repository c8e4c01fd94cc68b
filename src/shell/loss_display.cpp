/*
 * Builds a loss report with its keys looked up in the station's texts. Its console line goes to
 * the console page if one is given, and its message goes to the caller's list or else to a warning
 * box.
 */
#include "shell/loss_display.h"

#include <QPlainTextEdit>

#include "base/prompter.h"
#include "capture/loss_report.h"
#include "shell/station_context.h"

namespace mqt {

void ShowCaptureLosses(StationContext& context, const CaptureLosses& losses,
                       QPlainTextEdit* console_page, std::vector<std::string>* instead_of_box) {
  const std::optional<LossReport> report =
      ReportLosses(losses, [&](std::string_view key) { return context.Text(std::string(key)); });
  if (!report) return;
  if (console_page != nullptr)
    console_page->appendPlainText(QString::fromStdString(report->console_line));
  if (instead_of_box != nullptr) {
    instead_of_box->push_back(report->message);
    // The list replaces the box, so the box is skipped.
    return;
  }
  context.prompter->MessageBox(report->message, context.application_title, MsgButtons::Ok,
                               MsgIcon::Warning);
}

}  // namespace mqt
