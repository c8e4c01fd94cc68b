#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "base/capture_recording.h"

namespace mqt {

// How evenly a mouse sent its reports: the figures of a test's reports (all
// it read, as its recording holds them), in whole microseconds.
//
// A report's time is its stamp in microseconds, rounded to the nearest; an
// interval is the time from one report to the next. Where the clock steps
// back there is no interval (the step is counted). The typical interval is
// the median of all intervals. A gap is an interval longer than 2 ms and
// longer than one and a half typical intervals: a report at least one slot
// late (at 1000 Hz and faster any interval over 2 ms; at 125 Hz, whose every
// interval is 8 ms, one over 12 ms), or a pause in the movement. The mean, the
// rate and the jitter (standard deviation over mean) are those of the
// intervals that are no gap, so a pause does not hide how steadily the mouse
// reported while it moved.
struct IntervalHistogram {
  std::int64_t bin_us = 1;
  // Intervals of [k * bin_us, (k + 1) * bin_us): the bins span twice the
  // typical interval, in at most kMaxBins bins of 1, 2 or 5 times a power of
  // ten microseconds.
  std::vector<std::int64_t> counts;
  // Intervals at or beyond the last bin's end.
  std::int64_t longer = 0;

  static constexpr std::int64_t kMaxBins = 50;
};

// One stretch of the test: the shortest and the longest interval that ended
// in it. A long test is drawn in at most kMaxStretches stretches of equal
// length.
struct IntervalStretch {
  std::int64_t from_us = 0;  // start of the stretch, from the first report
  std::int64_t shortest_us = 0;
  std::int64_t longest_us = 0;
  std::int64_t intervals = 0;  // 0: no interval ended in it
};

struct ReportTiming {
  std::int64_t reports = 0;
  std::int64_t intervals = 0;
  std::int64_t backward_steps = 0;  // successive reports whose clock went back
  std::int64_t duration_us = 0;     // from the first report to the latest
  std::int64_t typical_interval_us = 0;
  std::int64_t gap_threshold_us = 0;  // a gap is longer than this
  std::int64_t gaps = 0;
  std::int64_t longest_gap_us = 0;
  double mean_interval_us = 0;     // of the intervals that are no gap
  double rate_hz = 0;              // reports per second: 1 000 000 / mean
  double jitter = 0;               // standard deviation over mean, of the same
  std::int64_t still_reports = 0;  // reports of no movement (0, 0)
  double still_share = 0;          // of all reports
  std::int64_t lost_reports = 0;   // lost on the way, as the capture or the file says
  IntervalHistogram histogram;
  std::vector<IntervalStretch> stretches;
  std::int64_t stretch_us = 0;  // length of each stretch

  // Whether there was an interval to measure (two reports at least).
  bool Measured() const { return intervals > 0; }

  static constexpr std::size_t kMaxStretches = 1024;
};

// A report's stamp in whole microseconds, rounded to the nearest (halves
// away from zero).
std::int64_t ReportMicroseconds(const RecordedReport& report);

// Takes the reports one at a time, so a recording of any length is measured
// in the memory of its distinct intervals.
class ReportTimingMeter {
 public:
  void Add(const RecordedReport& report);
  // The figures so far; `lost_reports` as the capture or the file counted.
  ReportTiming Result(std::int64_t lost_reports) const;

 private:
  void Stretch(std::int64_t at_us, std::int64_t interval_us);

  std::int64_t reports_ = 0;
  std::int64_t still_ = 0;
  std::int64_t backward_ = 0;
  std::int64_t first_us_ = 0;
  std::int64_t previous_us_ = 0;
  std::int64_t latest_us_ = 0;
  // How often each interval came: short ones in a table, long ones (pauses)
  // by their length.
  std::vector<std::int64_t> short_counts_;
  std::map<std::int64_t, std::int64_t> long_counts_;
  std::vector<IntervalStretch> stretches_;
  std::int64_t stretch_us_ = 1000;
};

// The figures of `reports`.
ReportTiming MeasureReportTiming(const std::vector<RecordedReport>& reports,
                                 std::int64_t lost_reports);

}  // namespace mqt
