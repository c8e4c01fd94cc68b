#include "capture/stamp_guard.h"

#include <limits>

namespace mqt {
namespace {

__extension__ using Wide = __int128;

std::int64_t Saturated(Wide value) {
  if (value > std::numeric_limits<std::int64_t>::max())
    return std::numeric_limits<std::int64_t>::max();
  if (value < std::numeric_limits<std::int64_t>::min())
    return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(value);
}

}  // namespace

bool FarApart(std::int64_t a, std::int64_t b, std::int64_t frequency) {
  const Wide distance = Wide{a} - b;
  const Wide far = Wide{StampGuard::kFarSeconds} * frequency;
  return distance > far || distance < -far;
}

CaptureRecord StampGuard::Moved(const CaptureRecord& report) const {
  CaptureRecord moved = report;
  moved.timestamp = Saturated(Wide{report.timestamp} - step_);
  return moved;
}

void StampGuard::Add(const CaptureRecord& report, std::vector<CaptureRecord>& out) {
  // Without a counter frequency, or on another counter, no stamp can be
  // judged against the ones before: it goes on and starts afresh.
  if (report.frequency <= 0 || !seen_ || report.frequency != frequency_) {
    if (jumped_) ++broken_;
    jumped_.reset();
    step_ = 0;
    seen_ = report.frequency > 0;
    frequency_ = report.frequency;
    last_ = report.timestamp;
    out.push_back(report);
    return;
  }
  if (!FarApart(report.timestamp, last_, frequency_)) {
    // Beside the reports before: a jumped report held was broken alone.
    if (jumped_) ++broken_;
    jumped_.reset();
    last_ = report.timestamp;
    out.push_back(Moved(report));
    return;
  }
  if (jumped_ && !FarApart(report.timestamp, jumped_->timestamp, frequency_)) {
    // Beside the jumped one: the clock stepped there. The jumped report's own
    // interval is not known; it is left out, and time runs on from the
    // reports before it.
    ++broken_;
    step_ = Saturated(Wide{step_} + (Wide{jumped_->timestamp} - last_));
    jumped_.reset();
    last_ = report.timestamp;
    out.push_back(Moved(report));
    return;
  }
  // Far from everything: held until the next report tells which side was wrong.
  if (jumped_) ++broken_;
  jumped_ = report;
}

void StampGuard::Finish() {
  if (jumped_) ++broken_;
  jumped_.reset();
}

}  // namespace mqt
