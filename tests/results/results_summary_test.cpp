/*
 * Checks the yield and score summaries over a fixed day of tests. YieldOf groups tests by day,
 * model, station or all, and counts tests, units, retests, first-pass and final-pass units and a
 * mean score. A unit is counted in the group of its first test, and its retests in their own
 * group. The results are sorted by group name. ScoreDistribution bins scores per model, five wide
 * by default, from the lowest bin to the highest. Passed decides what a pass is when no production
 * verdict exists.
 */
#include "results/results_summary.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/result_records.h"

namespace mqt {
namespace {

using testing::MadeUpResult;

// A small day of a line: unit SN-1 fails and passes on its retest the next
// day, SN-2 passes, SN-3 fails twice, and one test without a serial.
std::vector<ResultRecord> ADayOfTheLine() {
  ResultRecord no_serial = MadeUpResult("2026-12-11 12:00:00", 95);
  no_serial.host = "bench-1";
  std::vector<ResultRecord> day = {
      MadeUpResult("2026-12-11 08:00:00", 70, "SN-1", "K1", "FAIL"),
      MadeUpResult("2026-12-11 08:05:00", 96, "SN-2", "K1", "PASS"),
      MadeUpResult("2026-12-11 08:10:00", 60, "SN-3", "K2", "FAIL"),
      MadeUpResult("2026-12-11 08:20:00", 62, "SN-3", "K2", "FAIL"),
      no_serial,
      MadeUpResult("2026-12-12 07:00:00", 94, "SN-1", "K1", "PASS"),
  };
  // Only SN-1's retest gets a station, so by station it lands alone in line-4, while SN-1 as a
  // unit stays with the other serial tests.
  day[5].production.station = "line-4";
  return day;
}

// Tracing the 11th: 5 tests (70+96+60+62+95 = 383, mean 76.6) and units SN-1, SN-2, SN-3 and the
// unserialed test. First pass is SN-2 and the unserialed test. Final pass adds SN-1 through its
// retest on the 12th, which counts as a retest there but as no unit.
TEST(YieldTest, FirstPassAndFinalYieldCountUnitsInTheGroupOfTheirFirstTest) {
  const std::vector<ResultRecord> day = ADayOfTheLine();
  struct Case {
    YieldBy by;
    std::vector<YieldRow> rows;
  };
  const Case cases[] = {
      // SN-1's passing retest on the 12th counts for the 11th, where it started.
      {YieldBy::Day, {{"2026-12-11", 5, 4, 1, 2, 3, 76.6}, {"2026-12-12", 1, 0, 1, 0, 0, 94.0}}},
      {YieldBy::Model,
       {{"", 1, 1, 0, 1, 1, 95.0}, {"K1", 3, 2, 1, 1, 2, 260.0 / 3}, {"K2", 2, 1, 1, 0, 0, 61.0}}},
      // Without production mode's station the machine names it.
      {YieldBy::Station,
       {{"bench-1", 1, 1, 0, 1, 1, 95.0},
        {"line-3", 4, 3, 1, 1, 2, 72.0},
        {"line-4", 1, 0, 1, 0, 0, 94.0}}},
      {YieldBy::All, {{"all", 6, 4, 2, 2, 3, 477.0 / 6}}},
  };
  for (const Case& c : cases) {
    const std::vector<YieldRow> rows = YieldOf(day, c.by);
    ASSERT_EQ(rows.size(), c.rows.size()) << static_cast<int>(c.by);
    for (std::size_t k = 0; k < rows.size(); ++k) {
      EXPECT_EQ(rows[k].group, c.rows[k].group);
      EXPECT_EQ(rows[k].tests, c.rows[k].tests) << rows[k].group;
      EXPECT_EQ(rows[k].units, c.rows[k].units) << rows[k].group;
      EXPECT_EQ(rows[k].retests, c.rows[k].retests) << rows[k].group;
      EXPECT_EQ(rows[k].first_pass, c.rows[k].first_pass) << rows[k].group;
      EXPECT_EQ(rows[k].final_pass, c.rows[k].final_pass) << rows[k].group;
      ASSERT_TRUE(rows[k].mean_score);
      EXPECT_NEAR(*rows[k].mean_score, *c.rows[k].mean_score, 1e-9) << rows[k].group;
    }
  }
  const YieldRow all = YieldOf(day, YieldBy::All)[0];
  // Yields are percentages of units: 2 of 4 gives 50 and 3 of 4 gives 75. A row with no units
  // gives 0.
  EXPECT_DOUBLE_EQ(all.FirstPassYield(), 50.0);
  EXPECT_DOUBLE_EQ(all.FinalYield(), 75.0);
  EXPECT_DOUBLE_EQ(YieldRow{}.FinalYield(), 0.0);
}

// Tests stored within one second come back in any order; the retest mark
// tells a unit's first test from its retest.
TEST(YieldTest, AUnitsFirstTestIsTheOneThatIsNoRetest) {
  ResultRecord first = MadeUpResult("2026-12-11 08:00:00", 70, "SN-9", "K1", "FAIL");
  first.production.retest = false;
  ResultRecord retest = MadeUpResult("2026-12-11 08:00:00", 94, "SN-9", "K1", "PASS");
  retest.production.retest = true;
  // Both orders must agree, since equal start times leave only the retest flag to pick the first
  // test.
  for (const auto& order : {std::vector{first, retest}, std::vector{retest, first}}) {
    const YieldRow all = YieldOf(order, YieldBy::All)[0];
    EXPECT_EQ(all.units, 1);
    EXPECT_EQ(all.first_pass, 0);
    EXPECT_EQ(all.final_pass, 1);
  }
}

TEST(YieldTest, WithoutProductionModeATestPassesWhenItEarnedAGrade) {
  ResultRecord graded = MadeUpResult("2026-12-11 08:00:00", 80);
  ResultRecord ungraded = MadeUpResult("2026-12-11 08:01:00", 70);
  ResultRecord too_slow = MadeUpResult("2026-12-11 08:02:00", std::nullopt);
  ResultRecord judged = MadeUpResult("2026-12-11 08:03:00", 97, "SN-9", "K1", "FAIL");
  EXPECT_TRUE(Passed(graded));
  EXPECT_FALSE(Passed(ungraded));
  EXPECT_FALSE(Passed(too_slow));
  EXPECT_FALSE(Passed(judged));  // the model's limits said no
  const YieldRow row = YieldOf({graded, ungraded, too_slow}, YieldBy::All)[0];
  EXPECT_EQ(row.units, 3);
  EXPECT_EQ(row.first_pass, 1);
  // Averaging only the two scores gives (80+70)/2 = 75; counting the unscored test as 0 would give
  // 50.
  EXPECT_EQ(row.mean_score, 75.0);  // the unscored test is no score of 0
}

TEST(ScoreDistributionTest, BinsPerModelFromTheLowestToTheHighestWithEmptyOnesBetween) {
  std::vector<ResultRecord> tests = ADayOfTheLine();
  // An unscored test adds no bin count: K2 stays at 2 in 60–64.
  tests.push_back(MadeUpResult("2026-12-11 13:00:00", std::nullopt, "SN-4", "K2", "FAIL"));
  // K1's scores 70, 94 and 96 span 70–99 in bins of five, with empty 75–89 bins kept between them.
  // The unmodelled test forms the "" group.
  const std::vector<ScoreBin> expected = {
      {"", 95, 99, 1},   {"K1", 70, 74, 1}, {"K1", 75, 79, 0}, {"K1", 80, 84, 0},
      {"K1", 85, 89, 0}, {"K1", 90, 94, 1}, {"K1", 95, 99, 1}, {"K2", 60, 64, 2},
  };
  EXPECT_EQ(ScoreDistribution(tests), expected);
  // A width of 100 puts every score from 0 to 99 into one bin per model.
  EXPECT_EQ(ScoreDistribution(tests, 100),
            (std::vector<ScoreBin>{{"", 0, 99, 1}, {"K1", 0, 99, 3}, {"K2", 0, 99, 2}}));
  EXPECT_TRUE(ScoreDistribution({}).empty());
}

TEST(ScoreDistributionTest, ANegativeScoreFallsInABinOfItsOwn) {
  const std::vector<ScoreBin> bins = ScoreDistribution(
      {MadeUpResult("2026-12-11 08:00:00", -3), MadeUpResult("2026-12-11 08:00:01", 2)});
  // -3 goes to -5..-1, so bins round down rather than toward zero, which would have put it into
  // 0..4.
  EXPECT_EQ(bins, (std::vector<ScoreBin>{{"", -5, -1, 1}, {"", 0, 4, 1}}));
}

}  // namespace
}  // namespace mqt
