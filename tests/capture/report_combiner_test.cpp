#include "capture/report_combiner.h"

#include "capture/record_placement.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace mqt {
namespace {

constexpr std::int64_t kMicroseconds = 1'000'000;
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();

// Reports of a made-up mouse on a microsecond counter, each moving 1 + its
// index % 3 counts right and one down, named after their index.
std::vector<CaptureRecord> Reports(const std::vector<std::int64_t>& timestamps) {
  std::vector<CaptureRecord> reports;
  for (std::size_t i = 0; i < timestamps.size(); ++i) {
    reports.push_back({kMicroseconds, timestamps[i], "r" + std::to_string(i),
                       static_cast<std::int32_t>(1 + i % 3), -1});
  }
  return reports;
}

// `count` timestamps `spacing` microseconds apart, from `first` on.
std::vector<std::int64_t> Evenly(std::int64_t first, std::int64_t spacing, int count) {
  std::vector<std::int64_t> t;
  for (int i = 0; i < count; ++i) t.push_back(first + i * spacing);
  return t;
}

std::vector<std::int64_t> Joined(std::vector<std::int64_t> a, const std::vector<std::int64_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct Combined {
  std::vector<CombinedRecord> records;
  ReportCombining combining;
};

Combined CombineAll(const std::vector<CaptureRecord>& reports) {
  ReportCombiner combiner;
  Combined out;
  for (const CaptureRecord& r : reports) combiner.Add(r, out.records);
  combiner.Finish(out.records);
  out.combining = combiner.combining();
  return out;
}

void ExpectSameRecord(const CaptureRecord& a, const CaptureRecord& b) {
  EXPECT_EQ(a.frequency, b.frequency);
  EXPECT_EQ(a.timestamp, b.timestamp);
  EXPECT_EQ(a.text, b.text);
  EXPECT_EQ(a.dx, b.dx);
  EXPECT_EQ(a.dy, b.dy);
}

// Whether the mouse is fast goes by 16 successive spacings: under 12 ms
// together, none backward. A slower mouse's reports come out as they went
// in; a fast one's are combined from the first report of its fast run on,
// and no movement is lost either way.
TEST(ReportCombiner, FastOnlyWhenSixteenSpacingsTakeUnder12ms) {
  struct Case {
    const char* name;
    std::vector<std::int64_t> timestamps;
    bool combined;
    std::size_t passed_on;  // reports that came out unchanged before any combined record
  };
  std::vector<std::int64_t> bursts;  // two reports 0.1 ms apart every 2 ms
  for (int i = 0; i < 30; ++i) bursts.insert(bursts.end(), {i * 2000, i * 2000 + 100});
  // A 1000 Hz mouse whose host stalled for 20 ms and then stamped the 20
  // reports it had held back 5 us apart.
  const std::vector<std::int64_t> stalled =
      Joined(Joined(Evenly(0, 1000, 20), Evenly(39'900, 5, 20)), Evenly(40'000, 1000, 20));
  std::vector<std::int64_t> stumbling = Evenly(0, 500, 60);  // steps back every 10th
  for (std::size_t i = 9; i < stumbling.size(); i += 10) stumbling[i] -= 2000;
  const Case cases[] = {
      {"1000 Hz", Evenly(7'000'000, 1000, 60), false, 60},
      {"125 Hz", Evenly(7'000'000, 8000, 20), false, 20},
      {"0.75 ms apart: 16 spacings of exactly 12 ms", Evenly(0, 750, 60), false, 60},
      {"0.749 ms apart", Evenly(0, 749, 60), true, 0},
      {"2000 Hz", Evenly(0, 500, 60), true, 0},
      {"8000 Hz", Evenly(0, 125, 60), true, 0},
      {"bursts of a slow mouse", bursts, false, 60},
      {"1000 Hz with one host stall", stalled, false, 60},
      {"fast, but stepping back in time", stumbling, false, 60},
      // The last slow reports lie within 12 ms of the fast ones: their run.
      {"slow start, then 8000 Hz", Joined(Evenly(0, 3000, 10), Evenly(30'000, 125, 40)), true, 7},
      {"a lone report", {5}, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<CaptureRecord> reports = Reports(c.timestamps);
    const Combined out = CombineAll(reports);
    EXPECT_EQ(out.combining.combined, c.combined);
    EXPECT_EQ(out.combining.reports, static_cast<std::int64_t>(reports.size()));
    EXPECT_EQ(out.combining.records, static_cast<std::int64_t>(out.records.size()));
    ASSERT_GE(out.records.size(), c.passed_on);
    for (std::size_t i = 0; i < c.passed_on; ++i) {
      EXPECT_EQ(out.records[i].combined_reports, 0) << i;
      ExpectSameRecord(out.records[i].record, reports[i]);
    }
    std::int64_t reports_in_records = static_cast<std::int64_t>(c.passed_on);
    std::int64_t dx_in = 0, dx_out = 0, dy_in = 0, dy_out = 0;
    for (const CaptureRecord& r : reports) dx_in += r.dx, dy_in += r.dy;
    for (std::size_t i = 0; i < out.records.size(); ++i) {
      dx_out += out.records[i].record.dx;
      dy_out += out.records[i].record.dy;
      if (i < c.passed_on) continue;
      // Combined: one record a millisecond, each a whole millisecond on
      // for placement.
      EXPECT_GT(out.records[i].combined_reports, 0) << i;
      reports_in_records += out.records[i].combined_reports;
      if (i > c.passed_on) {
        EXPECT_GE(MillisecondsBetween(out.records[i].record.timestamp,
                                      out.records[i - 1].record.timestamp, kMicroseconds),
                  1)
            << i;
      }
    }
    EXPECT_EQ(reports_in_records, static_cast<std::int64_t>(reports.size()));
    EXPECT_EQ(dx_out, dx_in);
    EXPECT_EQ(dy_out, dy_in);
  }
}

// 4000 Hz from 5000.25 ms on, every report in a slot of the bus: each
// millisecond's four reports become one record with their sums and the last
// one's text. The stamps keep to the finest grid of the bus, 125 us, so the
// milliseconds are cut half such a slot after the reports, here 62.5 us after
// the counter's (63 as a whole count), and a record is stamped at its cut.
// The millisecond still open when the capture ends comes out at the end.
TEST(ReportCombiner, RecordOfOneMillisecond) {
  const std::vector<CaptureRecord> reports = Reports(Evenly(5'000'250, 250, 17));
  ReportCombiner combiner;
  std::vector<CombinedRecord> out;
  for (const CaptureRecord& r : reports) combiner.Add(r, out);
  ASSERT_EQ(out.size(), 4u);  // the run of 17 was held until it showed a fast mouse
  const std::int64_t counts[] = {4, 4, 4, 4};
  for (std::size_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const CaptureRecord& r = out[k].record;
    EXPECT_EQ(out[k].combined_reports, counts[k]);
    EXPECT_EQ(r.frequency, kMicroseconds);
    EXPECT_EQ(r.timestamp, 5'001'063 + static_cast<std::int64_t>(k) * 1000);
    EXPECT_EQ(r.text, "r" + std::to_string(4 * k + 3));
    std::int32_t dx = 0;
    for (std::size_t i = 4 * k; i < 4 * k + 4; ++i) dx += reports[i].dx;
    EXPECT_EQ(r.dx, dx);
    EXPECT_EQ(r.dy, -4);
  }
  combiner.Finish(out);
  ASSERT_EQ(out.size(), 5u);
  EXPECT_EQ(out[4].combined_reports, 1);
  EXPECT_EQ(out[4].record.timestamp, 5'005'063);
  EXPECT_EQ(out[4].record.text, "r16");
}

// The host stamps each report late by a varying few tens of microseconds,
// and the bus's clock drifts against the counter: every whole millisecond of
// an 8000 Hz mouse still holds its eight reports, never seven or nine, and a
// 4000 or 2000 Hz mouse's its four or two. A
// mouse whose reports keep to no slots is cut at the counter's milliseconds.
TEST(ReportCombiner, MillisecondsCutBetweenTheSlots) {
  struct Case {
    const char* name;
    double spacing_us;
    int late_us;  // the most a report is stamped late
    std::int64_t first;
    std::size_t fewest;  // reports in every millisecond but the first and the last
    std::size_t most;
  };
  const Case cases[] = {
      {"on the slots, up to 40 us late", 125, 40, 7'000'000, 8, 8},
      {"slots just before the counter's milliseconds", 125, 40, 7'000'000 - 30, 8, 8},
      {"bus clock 200 ppm slow, 3 s", 125.025, 30, 7'000'000, 8, 8},
      {"bus clock 200 ppm fast, 3 s", 124.975, 30, 7'000'010, 8, 8},
      // A slower fast mouse's slots are longer, and so is the lateness it bears.
      {"4000 Hz, up to 110 us late", 250, 110, 7'000'000, 4, 4},
      {"2000 Hz, up to 230 us late", 500, 230, 7'000'000 + 400, 2, 2},
      {"3000 Hz, in no slots", 1000.0 / 3, 0, 7'000'000, 3, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::mt19937 random(11);
    std::uniform_int_distribution<int> late(0, c.late_us);
    std::vector<std::int64_t> timestamps;
    for (int i = 0; i < 24000; ++i) {
      timestamps.push_back(c.first + std::llround(i * c.spacing_us) + late(random));
    }
    const Combined out = CombineAll(Reports(timestamps));
    ASSERT_TRUE(out.combining.combined);
    ASSERT_GT(out.records.size(), 2u);
    for (std::size_t i = 1; i + 1 < out.records.size(); ++i) {
      ASSERT_GE(out.records[i].combined_reports, static_cast<std::int64_t>(c.fewest)) << i;
      ASSERT_LE(out.records[i].combined_reports, static_cast<std::int64_t>(c.most)) << i;
    }
  }
}

// A quiet device lets a slow mouse's held reports go at once; it changes
// nothing for a mouse not yet known to be slow, nor for a fast one.
TEST(ReportCombiner, QuietDeviceReleasesOnlyAKnownSlowMouse) {
  struct Case {
    const char* name;
    std::vector<std::int64_t> timestamps;
    std::size_t out_after_quiet;
  };
  const Case cases[] = {
      {"1000 Hz, 40 reports", Evenly(0, 1000, 40), 40},
      {"125 Hz, the first two reports", Evenly(0, 8000, 2), 0},
      {"8000 Hz, 20 reports", Evenly(0, 125, 20), 3},  // the open millisecond waits
  };
  for (const Case& c : cases) {
    ReportCombiner combiner;
    std::vector<CombinedRecord> out;
    for (const CaptureRecord& r : Reports(c.timestamps)) combiner.Add(r, out);
    combiner.Quiet(out);
    EXPECT_EQ(out.size(), c.out_after_quiet) << c.name;
  }
}

// Counters of any frequency, before zero and near the end of the range.
TEST(ReportCombiner, MillisecondsOfTheCounter) {
  struct Case {
    std::int64_t timestamp;
    std::int64_t frequency;
    std::int64_t millisecond;
  };
  const Case cases[] = {
      {0, kMicroseconds, 0},      {1, kMicroseconds, 1},
      {1000, kMicroseconds, 1},   {1001, kMicroseconds, 2},
      {-1, kMicroseconds, 0},     {-1000, kMicroseconds, -1},
      {-1001, kMicroseconds, -1}, {3580, 3'579'545, 2},  // 1.0001 ms
      {3579, 3'579'545, 1},       {kInt64Max, 1'000'000'000, 9'223'372'036'855},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MillisecondOf(c.timestamp, c.frequency), c.millisecond)
        << c.timestamp << " at " << c.frequency;
  }
  EXPECT_EQ(EndOfMillisecond(1, 3'579'545), 3580);
  EXPECT_EQ(EndOfMillisecond(-1, kMicroseconds), -1000);
  EXPECT_EQ(EndOfMillisecond(MillisecondOf(kInt64Max, 1000), 1000), kInt64Max);
  EXPECT_EQ(EndOfMillisecond(kInt64Max, 1'000'000'000), kInt64Max);
  // A millisecond ends at or after every report in it.
  for (const std::int64_t t : {std::int64_t{1}, std::int64_t{3581}, std::int64_t{-7}}) {
    EXPECT_GE(EndOfMillisecond(MillisecondOf(t, 3'579'545), 3'579'545), t) << t;
  }
}

// The rate is what the mouse keeps up over 128 spacings, the best such
// stretch, unswayed by the host stamping reports late by varying amounts;
// before there are 128, over the reports so far.
TEST(ReportCombiner, MeasuredReportRate) {
  struct Case {
    const char* name;
    std::vector<std::int64_t> timestamps;
    std::int64_t low;
    std::int64_t high;
  };
  std::mt19937 random(3);
  std::uniform_int_distribution<int> jitter(-30, 30);
  std::vector<std::int64_t> jittered = Evenly(1'000'000, 125, 3000);
  for (std::int64_t& t : jittered) t += jitter(random);
  // 8000 Hz while moving fast, a report every 2 ms while slowing down.
  const std::vector<std::int64_t> slowing = Joined(Evenly(0, 125, 400), Evenly(50'000, 2000, 400));
  const Case cases[] = {
      {"8000 Hz", Evenly(0, 125, 2000), 8000, 8000},
      {"8000 Hz, timestamps off by up to 30 us", jittered, 7990, 8010},
      {"2000 Hz, 17 reports", Evenly(0, 500, 17), 2000, 2000},
      {"8000 Hz, then slowing down", slowing, 8000, 8000},
  };
  for (const Case& c : cases) {
    const Combined out = CombineAll(Reports(c.timestamps));
    EXPECT_TRUE(out.combining.combined) << c.name;
    EXPECT_GE(out.combining.measured_rate_hz, c.low) << c.name;
    EXPECT_LE(out.combining.measured_rate_hz, c.high) << c.name;
  }
  EXPECT_EQ(CombineAll(Reports(Evenly(0, 1000, 500))).combining.measured_rate_hz, 0);
}

}  // namespace
}  // namespace mqt
