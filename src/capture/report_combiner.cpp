#include "capture/report_combiner.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace mqt {
namespace {

// Counter values times 1000 do not fit 64 bits for every timestamp a
// recording may hold.
__extension__ using Wide = __int128;

constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();

std::int64_t Saturated(Wide value) {
  if (value > kInt64Max) return kInt64Max;
  if (value < kInt64Min) return kInt64Min;
  return static_cast<std::int64_t>(value);
}

// numerator / denominator rounded up; the denominator is positive.
Wide CeilDivide(Wide numerator, Wide denominator) {
  return numerator / denominator + (numerator % denominator > 0 ? 1 : 0);
}

std::int32_t ToInt32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Whether `last` lies less than the run's 12 ms after `first` on the same
// counter, and not before it.
bool WithinRun(const CaptureRecord& first, const CaptureRecord& last) {
  if (first.frequency <= 0 || last.frequency != first.frequency) return false;
  if (last.timestamp < first.timestamp) return false;
  const Wide span = Wide{last.timestamp} - first.timestamp;
  return span * 1000 < Wide{ReportCombiner::kRunMilliseconds} * first.frequency;
}

}  // namespace

std::int64_t MillisecondOf(std::int64_t timestamp, std::int64_t frequency) {
  return Saturated(CeilDivide(Wide{timestamp} * 1000, frequency));
}

std::int64_t EndOfMillisecond(std::int64_t millisecond, std::int64_t frequency) {
  return Saturated(CeilDivide(Wide{millisecond} * frequency, 1000));
}

void ReportCombiner::Add(const CaptureRecord& report, std::vector<CombinedRecord>& out) {
  ++combining_.reports;
  if (combining_.combined) {
    Combine(report, out);
    return;
  }
  // A report before this one in time, or on another counter, shares no run
  // with it: what is held goes on first.
  if (!held_.empty() && !WithinRun(held_.back(), report)) {
    for (const CaptureRecord& held : held_) PassOn(held, out);
    held_.clear();
  }
  held_.push_back(report);
  if (held_.size() == kRunReports && WithinRun(held_.front(), held_.back())) {
    combining_.combined = true;
    for (const CaptureRecord& held : held_) Combine(held, out);
    held_.clear();
    return;
  }
  // Held only while a fast run could still begin with it.
  while (!held_.empty() &&
         (held_.size() == kRunReports || !WithinRun(held_.front(), held_.back()))) {
    PassOn(held_.front(), out);
    held_.pop_front();
  }
}

void ReportCombiner::Finish(std::vector<CombinedRecord>& out) {
  for (const CaptureRecord& held : held_) PassOn(held, out);
  held_.clear();
  CloseMillisecond(out);
}

void ReportCombiner::PassOn(const CaptureRecord& report, std::vector<CombinedRecord>& out) {
  out.push_back({report, 0});
  ++combining_.records;
}

void ReportCombiner::Combine(const CaptureRecord& report, std::vector<CombinedRecord>& out) {
  // No millisecond can be told without a counter frequency.
  if (report.frequency <= 0) {
    CloseMillisecond(out);
    PassOn(report, out);
    return;
  }
  const std::int64_t millisecond = MillisecondOf(report.timestamp, report.frequency);
  if (open_ && (report.frequency != frequency_ || millisecond != millisecond_))
    CloseMillisecond(out);
  if (!open_) {
    open_ = true;
    frequency_ = report.frequency;
    millisecond_ = millisecond;
    dx_ = dy_ = count_ = 0;
  }
  dx_ += report.dx;
  dy_ += report.dy;
  ++count_;
  last_ = report;
  MeasureRate(report);
}

void ReportCombiner::CloseMillisecond(std::vector<CombinedRecord>& out) {
  if (!open_) return;
  open_ = false;
  CombinedRecord combined{last_, count_};
  combined.record.frequency = frequency_;
  combined.record.timestamp = EndOfMillisecond(millisecond_, frequency_);
  combined.record.dx = ToInt32(dx_);
  combined.record.dy = ToInt32(dy_);
  out.push_back(std::move(combined));
  ++combining_.records;
}

// The rate over the latest 128 spacings, the highest such; until there are
// 128, over the whole stretch so far. A stretch ends at a timestamp that runs
// backward or a change of counter.
void ReportCombiner::MeasureRate(const CaptureRecord& report) {
  if (!stretch_.empty() &&
      (report.frequency != stretch_frequency_ || report.timestamp < stretch_.back())) {
    stretch_.clear();
  }
  stretch_frequency_ = report.frequency;
  stretch_.push_back(report.timestamp);
  if (stretch_.size() > kRateSpacings + 1) stretch_.pop_front();
  const std::size_t spacings = stretch_.size() - 1;
  const long double span = static_cast<long double>(stretch_.back()) - stretch_.front();
  if (spacings == 0 || span <= 0) return;
  // Beyond any mouse; keeps the rounding below in range for garbage timestamps.
  constexpr long double kHighest = 1e12L;
  const long double rate =
      std::min(static_cast<long double>(spacings) * report.frequency / span, kHighest);
  if (spacings == kRateSpacings) {
    best_full_rate_ = std::max(best_full_rate_, static_cast<double>(rate));
    combining_.measured_rate_hz = std::llround(best_full_rate_);
  } else if (best_full_rate_ == 0) {
    combining_.measured_rate_hz = std::llround(static_cast<double>(rate));
  }
}

}  // namespace mqt
