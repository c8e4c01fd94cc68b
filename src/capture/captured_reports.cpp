#include "capture/captured_reports.h"

#include <algorithm>

namespace mqt {

void CapturedReports::Add(const RecordedReport& report, bool placing) {
  // Halving at twice the limit keeps the cost per report constant.
  if (!placing && ThinsOutNext()) {
    const auto drop = static_cast<std::ptrdiff_t>(reports_.size() - max_waiting_);
    reports_.erase(reports_.begin(), reports_.begin() + drop);
    left_out_ += drop;
  }
  reports_.push_back(report);
}

void CapturedReports::KeepFirst(std::int64_t added) {
  const std::int64_t kept = std::max<std::int64_t>(added - left_out_, 0);
  if (kept < static_cast<std::int64_t>(reports_.size()))
    reports_.resize(static_cast<std::size_t>(kept));
}

}  // namespace mqt
