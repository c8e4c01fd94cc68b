/*
 * Drives RunAnalysis with timelines built entry by entry and checks each verdict it can give and
 * the numbers behind it. GoodTest gives a continuous, well-swinging test that scores 98. The other
 * tests edit it, or build their own timeline, to cross one rule at a time: the interval text that
 * lets the analysis run, continuity inside the counted range, gap penalties, the float deviation
 * sum, the 800-pixel screen's scaling, the swing thresholds and limits, and what Expert mode
 * changes.
 */
#include "analysis/analysis_run.h"

#include <gtest/gtest.h>

#include "base/real_text.h"
#include "support/timeline_builder.h"

namespace mqt {
namespace {

using testing::TimelineBuilder;

// A test the station would record: still before the range, 40 half-swings of
// 30 counts across entries 161..960, still to the last position. Flat
// half-swings give no deviation, so S is exactly the base offset.
TimelineBuilder GoodTest(int amplitude = 30, int interval_ms = 8) {
  TimelineBuilder b;
  b.Still(0, 160, interval_ms);
  // 161 + 40 × 20 = 961, so the swings fill entries 161..960 exactly, and the whole timeline has
  // 964 entries, 0..963.
  b.Swings(161, 40, 20, amplitude, interval_ms);
  b.Still(961, 963, interval_ms);
  return b;
}

// An empty mode is the normal operator mode. The interval text keeps its default, which the
// scoring tests show lets the analysis run.
AnalysisParams Params(std::string mode = "", int screen_width = 1024) {
  AnalysisParams p;
  p.operator_mode = std::move(mode);
  p.screen_width = screen_width;
  return p;
}

TEST(AnalysisRun, RunsOnlyForAnIntervalOfExactly8) {
  const TimelineBuilder b = GoodTest();
  // Every text except exactly "8" stops the analysis in both modes. A stopped run leaves every
  // output empty and has no message key.
  for (const char* text : {"08", "8 ", " 8", "", "16", "8.0"}) {
    for (const char* mode : {"", "Expert"}) {
      AnalysisParams p = Params(mode);
      p.interval_text = text;
      const AnalysisResult r = RunAnalysis(b.timeline(), p);
      EXPECT_EQ(r.verdict, Verdict::NotRun) << "'" << text << "' " << mode;
      EXPECT_TRUE(r.axis_log.empty());
      EXPECT_FALSE(r.enable_zoom);
      EXPECT_FALSE(r.algorithms.has_value());
      EXPECT_FALSE(r.score.has_value());
      EXPECT_EQ(VerdictMessageKey(r.verdict), nullptr);
    }
  }
}

TEST(AnalysisRun, SmoothSwingsScore98) {
  const AnalysisResult r = RunAnalysis(GoodTest().timeline(), Params());
  ASSERT_EQ(r.verdict, Verdict::Scored);
  EXPECT_TRUE(r.continuity);
  // Forty half-swings meet 39 times, and each turn counts as both a reversal and a peak.
  EXPECT_EQ(r.reversal_count, 39);
  EXPECT_EQ(r.peak_count, 39);
  EXPECT_EQ(r.shortest_interval, 8);
  EXPECT_EQ(r.deviation_sum, 30.0f);
  EXPECT_FALSE(r.algorithms.has_value());
  EXPECT_FALSE(r.enable_zoom);  // the scoring step enables zoom
  ASSERT_TRUE(r.score.has_value());
  EXPECT_EQ(r.score->score, 98);
  EXPECT_EQ(r.score->grade, "       A++");
  EXPECT_EQ(r.score->difference_caption, "15.5");
  // One log line per entry (964), then a blank line and the X and Y ranges.
  EXPECT_EQ(r.axis_log.size(), 964u + 3u);
}

TEST(AnalysisRun, AxisLog) {
  TimelineBuilder b = GoodTest();
  b.Entry(0) = {1, 3, -1, 0, 0, 0, 0};
  b.Entry(1).dy = 17;
  b.Entry(2).dy = -22;
  b.Empty(5, 5);
  b.Dx(800, 42);
  b.Dx(801, -35);
  const AnalysisResult r = RunAnalysis(b.timeline(), Params());
  ASSERT_EQ(r.axis_log.size(), 967u);
  // A line reads X, Y, interval and the entry number counted from 1, so entry 963 prints 964.
  EXPECT_EQ(r.axis_log[0], "X=3\tY=-1\tT=0ms\t1");
  EXPECT_EQ(r.axis_log[1], "X=0\tY=17\tT=8ms\t2");
  // An empty entry logs NAK in place of its values.
  EXPECT_EQ(r.axis_log[5], "NAK");
  EXPECT_EQ(r.axis_log[963], "X=0\tY=0\tT=8ms\t964");
  EXPECT_EQ(r.axis_log[964], "");
  // The ranges span the extremes the edits put in: X from -35 at entry 801 to 42 at entry 800, Y
  // from -22 to 17.
  EXPECT_EQ(r.axis_log[965], "-35 < AxisX < 42");
  EXPECT_EQ(r.axis_log[966], "-22 < AxisY < 17");
}

TEST(AnalysisRun, AxisRangesStartAtZero) {
  TimelineBuilder b;
  b.Records(0, 963, [](int i) { return 5 + i % 3; });
  const AnalysisResult r = RunAnalysis(b.timeline(), Params("Expert"));
  // Every record's X is 5, 6 or 7, yet the lower bound reads 0 because the ranges start from zero.
  // The untouched Y stays at 0 < AxisY < 0.
  EXPECT_EQ(r.axis_log[965], "0 < AxisX < 7");
  EXPECT_EQ(r.axis_log[966], "0 < AxisY < 0");
}

TEST(AnalysisRun, Continuity) {
  struct Case {
    const char* name;
    std::function<void(TimelineBuilder&)> edit;
    int screen_width;
    bool continuity;
  };
  // The boundary pairs show that nine empty entries in a row pass and ten fail, at the start of
  // the range and between records alike. At the end, four missing entries already fail (last
  // record 956, or 706 on an 800 screen, whose range ends at 710). Records past the sample count
  // are not seen.
  const Case cases[] = {
      {"records at 170 and 180, nothing between",
       [](TimelineBuilder& b) { b.Empty(161, 169).Empty(171, 179); }, 1024, true},
      {"records at 170 and 181", [](TimelineBuilder& b) { b.Empty(161, 169).Empty(171, 180); },
       1024, false},
      {"first record at 170", [](TimelineBuilder& b) { b.Empty(161, 169); }, 1024, true},
      {"first record at 171", [](TimelineBuilder& b) { b.Empty(161, 170); }, 1024, false},
      {"gap of 11 before the range does not count", [](TimelineBuilder& b) { b.Empty(100, 160); },
       1024, true},
      {"last record at 956", [](TimelineBuilder& b) { b.Empty(957, 963).Count(957); }, 1024, false},
      {"only entry 960 at the end", [](TimelineBuilder& b) { b.Empty(957, 959); }, 1024, true},
      {"stale records past the sample count", [](TimelineBuilder& b) { b.Count(957); }, 1024,
       false},
      {"entries 707..710 empty on an 800 screen", [](TimelineBuilder& b) { b.Empty(707, 710); },
       800, false},
      {"entries 711..960 empty on an 800 screen", [](TimelineBuilder& b) { b.Empty(711, 960); },
       800, true},
      {"entries 711..960 empty on a wide screen", [](TimelineBuilder& b) { b.Empty(711, 960); },
       1024, false},
      {"no records at all", [](TimelineBuilder& b) { b.Count(0); }, 1024, false},
  };
  for (const Case& c : cases) {
    TimelineBuilder b = GoodTest();
    c.edit(b);
    // Expert mode, so only continuity decides.
    const AnalysisResult r = RunAnalysis(b.timeline(), Params("Expert", c.screen_width));
    EXPECT_EQ(r.continuity, c.continuity) << c.name;
    // A continuous Expert test always scores. A break fails with MsgFailScore and no score.
    EXPECT_EQ(r.verdict, c.continuity ? Verdict::Scored : Verdict::FailScore) << c.name;
    if (!c.continuity) {
      EXPECT_STREQ(VerdictMessageKey(r.verdict), "MsgFailScore");
      EXPECT_FALSE(r.score.has_value());
    }
  }
}

TEST(AnalysisRun, GapPenaltyInsideTheRangeOnly) {
  struct Case {
    const char* name;
    int first_empty;
    int screen_width;
    float sum;
  };
  // Five empty entries add 0.6 each, 3.0 in all, to the base 30, but only inside the counted
  // range. An 800 screen's range ends at 710, so entries 800..804 add nothing there, and inside
  // its range the penalty is scaled: 30 + 3 × 16/11 ≈ 34.36.
  const Case cases[] = {
      {"five empty entries inside", 500, 1024, 33.0f},
      {"five empty entries before the range", 100, 1024, 30.0f},
      {"five empty entries after an 800 screen's range", 800, 800, 30.0f},
      {"five empty entries inside an 800 screen's range", 500, 800, 30.0f + 3.0f * 16 / 11},
  };
  for (const Case& c : cases) {
    TimelineBuilder b = GoodTest();
    b.Empty(c.first_empty, c.first_empty + 4);
    const AnalysisResult r = RunAnalysis(b.timeline(), Params("", c.screen_width));
    ASSERT_EQ(r.verdict, Verdict::Scored) << c.name;
    EXPECT_NEAR(r.deviation_sum, c.sum, 1e-5) << c.name;
  }
  // Five penalties add 1.5 to the D value.
  TimelineBuilder b = GoodTest();
  b.Empty(500, 504);
  const AnalysisResult r = RunAnalysis(b.timeline(), Params());
  // The plain test's D is 15.5; the extra 3.0 in the sum raises it to 17, half as much.
  EXPECT_NEAR(r.score->d_value, 17.0, 1e-5);
}

TEST(AnalysisRun, DeviationSumIsAFloat) {
  // One counted triple (10, 12, 10) among still records: the sum holds the
  // float nearest 0.2, and the offset is added to it in double.
  TimelineBuilder b;
  b.Still(0, 963).Dx(300, 10).Dx(301, 12).Dx(302, 10);
  const AnalysisResult r = RunAnalysis(b.timeline(), Params("Expert"));
  EXPECT_EQ(r.deviation_sum, static_cast<float>(static_cast<double>(0.2f) + 30.0));
  // Traced through: the float nearest 30.2 is 30.2000007629394, and half of it plus 0.5 (as 30
  // gives 15.5 and 33 gives 17) prints as 15.6000003814697.
  EXPECT_EQ(RealText(r.score->d_value), "15.6000003814697");
}

// On an 800 screen the counted range shrinks to 161..710, 550 of 800 entries, so counts are scaled
// by 16/11. Eleven becomes 16 here, and below seven becomes 10 (10.18 truncated).
TEST(AnalysisRun, EightHundredPixelScreenScalesCounts) {
  // Twelve half-swings inside 161..400 finish eleven.
  TimelineBuilder b;
  b.Still(0, 963);
  b.Swings(161, 12, 20, 30);
  const AnalysisResult wide = RunAnalysis(b.timeline(), Params("", 1024));
  EXPECT_EQ(wide.peak_count, 11);
  EXPECT_EQ(wide.reversal_count, 11);
  const AnalysisResult narrow = RunAnalysis(b.timeline(), Params("", 800));
  EXPECT_EQ(narrow.peak_count, 16);
  EXPECT_EQ(narrow.reversal_count, 16);
  EXPECT_EQ(narrow.verdict, Verdict::Scored);
  EXPECT_EQ(narrow.score->caption_y, 350);

  // Seven finished half-swings become ten: not more than the limit.
  TimelineBuilder few;
  few.Still(0, 963);
  few.Swings(161, 8, 20, 30);
  const AnalysisResult r = RunAnalysis(few.timeline(), Params("", 800));
  EXPECT_EQ(r.peak_count, 10);
  EXPECT_EQ(r.verdict, Verdict::TooSlow);
}

TEST(AnalysisRun, SwingChecks) {
  struct Case {
    const char* name;
    int amplitude;
    int interval_ms;
    int half_swings;  // of 20 entries each, from entry 161
    int peak_threshold;
    Verdict verdict;
  };
  // The cases read off the thresholds: a half-swing of 24 counts as a peak at 8 and 10 ms, 18 at 4
  // ms, and 23 still reverses without peaking (FewPeak). Nine peaks pass only under the limit of 7
  // below 4 ms; at 4 ms and above the count must exceed the peak threshold, 10 by default, so
  // raising it to 12 fails eleven peaks.
  const Case cases[] = {
      {"half-swings of exactly 24", 24, 8, 40, 10, Verdict::Scored},
      {"half-swings of exactly -24", -24, 8, 40, 10, Verdict::Scored},
      {"half-swings of 23: reversals but no peaks", 23, 8, 40, 10, Verdict::FewPeak},
      {"18 suffices at 4 ms", 18, 4, 40, 10, Verdict::Scored},
      {"17 does not at 4 ms", 17, 4, 40, 10, Verdict::FewPeak},
      {"a 10 ms mouse keeps threshold 24", 18, 10, 40, 10, Verdict::FewPeak},
      {"ten half-swings: nine peaks, too few reversals", 30, 8, 10, 10, Verdict::TooSlow},
      {"nine peaks exceed the fast-rate limit 7 below 4 ms", 30, 3, 10, 10, Verdict::Scored},
      {"nine peaks at exactly 4 ms: limit 10", 30, 4, 10, 10, Verdict::TooSlow},
      {"twelve half-swings: eleven peaks", 30, 8, 12, 10, Verdict::Scored},
      {"eleven peaks under a raised peak threshold", 30, 8, 12, 12, Verdict::TooSlow},
      {"eleven reversals under a lowered peak threshold", 23, 8, 12, 9, Verdict::FewPeak},
  };
  for (const Case& c : cases) {
    TimelineBuilder b;
    b.Still(0, 963, c.interval_ms);
    b.Swings(161, c.half_swings, 20, c.amplitude, c.interval_ms);
    AnalysisParams p = Params();
    p.peak_threshold = c.peak_threshold;
    const AnalysisResult r = RunAnalysis(b.timeline(), p);
    EXPECT_EQ(r.verdict, c.verdict)
        << c.name << " (peaks " << r.peak_count << ", reversals " << r.reversal_count << ")";
    // A 10 ms timeline is still expected to report 8 as its shortest interval.
    EXPECT_EQ(r.shortest_interval, std::min(c.interval_ms, 8)) << c.name;
    // Expert mode scores every continuous test.
    EXPECT_EQ(RunAnalysis(b.timeline(), Params("Expert")).verdict, Verdict::Scored) << c.name;
  }
}

TEST(AnalysisRun, FailureMessageKeys) {
  EXPECT_STREQ(VerdictMessageKey(Verdict::FailScore), "MsgFailScore");
  EXPECT_STREQ(VerdictMessageKey(Verdict::FewPeak), "MsgFewPeak");
  EXPECT_STREQ(VerdictMessageKey(Verdict::TooSlow), "MsgTooSlow");
  EXPECT_EQ(VerdictMessageKey(Verdict::Scored), nullptr);
}

TEST(AnalysisRun, ExpertModeScoresATestWithoutSwings) {
  TimelineBuilder b;
  b.Still(0, 963);
  // Still records give no swings, so the normal operator mode calls the test TooSlow.
  EXPECT_EQ(RunAnalysis(b.timeline(), Params()).verdict, Verdict::TooSlow);

  AnalysisParams p = Params("Expert");
  p.continue_ticked = true;
  const AnalysisResult r = RunAnalysis(b.timeline(), p);
  ASSERT_EQ(r.verdict, Verdict::Scored);
  // Expert mode with Continue ticked fills the console: zoom is enabled, the algorithms are
  // labelled, the first memo has 800 lines (the length of 161..960) and the next test starts.
  EXPECT_TRUE(r.enable_zoom);
  ASSERT_TRUE(r.algorithms.has_value());
  EXPECT_EQ((*r.algorithms)[0].d_label, " D = 0");
  EXPECT_EQ((*r.algorithms)[3].d_label, " D = 15.5");
  EXPECT_EQ((*r.algorithms)[3].score_label, "Score = 98");
  EXPECT_EQ((*r.algorithms)[0].memo.size(), 800u);
  ASSERT_TRUE(r.score.has_value());
  EXPECT_EQ(r.score->summary_line, "15.5\t0\t0\t0\t15.5");
  EXPECT_TRUE(r.score->start_next_test);
}

TEST(AnalysisRun, ExpertFailureStillFillsTheConsoleButStartsNothing) {
  TimelineBuilder b;
  // Twenty-one empty entries, 400..420, break continuity.
  b.Still(0, 963).Empty(400, 420);
  AnalysisParams p = Params("Expert");
  p.continue_ticked = true;
  const AnalysisResult r = RunAnalysis(b.timeline(), p);
  EXPECT_EQ(r.verdict, Verdict::FailScore);
  EXPECT_TRUE(r.enable_zoom);
  EXPECT_TRUE(r.algorithms.has_value());
  // Without a score no next test starts, even though the console is filled.
  EXPECT_FALSE(r.score.has_value());
}

TEST(AnalysisRun, YNeverChangesTheScore) {
  TimelineBuilder still_y = GoodTest();
  TimelineBuilder busy_y = GoodTest();
  // Y swings between -100 and 100 across the entries; only the axis log may differ.
  for (int i = 0; i < 964; ++i) busy_y.Entry(i).dy = (i * 37) % 201 - 100;
  for (const char* mode : {"", "Expert"}) {
    const AnalysisResult a = RunAnalysis(still_y.timeline(), Params(mode));
    const AnalysisResult b = RunAnalysis(busy_y.timeline(), Params(mode));
    EXPECT_EQ(a.deviation_sum, b.deviation_sum);
    EXPECT_EQ(a.peak_count, b.peak_count);
    EXPECT_EQ(a.reversal_count, b.reversal_count);
    ASSERT_TRUE(a.score && b.score);
    EXPECT_EQ(a.score->score, b.score->score);
    EXPECT_EQ(a.score->summary_line, b.score->summary_line);
    EXPECT_NE(a.axis_log, b.axis_log);
  }
}

TEST(AnalysisRun, SampleCountBeyondTheTimelineIsBounded) {
  TimelineBuilder b = GoodTest();
  // A count far past the timeline is cut to its 2048 entries. A negative count is treated as no
  // records and fails continuity.
  b.Count(100000);
  const AnalysisResult r = RunAnalysis(b.timeline(), Params("Expert"));
  EXPECT_EQ(r.axis_log.size(), 2048u + 3u);
  b.Count(-5);
  EXPECT_EQ(RunAnalysis(b.timeline(), Params("Expert")).verdict, Verdict::FailScore);
}

}  // namespace
}  // namespace mqt
