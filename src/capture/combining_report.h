#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "capture/report_combiner.h"

namespace mqt {

// Language keys of what the operator is told of a fast mouse whose reports
// were combined per millisecond. %1 is the measured report rate; the console
// line's %2 and %3 are the reports read and the records made of them.
inline constexpr std::string_view kMsgReportsCombined = "MsgReportsCombined";
inline constexpr std::string_view kExpertReportsCombined = "ExpertReportsCombined";

struct CombiningReport {
  // For the result area, beside the advice.
  std::string result_line;
  // For the expert console.
  std::string console_line;
};

// What to tell the operator of `combining`; nothing when the reports were
// placed as they came.
std::optional<CombiningReport> ReportCombiningOf(
    const ReportCombining& combining, const std::function<std::string(std::string_view key)>& text);

}  // namespace mqt
