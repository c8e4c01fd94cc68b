#pragma once

#include <optional>
#include <vector>

#include "base/capture_recording.h"

namespace mqt {

// The mouse's report rate over a test's reports: one second over the median
// spacing of successive reports, so pauses in the movement do not lower it.
// Unknown for fewer than two reports or no time between them. The station
// judges a unit's rate by it, and the results keep it.
std::optional<double> MeasuredReportRate(const std::vector<RecordedReport>& reports);

}  // namespace mqt
