/*
 * Turns a fast mouse's combining counts into two texts from language keys, a result-area line and
 * an expert-console line; returns nothing when no reports were combined.
 */
#include "capture/combining_report.h"

#include "capture/loss_report.h"

namespace mqt {

std::optional<CombiningReport> ReportCombiningOf(
    const ReportCombining& combining,
    const std::function<std::string(std::string_view key)>& text) {
  if (!combining.combined) return std::nullopt;
  return CombiningReport{
      FillCounts(text(kMsgReportsCombined), {combining.measured_rate_hz}),
      FillCounts(text(kExpertReportsCombined),
                 {combining.measured_rate_hz, combining.reports, combining.records})};
}

}  // namespace mqt
