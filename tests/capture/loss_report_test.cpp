#include "capture/loss_report.h"

#include <gtest/gtest.h>

#include <map>

namespace mqt {
namespace {

// Each key's text names the key, so the report shows which texts it used.
std::string Text(std::string_view key) {
  static const std::map<std::string_view, std::string> texts = {
      {kMsgLostReports, "%1 lost"},        {kMsgLostBySystem, "system %1"},
      {kMsgLostQueueFull, "queue %1"},     {kMsgLostMalformed, "unreadable %1"},
      {kMsgLostBrokenStamps, "stamps %1"}, {kExpertLostReports, "Lost %1 (%2/%3/%4/%5)"}};
  return texts.at(key);
}

TEST(LossReport, NamesTheCountAndEachCause) {
  struct Case {
    CaptureLosses losses;
    std::string message;  // "" for no report at all
    std::string console_line;
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, "", ""},
      {{2, 0, 0, 0}, "2 lost\n\nsystem 2", "Lost 2 (2/0/0/0)"},
      {{0, 381, 0, 0}, "381 lost\n\nqueue 381", "Lost 381 (0/381/0/0)"},
      {{0, 0, 1, 0}, "1 lost\n\nunreadable 1", "Lost 1 (0/0/1/0)"},
      {{0, 0, 0, 2}, "2 lost\n\nstamps 2", "Lost 2 (0/0/0/2)"},
      {{4, 10000000000, 1, 1},
       "10000000006 lost\n\nsystem 4\n\nqueue 10000000000\n\nunreadable 1\n\nstamps 1",
       "Lost 10000000006 (4/10000000000/1/1)"},
  };
  for (const Case& c : cases) {
    const std::optional<LossReport> report = ReportLosses(c.losses, Text);
    ASSERT_EQ(report.has_value(), !c.message.empty()) << c.message;
    if (!report) continue;
    EXPECT_EQ(report->message, c.message);
    EXPECT_EQ(report->console_line, c.console_line);
  }
}

TEST(LossReport, CountsFillTheirPlacesInAnyOrder) {
  // A translation may put the counts in another order, or one twice; a text
  // without places stays as it is.
  EXPECT_EQ(FillCounts("%2 of %1, %2", {7, 3}), "3 of 7, 3");
  EXPECT_EQ(FillCounts("no counts", {5}), "no counts");
  EXPECT_EQ(FillCounts("", {5}), "");
}

}  // namespace
}  // namespace mqt
