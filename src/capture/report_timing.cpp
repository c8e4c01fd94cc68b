/*
 * Converts recorded report stamps to microseconds and measures the spacing between successive
 * reports. ReportTimingMeter::Add takes reports in order: it counts still reports and backward
 * steps, and tallies each non-negative interval by value. It also folds each interval into
 * stretches of equal length across the recording. Result reads those tallies shortest first to
 * derive the median, the gap threshold, the mean rate, the jitter and a histogram, without
 * changing the meter. MeasureReportTiming runs that sequence over a whole vector.
 */
#include "capture/report_timing.h"

#include <algorithm>
#include <cmath>

namespace mqt {
namespace {

// Intervals up to this many microseconds are counted in a table.
constexpr std::int64_t kShortIntervals = 32768;

// The smallest bin of 1, 2 or 5 times a power of ten microseconds that spans
// `span_us` in at most kMaxBins bins.
std::int64_t BinWidth(std::int64_t span_us) {
  // Widths are tried as 1, 2, 5, 10, 20, 50 and so on, so the first that fits is also the
  // smallest.
  for (std::int64_t decade = 1;; decade *= 10) {
    for (const std::int64_t step : {1, 2, 5}) {
      const std::int64_t width = step * decade;
      if ((span_us + width - 1) / width <= IntervalHistogram::kMaxBins) return width;
    }
  }
}

}  // namespace

std::int64_t ReportMicroseconds(const RecordedReport& report) {
  // A microsecond counter needs no scaling, so its stamps pass through with no rounding.
  if (report.frequency == 1'000'000) return report.timestamp;
  // Exact in long double, which holds any 64-bit count; the rounding is
  // applied once, to the quotient.
  const long double scaled = static_cast<long double>(report.timestamp) * 1'000'000.0L /
                             static_cast<long double>(report.frequency);
  const long double rounded = std::round(scaled);
  // Quotients beyond what int64 holds saturate instead of overflowing the cast.
  if (rounded >= 9.2e18L) return INT64_MAX;
  if (rounded <= -9.2e18L) return INT64_MIN;
  return static_cast<std::int64_t>(rounded);
}

void ReportTimingMeter::Stretch(std::int64_t at_us, std::int64_t interval_us) {
  // A report stamped before the first one, after a backward step, goes into the first stretch.
  const std::int64_t at = std::max<std::int64_t>(at_us, 0);
  // Doubles the stretch length until the position fits in kMaxStretches stretches; each merged
  // stretch keeps the combined shortest, longest and count of its pair.
  while (at / stretch_us_ >= static_cast<std::int64_t>(ReportTiming::kMaxStretches)) {
    // Twice as long stretches, each two of the old ones.
    std::vector<IntervalStretch> merged((stretches_.size() + 1) / 2);
    for (std::size_t k = 0; k < stretches_.size(); ++k) {
      IntervalStretch& into = merged[k / 2];
      const IntervalStretch& from = stretches_[k];
      // An empty stretch has no real shortest, so it is skipped rather than letting its value
      // become the merged minimum.
      if (from.intervals == 0) continue;
      into.shortest_us =
          into.intervals == 0 ? from.shortest_us : std::min(into.shortest_us, from.shortest_us);
      into.longest_us = std::max(into.longest_us, from.longest_us);
      into.intervals += from.intervals;
    }
    stretches_ = std::move(merged);
    stretch_us_ *= 2;
  }
  const auto index = static_cast<std::size_t>(at / stretch_us_);
  if (stretches_.size() <= index) stretches_.resize(index + 1);
  IntervalStretch& stretch = stretches_[index];
  // A stretch's first interval sets its shortest directly instead of being compared with an unset
  // value.
  stretch.shortest_us =
      stretch.intervals == 0 ? interval_us : std::min(stretch.shortest_us, interval_us);
  stretch.longest_us = std::max(stretch.longest_us, interval_us);
  ++stretch.intervals;
}

void ReportTimingMeter::Add(const RecordedReport& report) {
  const std::int64_t t = ReportMicroseconds(report);
  // Every report counts here, including the first and those after a backward step.
  if (report.dx == 0 && report.dy == 0) ++still_;
  // The first report only sets the reference points, since an interval needs two reports.
  if (reports_++ == 0) {
    first_us_ = previous_us_ = latest_us_ = t;
    return;
  }
  std::int64_t interval = 0;
  const bool overflow = __builtin_sub_overflow(t, previous_us_, &interval);
  // The previous stamp moves even on a backward step, so the next interval is measured from this
  // report.
  previous_us_ = t;
  latest_us_ = std::max(latest_us_, t);
  // A step back, or a difference beyond int64, counts only as backward and enters no interval
  // statistic.
  if (overflow || interval < 0) {
    ++backward_;
    return;
  }
  // Short intervals index a table that grows to the longest one seen; longer, rarer intervals are
  // counted by value.
  if (interval < kShortIntervals) {
    const auto index = static_cast<std::size_t>(interval);
    if (short_counts_.size() <= index) short_counts_.resize(index + 1);
    ++short_counts_[index];
  } else {
    ++long_counts_[interval];
  }
  std::int64_t at = 0;
  if (__builtin_sub_overflow(t, first_us_, &at)) at = INT64_MAX / 2;
  Stretch(at, interval);
}

ReportTiming ReportTimingMeter::Result(std::int64_t lost_reports) const {
  ReportTiming timing;
  timing.reports = reports_;
  timing.backward_steps = backward_;
  timing.still_reports = still_;
  timing.still_share = reports_ > 0 ? static_cast<double>(still_) / reports_ : 0.0;
  timing.lost_reports = lost_reports;
  if (__builtin_sub_overflow(latest_us_, first_us_, &timing.duration_us))
    timing.duration_us = INT64_MAX;
  timing.stretches = stretches_;
  timing.stretch_us = stretch_us_;

  // Every interval with how often it came, shortest first.
  std::vector<std::pair<std::int64_t, std::int64_t>> counted;
  for (std::size_t k = 0; k < short_counts_.size(); ++k) {
    if (short_counts_[k] != 0) counted.emplace_back(static_cast<std::int64_t>(k), short_counts_[k]);
  }
  counted.insert(counted.end(), long_counts_.begin(), long_counts_.end());
  for (const auto& [interval, count] : counted) timing.intervals += count;
  if (timing.intervals == 0) return timing;

  // The median: the lower middle one of an even count.
  std::int64_t seen = 0;
  for (const auto& [interval, count] : counted) {
    seen += count;
    // With 4 intervals the bound is (4-1)/2 = 1, so the value whose running count reaches 2 is
    // taken, the lower middle; with 5 the bound is 2, which gives the third.
    if (seen > (timing.intervals - 1) / 2) {
      timing.typical_interval_us = interval;
      break;
    }
  }
  // A typical interval of 1000 us gives 1500, raised to 2000; one of 8000 us gives 12000.
  timing.gap_threshold_us = std::max<std::int64_t>(2000, timing.typical_interval_us * 3 / 2);

  long double n = 0;
  long double sum = 0;
  long double squares = 0;
  for (const auto& [interval, count] : counted) {
    // Gaps stay out of the mean and jitter; the counts run shortest first, so the last gap seen is
    // the longest.
    if (interval > timing.gap_threshold_us) {
      timing.gaps += count;
      timing.longest_gap_us = interval;
      continue;
    }
    const long double x = static_cast<long double>(interval);
    n += count;
    sum += x * count;
    squares += x * x * count;
  }
  // If every counted interval is zero, no rate is given instead of dividing by zero.
  if (n > 0 && sum > 0) {
    const long double mean = sum / n;
    // Rounding can push the variance slightly below zero, so it is clamped at zero.
    const long double variance = std::max(0.0L, squares / n - mean * mean);
    timing.mean_interval_us = static_cast<double>(mean);
    timing.rate_hz = static_cast<double>(1'000'000.0L / mean);
    timing.jitter = static_cast<double>(std::sqrt(variance) / mean);
  }

  IntervalHistogram& histogram = timing.histogram;
  // The histogram covers twice the median and at least 1 us, so BinWidth always gets a positive
  // span.
  const std::int64_t span = std::max<std::int64_t>(2 * timing.typical_interval_us, 1);
  histogram.bin_us = BinWidth(span);
  histogram.counts.assign(
      static_cast<std::size_t>((span + histogram.bin_us - 1) / histogram.bin_us), 0);
  const std::int64_t end = histogram.bin_us * static_cast<std::int64_t>(histogram.counts.size());
  for (const auto& [interval, count] : counted) {
    // Intervals at or past the end of the last bin are only counted together.
    if (interval >= end) {
      histogram.longer += count;
    } else {
      histogram.counts[static_cast<std::size_t>(interval / histogram.bin_us)] += count;
    }
  }
  return timing;
}

ReportTiming MeasureReportTiming(const std::vector<RecordedReport>& reports,
                                 std::int64_t lost_reports) {
  ReportTimingMeter meter;
  for (const RecordedReport& report : reports) meter.Add(report);
  return meter.Result(lost_reports);
}

}  // namespace mqt
