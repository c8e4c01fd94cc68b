#include "capture/captured_reports.h"

namespace mqt {

void CapturedReports::Add(const RecordedReport& report, bool placing) {
  // Halving at twice the limit keeps the cost per report constant.
  if (!placing && max_waiting_ > 0 && reports_.size() >= 2 * max_waiting_) {
    const auto drop = static_cast<std::ptrdiff_t>(reports_.size() - max_waiting_);
    reports_.erase(reports_.begin(), reports_.begin() + drop);
    left_out_ += drop;
  }
  reports_.push_back(report);
}

}  // namespace mqt
