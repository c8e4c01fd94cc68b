#include "capture/stamp_guard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace mqt {
namespace {

constexpr std::int64_t kMicroseconds = 1'000'000;
constexpr std::int64_t kHour = 3600 * kMicroseconds;

// A stamp far off (a broken stamp, a clock stepped by hours) is left out and
// counted; what follows tells whether the stamp alone was wrong or the clock
// stepped, and time runs on evenly from the reports before it. Nearer stamps,
// a backward step included, go on as they came.
TEST(StampGuard, LeavesOutAStampFarFromTheReportsAroundIt) {
  struct Case {
    const char* name;
    std::vector<std::int64_t> stamps;
    std::vector<std::int64_t> passed;  // the stamps that went on, as moved
    std::int64_t broken;
  };
  const std::int64_t t = 10 * kHour;
  const Case cases[] = {
      {"steady", {t, t + 1000, t + 2000}, {t, t + 1000, t + 2000}, 0},
      {"a pause under an hour", {t, t + kHour - 1}, {t, t + kHour - 1}, 0},
      {"backward a little", {t, t + 1000, t + 500, t + 1500}, {t, t + 1000, t + 500, t + 1500}, 0},
      {"one stamp far ahead", {t, t + 1000, t + 90 * kHour, t + 3000}, {t, t + 1000, t + 3000}, 1},
      {"one stamp far back", {t, t + 1000, 0, t + 3000}, {t, t + 1000, t + 3000}, 1},
      {"one stamp just beyond an hour", {t, t + kHour + 1, t + 2000}, {t, t + 2000}, 1},
      // The first report on the new clock is left out; the next one lies as
      // far after the reports before as it did after that one.
      {"clock stepped ahead",
       {t, t + 1000, t + 5 * kHour, t + 5 * kHour + 1000, t + 5 * kHour + 3000},
       {t, t + 1000, t + 2000, t + 4000},
       1},
      {"clock stepped back",
       {t, t + 1000, t - 3 * kHour, t - 3 * kHour + 8000},
       {t, t + 1000, t + 9000},
       1},
      {"two broken in a row",
       {t, t + 1000, t + 2 * kHour, t + 4 * kHour, t + 2000},
       {t, t + 1000, t + 2000},
       2},
      {"broken as the capture ends", {t, t + 1000, 7}, {t, t + 1000}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StampGuard guard;
    std::vector<CaptureRecord> out;
    for (std::size_t i = 0; i < c.stamps.size(); ++i)
      guard.Add({kMicroseconds, c.stamps[i], "r" + std::to_string(i), 1, 0}, out);
    guard.Finish();
    std::vector<std::int64_t> passed;
    for (const CaptureRecord& r : out) passed.push_back(r.timestamp);
    EXPECT_EQ(passed, c.passed);
    EXPECT_EQ(guard.broken(), c.broken);
  }
}

// Stamps of another counter, or of none, are not judged against the ones
// before: a report with no frequency goes on, and a new counter starts afresh.
TEST(StampGuard, AnotherCounterStartsAfresh) {
  StampGuard guard;
  std::vector<CaptureRecord> out;
  guard.Add({kMicroseconds, 5, "a", 1, 0}, out);
  guard.Add({0, 1, "no counter", 1, 0}, out);
  guard.Add({10 * kMicroseconds, 900 * kHour, "b", 1, 0}, out);
  guard.Add({10 * kMicroseconds, 900 * kHour + 10, "c", 1, 0}, out);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[2].timestamp, 900 * kHour);
  EXPECT_EQ(guard.broken(), 0);
}

}  // namespace
}  // namespace mqt
