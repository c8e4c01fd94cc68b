// A test's report rate, as production mode judges it and the results keep
// it: pauses and stamps that run backward do not move it.
#include "evidence/measured_report_rate.h"

#include <gtest/gtest.h>

namespace mqt {
namespace {

std::vector<RecordedReport> Stamps(std::int64_t frequency, const std::vector<std::int64_t>& at) {
  std::vector<RecordedReport> reports;
  for (const std::int64_t t : at) reports.push_back({frequency, t, 1, 0});
  return reports;
}

TEST(MeasuredReportRate, OneSecondOverTheMedianSpacing) {
  struct Case {
    const char* what;
    std::vector<RecordedReport> reports;
    std::optional<double> rate;
  };
  const Case cases[] = {
      {"steady 1000 Hz", Stamps(1'000'000, {0, 1000, 2000, 3000, 4000}), 1000.0},
      {"a pause in the stroke changes nothing",
       Stamps(1'000'000, {0, 1000, 2000, 900'000, 901'000, 902'000}), 1000.0},
      {"8000 Hz on a nanosecond counter", Stamps(1'000'000'000, {0, 125'000, 250'000, 375'000}),
       8000.0},
      {"125 Hz stamped a little off, in tenths", Stamps(3'000'000, {0, 24'001, 48'002}), 125.0},
      {"stamps running backward are skipped", Stamps(1000, {10, 5, 6, 7}), 1000.0},
      {"one report", Stamps(1000, {10}), std::nullopt},
      {"no time between reports", Stamps(1000, {10, 10, 10}), std::nullopt},
      {"no frequency", Stamps(0, {1, 2, 3}), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(MeasuredReportRate(c.reports), c.rate) << c.what;
}

}  // namespace
}  // namespace mqt
