#pragma once

#include "capture/report_combiner.h"

class QLabel;
class QPlainTextEdit;

namespace mqt {

struct StationContext;

// Tells the operator that a finished capture combined a fast mouse's reports
// per millisecond, and at what rate the mouse reported: `result_label` (in
// the result area; may be null) shows it where it stands, and a line goes at
// the end of `console_page` (an expert console memo; may be null), in the
// active language. Nothing at all when the reports were placed as they came.
void ShowReportCombining(const StationContext& context, const ReportCombining& combining,
                         QLabel* result_label, QPlainTextEdit* console_page);

}  // namespace mqt
