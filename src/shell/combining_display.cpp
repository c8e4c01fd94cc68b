/*
 * Shows a capture's report-combining notice: the report is built with texts from the station's
 * language lookup, then set on the result label, which is resized and raised above overlapping
 * widgets, and appended to the console memo. Either target may be null.
 */
#include "shell/combining_display.h"

#include <QLabel>
#include <QPlainTextEdit>

#include "capture/combining_report.h"
#include "shell/station_context.h"

namespace mqt {

void ShowReportCombining(const StationContext& context, const ReportCombining& combining,
                         QLabel* result_label, QPlainTextEdit* console_page) {
  const std::optional<CombiningReport> report = ReportCombiningOf(
      combining, [&](std::string_view key) { return context.Text(std::string(key)); });
  // No report leaves both targets exactly as they were.
  if (!report) return;
  if (result_label != nullptr) {
    result_label->setText(QString::fromStdString(report->result_line));
    result_label->adjustSize();
    result_label->show();
    result_label->raise();
  }
  if (console_page != nullptr)
    console_page->appendPlainText(QString::fromStdString(report->console_line));
}

}  // namespace mqt
