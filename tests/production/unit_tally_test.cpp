// The units a station knows: a serial tested before, by any station sharing
// the log, makes a retest; the day's count is this station's production
// tests of the day, and a new day starts at zero.
#include "production/unit_tally.h"

#include <gtest/gtest.h>

namespace mqt {
namespace {

const char* const kHeader =
    "date_time,mouse_entry,verdict,score,grade,d_value,lost_reports,recording,serial,model,"
    "operator,station,limits_version,production_verdict,failed_limits,retest\n";

TEST(UnitTally, ReadsTheDaysCountAndTheSerialsFromTheLog) {
  const std::string log =
      std::string(kHeader) +
      "2026-12-10 17:00:00,m,scored,90,A+,35,0,r.csv,SN-1,K2,ana,line-3,v,PASS,,no\n"
      "2026-12-11 08:00:00,m,scored,90,A+,35,0,r.csv,SN-2,K2,ana,line-3,v,PASS,,no\n"
      "2026-12-11 08:01:00,m,MsgFailScore,,,,0,r.csv,SN-3,K2,ana,line-3,v,FAIL,\"no score: x; "
      "y\",no\n"
      "2026-12-11 08:02:00,m,scored,91,A+,34,0,r.csv,SN-3,K2,ana,line-3,v,PASS,,yes\n"
      "2026-12-11 08:03:00,m,scored,91,A+,34,0,r.csv,SN-4,K2,bo,line-4,v,PASS,,no\n"
      "2026-12-11 08:04:00,m,scored,91,A+,34,0,r.csv,,,,,,,,\n"
      "2026-12-11 08:05\n";
  UnitTally tally("line-3");
  tally.ReadLog(log, "2026-12-11");
  EXPECT_EQ(tally.Day("2026-12-11"), (DayCount{3, 2, 1, 1}));
  for (const char* serial : {"SN-1", "SN-2", "SN-3", "SN-4"}) EXPECT_TRUE(tally.Tested(serial));
  EXPECT_FALSE(tally.Tested("SN-5"));
  EXPECT_FALSE(tally.Tested(""));

  tally.Add("2026-12-11", "SN-5", false, false);
  EXPECT_TRUE(tally.Tested("SN-5"));
  EXPECT_EQ(tally.Day("2026-12-11"), (DayCount{4, 2, 2, 1}));
  // Past midnight the count starts again; the serials stay known.
  EXPECT_EQ(tally.Day("2026-12-12"), DayCount{});
  tally.Add("2026-12-12", "SN-5", true, true);
  EXPECT_EQ(tally.Day("2026-12-12"), (DayCount{1, 1, 0, 1}));
}

TEST(UnitTally, ALogFromBeforeProductionModeOrNoneCountsNothing) {
  for (const std::string& log :
       {std::string(), std::string("date_time,mouse_entry,verdict,score,grade,d_value,lost_reports,"
                                   "recording\n2026-12-11 08:00:00,m,scored,90,A+,35,0,r.csv\n")}) {
    UnitTally tally("line-3");
    tally.ReadLog(log, "2026-12-11");
    EXPECT_EQ(tally.Day("2026-12-11"), DayCount{});
    EXPECT_FALSE(tally.Tested("r.csv"));
  }
}

}  // namespace
}  // namespace mqt
