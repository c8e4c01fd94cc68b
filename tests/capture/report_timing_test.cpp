#include "capture/report_timing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace mqt {
namespace {

// Reports at these microsecond stamps, each moving one count in X.
std::vector<RecordedReport> At(const std::vector<std::int64_t>& stamps) {
  std::vector<RecordedReport> reports;
  for (const std::int64_t t : stamps) reports.push_back({1'000'000, t, 1, 0});
  return reports;
}

// `count` reports `step` microseconds apart from `start`.
std::vector<std::int64_t> Even(std::int64_t start, std::int64_t step, int count) {
  std::vector<std::int64_t> stamps;
  for (int k = 0; k < count; ++k) stamps.push_back(start + k * step);
  return stamps;
}

std::vector<std::int64_t> operator+(std::vector<std::int64_t> a,
                                    const std::vector<std::int64_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// What counts as a gap follows the mouse's own rhythm: at 1000 Hz and faster
// anything over 2 ms, at 125 Hz (every interval 8 ms) only what is over one
// and a half intervals. Mean, rate and jitter leave gaps out; a clock that
// steps back gives no interval.
TEST(ReportTiming, FiguresOfMiceOfEveryRate) {
  struct Case {
    const char* what;
    std::vector<std::int64_t> stamps;
    std::int64_t typical, threshold, gaps, longest_gap, intervals, backward;
    double rate, jitter;
  };
  const Case cases[] = {
      {"125 Hz, on time", Even(0, 8000, 11), 8000, 12000, 0, 0, 10, 0, 125.0, 0.0},
      {"125 Hz, one report late by 4 ms and one by 4.001 ms",
       Even(0, 8000, 5) + std::vector<std::int64_t>{44000, 52000, 64001, 72001}, 8000, 12000, 1,
       12001, 8, 0, 1e6 * 7 / 60000, -1},
      {"1000 Hz, a report missed (2 ms is no gap, 2.001 ms is)",
       Even(0, 1000, 6) + std::vector<std::int64_t>{7000, 8000, 10001, 11001}, 1000, 2000, 1, 2001,
       9, 0, 1e6 * 8 / 9000, -1},
      {"8000 Hz with a 50 ms pause", Even(0, 125, 9) + Even(51000, 125, 9), 125, 2000, 1, 50000, 17,
       0, 8000.0, 0.0},
      {"a clock that steps back", std::vector<std::int64_t>{0, 1000, 2000, 1500, 2500, 3500}, 1000,
       2000, 0, 0, 4, 1, 1000.0, 0.0},
  };
  for (const Case& c : cases) {
    const ReportTiming t = MeasureReportTiming(At(c.stamps), 0);
    EXPECT_EQ(t.reports, static_cast<std::int64_t>(c.stamps.size())) << c.what;
    EXPECT_EQ(t.intervals, c.intervals) << c.what;
    EXPECT_EQ(t.backward_steps, c.backward) << c.what;
    EXPECT_EQ(t.typical_interval_us, c.typical) << c.what;
    EXPECT_EQ(t.gap_threshold_us, c.threshold) << c.what;
    EXPECT_EQ(t.gaps, c.gaps) << c.what;
    EXPECT_EQ(t.longest_gap_us, c.longest_gap) << c.what;
    if (c.rate > 0) {
      EXPECT_DOUBLE_EQ(t.rate_hz, c.rate) << c.what;
    }
    if (c.jitter >= 0) {
      EXPECT_NEAR(t.jitter, c.jitter, 1e-12) << c.what;
    }
  }
}

// The mean, rate and jitter of the intervals that are no gap, worked by hand:
// 1000, 1000, 2000 and 1200 us; the 2500 us interval is a gap.
TEST(ReportTiming, JitterIsTheDeviationOverTheMean) {
  const ReportTiming t = MeasureReportTiming(At({0, 1000, 2000, 4000, 5200, 7700}), 3);
  EXPECT_EQ(t.typical_interval_us, 1200);
  EXPECT_EQ(t.gaps, 1);
  EXPECT_DOUBLE_EQ(t.mean_interval_us, 1300.0);
  EXPECT_DOUBLE_EQ(t.rate_hz, 1e6 / 1300.0);
  // Deviations -300, -300, 700, -100: variance (90000 * 2 + 490000 + 10000) / 4 = 170000.
  EXPECT_NEAR(t.jitter, std::sqrt(170000.0) / 1300.0, 1e-15);
  EXPECT_EQ(t.lost_reports, 3);
  EXPECT_EQ(t.duration_us, 7700);
}

TEST(ReportTiming, StillReportsAndTooFewToMeasure) {
  std::vector<RecordedReport> reports = At({0, 1000, 2000, 3000});
  reports[1].dx = 0;
  reports[2].dy = 5;
  reports[2].dx = 0;
  const ReportTiming t = MeasureReportTiming(reports, 0);
  EXPECT_EQ(t.still_reports, 1);
  EXPECT_DOUBLE_EQ(t.still_share, 0.25);

  for (const auto& few : {std::vector<RecordedReport>{}, At({5})}) {
    const ReportTiming none = MeasureReportTiming(few, 0);
    EXPECT_FALSE(none.Measured());
    EXPECT_EQ(none.rate_hz, 0.0);
    EXPECT_TRUE(none.histogram.counts.empty());
  }
}

// Stamps of a faster counter are rounded to the microsecond, halves away from
// zero, before any interval is taken.
TEST(ReportTiming, StampsInMicrosecondsRoundedToTheNearest) {
  struct Case {
    std::int64_t frequency, timestamp, microseconds;
  };
  const Case cases[] = {
      {1'000'000, -7, -7},       {1'000'000'000, 1'499, 1},
      {1'000'000'000, 1'500, 2}, {1'000'000'000, -1'500, -2},
      {10'000'000, 15, 2},       {1'000, 3, 3000},
      {3, 1, 333'333},           {1'000'000'000, INT64_MAX, INT64_MAX / 1000 + 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReportMicroseconds({c.frequency, c.timestamp, 0, 0}), c.microseconds)
        << c.frequency << " " << c.timestamp;
  }
}

// The histogram spans twice the typical interval in bins of 1, 2 or 5 times
// a power of ten; the rest is counted as longer.
TEST(ReportTiming, HistogramBinsFollowTheRate) {
  struct Case {
    std::int64_t step;
    std::int64_t bin;
    std::size_t bins;
  };
  const Case cases[] = {{125, 5, 50}, {1000, 50, 40}, {8000, 500, 32}, {1, 1, 2}};
  for (const Case& c : cases) {
    const ReportTiming t =
        MeasureReportTiming(At(Even(0, c.step, 21) + Even(1'000'000, c.step, 2)), 0);
    EXPECT_EQ(t.histogram.bin_us, c.bin) << c.step;
    ASSERT_EQ(t.histogram.counts.size(), c.bins) << c.step;
    EXPECT_EQ(t.histogram.counts[static_cast<std::size_t>(c.step / c.bin)], 21) << c.step;
    EXPECT_EQ(t.histogram.longer, 1) << c.step;
  }
}

// Ten minutes at 8000 Hz are drawn in at most so many stretches, each holding the
// shortest and longest of its intervals, and none is lost on the way.
TEST(ReportTiming, LongTestsAreDrawnInBoundedStretches) {
  ReportTimingMeter meter;
  std::int64_t t = 0;
  for (int k = 0; k < 600 * 8000; ++k) {
    t += k % 1000 == 999 ? 5000 : 125;
    meter.Add({1'000'000, t, 1, 1});
  }
  const ReportTiming timing = meter.Result(0);
  ASSERT_LE(timing.stretches.size(), ReportTiming::kMaxStretches);
  std::int64_t intervals = 0;
  std::int64_t longest = 0;
  std::int64_t shortest = INT64_MAX;
  for (const IntervalStretch& s : timing.stretches) {
    intervals += s.intervals;
    longest = std::max(longest, s.longest_us);
    if (s.intervals > 0) shortest = std::min(shortest, s.shortest_us);
  }
  EXPECT_EQ(intervals, timing.intervals);
  EXPECT_EQ(longest, 5000);
  EXPECT_EQ(shortest, 125);
  EXPECT_GE(timing.stretch_us * static_cast<std::int64_t>(ReportTiming::kMaxStretches),
            timing.duration_us);
}

}  // namespace
}  // namespace mqt
