/*
 * Estimates a mouse's report rate in hertz: each pair of successive reports gives a spacing in
 * seconds, the median spacing is taken, and its reciprocal is rounded to a tenth.
 */
#include "evidence/measured_report_rate.h"

#include <algorithm>
#include <cmath>

namespace mqt {

std::optional<double> MeasuredReportRate(const std::vector<RecordedReport>& reports) {
  if (reports.size() < 2) return std::nullopt;
  std::vector<double> spacings;
  spacings.reserve(reports.size() - 1);
  for (std::size_t k = 1; k < reports.size(); ++k) {
    const RecordedReport& a = reports[k - 1];
    const RecordedReport& b = reports[k];
    // Skips a pair whose counter frequency is unknown or changes, or whose stamps do not increase,
    // so no spacing is zero or negative.
    if (a.frequency <= 0 || b.frequency != a.frequency || b.timestamp <= a.timestamp) continue;
    spacings.push_back(static_cast<double>(b.timestamp - a.timestamp) /
                       static_cast<double>(a.frequency));
  }
  if (spacings.empty()) return std::nullopt;
  // For an even count this takes the upper of the two middle values: for four spacings, index 2. A
  // spacing of 0.00125 s gives 800.0.
  const auto middle = spacings.begin() + static_cast<std::ptrdiff_t>(spacings.size() / 2);
  std::nth_element(spacings.begin(), middle, spacings.end());
  // Tenths of a hertz are as much as the counter's stamps can tell.
  return std::round(10.0 / *middle) / 10.0;
}
}  // namespace mqt
