// Judging a unit by its model's limits: a pass only for a test that ended by
// itself, was scored and meets every limit set; every failed limit named,
// not only the first, in words the evidence keeps. A test that did not run
// to its end is no verdict on the unit: ABORTED or ERROR, with its cause.
#include "production/unit_judgement.h"

#include <gtest/gtest.h>

namespace mqt {
namespace {

using Kind = FailedLimit::Kind;

ModelLimits K2() {
  ModelLimits m;
  m.name = "Kestrel K2";
  m.lowest_score = 85;
  m.most_lost_reports = 0;
  m.report_rate_hz = 125;
  m.rate_tolerance = RateTolerance{10, true};
  return m;
}

UnitMeasures Good() {
  UnitMeasures u;
  u.capture_end = CaptureEnd::OwnerEnded;
  u.verdict = Verdict::Scored;
  u.score = 92;
  u.lost_reports = 0;
  u.report_rate_hz = 125.0;
  return u;
}

TEST(UnitJudgement, PassesOnlyWhatMeetsEveryLimit) {
  struct Case {
    const char* name;
    UnitMeasures measures;
    ModelLimits limits;
    std::vector<std::string> words;  // the failed limits, or the cause; none: PASS
    UnitVerdict verdict = UnitVerdict::Fail;
  };
  std::vector<Case> cases;
  cases.push_back({"a good unit", Good(), K2(), {}, UnitVerdict::Pass});
  {
    UnitMeasures u = Good();
    u.score = 85;
    u.report_rate_hz = 112.5;  // the edges themselves pass
    cases.push_back({"score and rate on their edges", u, K2(), {}, UnitVerdict::Pass});
  }
  {
    UnitMeasures u = Good();
    u.score = 84;
    u.lost_reports = 3;
    u.report_rate_hz = 150.04;
    cases.push_back({"every limit failed at once",
                     u,
                     K2(),
                     {"score 84, below the lowest score 85", "3 reports lost, more than 0",
                      "report rate 150 Hz, outside 125 Hz +/- 10% (112.5 to 137.5 Hz)"}});
  }
  {
    UnitMeasures u = Good();
    u.verdict = Verdict::FewPeak;
    u.score.reset();
    u.report_rate_hz.reset();
    cases.push_back(
        {"not scored, rate unknown",
         u,
         K2(),
         {"no score: too few large swings", "report rate not measured: too few reports"}});
  }
  {
    UnitMeasures u = Good();
    u.capture_end = CaptureEnd::Stopped;
    u.verdict = Verdict::FailScore;
    u.score.reset();
    cases.push_back({"stopped by the operator",
                     u,
                     K2(),
                     {"stopped before the test's end"},
                     UnitVerdict::Aborted});
  }
  {
    UnitMeasures u = Good();
    u.capture_end = CaptureEnd::ReadFailed;
    u.verdict = Verdict::TooSlow;
    u.score.reset();
    cases.push_back({"the mouse went away",
                     u,
                     K2(),
                     {"the mouse could not be read to the test's end"},
                     UnitVerdict::Error});
  }
  {
    UnitMeasures u = Good();
    u.capture_end = CaptureEnd::Stopped;
    u.no_movement = true;
    u.verdict = Verdict::FailScore;
    u.score.reset();
    ModelLimits k2 = K2();
    k2.start_within_s = 7;
    cases.push_back(
        {"no movement within the limit", u, k2, {"no movement within 7 s"}, UnitVerdict::Aborted});
  }
  {
    UnitMeasures u = Good();
    u.verdict = Verdict::NotRun;
    u.score.reset();
    cases.push_back({"not graded", u, K2(), {"not graded: the interval is not 8 ms"}});
  }
  {
    ModelLimits loose;
    loose.name = "Loose";
    loose.lowest_score = 60;
    UnitMeasures u = Good();
    u.score = 61;
    u.lost_reports = 500;
    u.report_rate_hz.reset();
    cases.push_back({"limits not set are not checked", u, loose, {}, UnitVerdict::Pass});
  }
  {
    ModelLimits hertz = K2();
    hertz.rate_tolerance = RateTolerance{2.5, false};
    UnitMeasures u = Good();
    u.report_rate_hz = 127.6;
    cases.push_back({"a tolerance in hertz",
                     u,
                     hertz,
                     {"report rate 127.6 Hz, outside 125 Hz +/- 2.5Hz (122.5 to 127.5 Hz)"}});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const UnitJudgement j = JudgeUnit(c.measures, c.limits);
    std::vector<std::string> words;
    for (const FailedLimit& limit : j.failed) words.push_back(FailedLimitWords(limit));
    EXPECT_EQ(words, c.words);
    EXPECT_EQ(j.verdict, c.verdict);
    EXPECT_EQ(j.Passed(), c.verdict == UnitVerdict::Pass);
  }
}

TEST(UnitJudgement, TheEvidenceFieldsCarryTheUnitAndEveryFailedLimit) {
  ProductionUnit unit{"SN-0042", K2(), "Ana (badge 17)", "line-3", true};
  UnitMeasures u = Good();
  u.score = 70;
  u.lost_reports = 2;
  const ProductionFields failed = ProductionFieldsOf(unit, JudgeUnit(u, unit.model));
  EXPECT_EQ(failed, (ProductionFields{"SN-0042", "Kestrel K2", "Ana (badge 17)", "line-3",
                                      LimitsVersion(K2()), "FAIL",
                                      "score 70, below the lowest score 85; 2 reports lost, "
                                      "more than 0",
                                      true}));
  unit.retest = false;
  const ProductionFields passed = ProductionFieldsOf(unit, JudgeUnit(Good(), unit.model));
  EXPECT_EQ(passed.verdict, "PASS");
  EXPECT_EQ(passed.failed_limits, "");
  EXPECT_EQ(passed.retest, false);
}

TEST(UnitJudgement, ScreenWordsFillTheirValuesInTheLanguagesOrder) {
  EXPECT_EQ(FilledWords("%2 < %1 (%1)", {"84", "85"}), "85 < 84 (84)");
  EXPECT_EQ(FilledWords("no values", {}), "no values");
  EXPECT_STREQ(FailedLimitKey(Kind::ScoreTooLow), "LimitScore");
}

}  // namespace
}  // namespace mqt
