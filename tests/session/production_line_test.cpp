// Production mode's decisions without a window: what a scan turns into (the
// unit's test settings, or the first reason it starts none, in the order an
// operator mends them), the operator's name, and a retest known from the log
// or from this run.
#include "session/production_line.h"

#include <gtest/gtest.h>

namespace mqt {
namespace {

const std::string kUnit = "HID\\VID_F0A1&PID_C077\\USB-0000_00_14.0-2  :  USB_MOUSE_Quality_Test";

ModelFile Models() {
  return ParseModelFile(
      "Kestrel K2: lowest-score=85 usb-id=VID_F0A1&PID_C077 serial-pattern=K2-[0-9]{6}\n"
      "Corvid Glider 3: lowest-score=80\n",
      "models.txt");
}

TestSessionSettings Window(const std::string& entry = kUnit) {
  TestSessionSettings s;
  s.mouse_entry = entry;
  s.operator_mode = "Expert";
  s.console.interval_text = "08";
  s.console.wave_range = 2;
  s.last_position = 1180;
  s.screen_width = 1280;
  s.save_recording = false;
  return s;
}

TEST(ProductionLine, AScanBecomesTheUnitsTestOrSaysWhyNot) {
  struct Case {
    const char* name;
    std::string operator_name;  // "" none given
    std::string model;          // "" none chosen
    std::string typed;
    bool listed;
    std::string entry;
    ProductionLine::Refusal refusal;
  };
  const std::string other = "HID\\VID_F0B2&PID_0084\\X  :  Corvid";
  const Case cases[] = {
      {"no operator, first of all", "", "", "", false, kUnit, {kScanNoOperator, {}}},
      {"no model", "Ana", "", "K2-000042", true, kUnit, {kScanNoModel, {}}},
      {"empty scan", "Ana", "Kestrel K2", " ", true, kUnit, {kScanEmpty, {}}},
      {"control characters",
       "Ana",
       "Kestrel K2",
       "\x02K2-000042",
       true,
       kUnit,
       {kScanNotPrintable, {}}},
      {"too long", "Ana", "Kestrel K2", std::string(65, '1'), true, kUnit, {kScanTooLong, {}}},
      {"another label",
       "Ana",
       "Kestrel K2",
       "4006381333931",
       true,
       kUnit,
       {kScanNotOfModel, {"4006381333931", "Kestrel K2"}}},
      {"no mouse listed", "Ana", "Kestrel K2", "K2-000042", false, kUnit, {kScanNoMouse, {}}},
      {"another model's mouse",
       "Ana",
       "Kestrel K2",
       "K2-000042",
       true,
       other,
       {kScanWrongMouse, {"VID_F0B2&PID_0084", "Kestrel K2", "VID_F0A1&PID_C077"}}},
      {"a model without IDs takes any mouse", "Ana", "Corvid Glider 3", "CG-1", true, other, {}},
      {"starts", "Ana", "Kestrel K2", " K2-000042 ", true, kUnit, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProductionLine line(Models(), "line-3");
    if (!c.operator_name.empty()) {
      ASSERT_TRUE(line.SetOperator(c.operator_name));
    }
    if (!c.model.empty()) {
      ASSERT_TRUE(line.ChooseModel(c.model));
    }
    const ProductionLine::Start start = line.Scan(c.typed, c.listed, Window(c.entry));
    EXPECT_EQ(start.refusal.key, c.refusal.key);
    EXPECT_EQ(start.refusal.values, c.refusal.values);
    EXPECT_EQ(start.settings.has_value(), c.refusal.key.empty());
  }
}

// The unit's test: graded as an operator's test with the 8 ms interval and
// ended with the graded stretch, its recording kept; the rest as the window
// gives it.
TEST(ProductionLine, TheUnitsTestSettings) {
  ProductionLine line(Models(), "line-3");
  ASSERT_TRUE(line.SetOperator("  Ana Ferreira (badge 17) "));
  ASSERT_TRUE(line.ChooseModel("Kestrel K2"));
  const ProductionLine::Start start = line.Scan("K2-000042", true, Window());
  ASSERT_TRUE(start.settings.has_value());
  const TestSessionSettings& s = *start.settings;
  EXPECT_EQ(s.operator_mode, "");
  EXPECT_EQ(s.console.interval_text, "8");
  EXPECT_EQ(s.console.wave_range, 2);
  // The timeline's end stays the window's; the test ends past the graded stretch.
  EXPECT_EQ(s.last_position, 1180);
  EXPECT_EQ(PlacementOf(s).end_past_position, 961);
  EXPECT_EQ(s.screen_width, 1280);
  EXPECT_TRUE(s.save_recording);
  ASSERT_TRUE(s.unit.has_value());
  EXPECT_EQ(s.unit->serial, "K2-000042");
  EXPECT_EQ(s.unit->model.name, "Kestrel K2");
  EXPECT_EQ(s.unit->operator_name, "Ana Ferreira (badge 17)");
  EXPECT_EQ(s.unit->station, "line-3");
  EXPECT_FALSE(s.unit->retest);
}

TEST(ProductionLine, OperatorNamesAsABadgeOrAPersonGivesThem) {
  ProductionLine line(Models(), "line-3");
  for (const std::string& refused :
       {std::string(), std::string("   "), std::string(65, 'a'), std::string("Ana\nBo")}) {
    EXPECT_FALSE(line.SetOperator(refused)) << refused;
  }
  EXPECT_EQ(line.operator_name(), "");
  EXPECT_TRUE(line.SetOperator("0042"));
  EXPECT_FALSE(line.SetOperator(""));
  EXPECT_EQ(line.operator_name(), "0042");
}

// A serial in the results log, or tested in this run, is tested again as a
// retest; the first finished test of a serial makes it known.
TEST(ProductionLine, RetestsFromTheLogAndFromThisRun) {
  ProductionLine line(Models(), "line-3");
  ASSERT_TRUE(line.SetOperator("Ana"));
  ASSERT_TRUE(line.ChooseModel("Kestrel K2"));
  line.ReadResultsLog(ResultsLogHeader() +
                          "2026-12-10 09:00:00,m,scored,91,A+,34,0,r.csv,K2-000007,Kestrel K2,bo,"
                          "line-4,v,PASS,,no\n",
                      "2026-12-11");
  const auto retest = [&](const std::string& serial) {
    return line.Scan(serial, true, Window()).settings->unit->retest;
  };
  EXPECT_TRUE(retest("K2-000007"));
  EXPECT_FALSE(retest("K2-000042"));

  TestSessionResult finished;
  finished.outcome.started = {2026, 12, 11, 14, 3, 22};
  finished.outcome.production = {"K2-000042", "Kestrel K2", "Ana", "line-3",
                                 "v",         "FAIL",       "x",   false};
  line.Finished(finished);
  EXPECT_TRUE(retest("K2-000042"));
  EXPECT_EQ(line.Day("2026-12-11"), (DayCount{1, 0, 1, 0}));
  // A test that started no production unit counts for nothing.
  line.Finished(TestSessionResult{});
  EXPECT_EQ(line.Day("2026-12-11").tested, 1);
}

}  // namespace
}  // namespace mqt
