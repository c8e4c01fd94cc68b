/*
 * Checks the per-language plans for the main window: the captions, logo file and hidden menu items
 * from `ApplyMainCaptions`, and the width changes from `LayoutByLanguage`. The plans are applied
 * to a map of the form's starting values, in the same order as the window applies them. The result
 * is compared with that start, so any change not listed in a case fails. The layout is applied
 * twice, which shows that its widths are set rather than added. Further tests cover caption keys,
 * a missing lookup, and how widths follow the screen width.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "shell/main_layout_tables.h"

namespace mqt {
namespace {

// Every key reads as "<key>"; one key is missing from the file.
std::string FakeLookup(std::string_view key) {
  // Simulates a key absent from the language file; `ReportRateLabelsTwoControls` expects an empty
  // caption for it.
  if (key == "MainForm->mm_About->Caption") return "";
  return "<" + std::string(key) + ">";
}

// The main window's controls as the form holds them, for the properties the
// language adjusts; the plans are applied to it as the window would.
struct Geometry {
  // The form's starting values, keyed by control and property. `Apply` fails on any change naming
  // a pair not in this map.
  std::map<std::pair<std::string, ControlProperty>, int> values{
      {{"tb_Record", ControlProperty::Width}, 105},
      {{"tb_Stop", ControlProperty::Width}, 88},
      {{"sb_ZoomIn", ControlProperty::Width}, 56},
      {{"sb_Fit", ControlProperty::Width}, 64},
      {{"sb_ZoomOut", ControlProperty::Width}, 56},
      {{"sb_SaveAs", ControlProperty::Width}, 96},
      {{"GroupBox1", ControlProperty::Left}, 400},
      {{"GroupBox1", ControlProperty::Width}, 600},
      {{"GroupBox3", ControlProperty::Left}, 200},
      {{"GroupBox3", ControlProperty::Width}, 190},
      {{"lb_Score", ControlProperty::Left}, 100},
      {{"lb_Suggest", ControlProperty::Width}, 500},
      {{"GroupBox2", ControlProperty::Width}, 90},
      {{"ImageLogo", ControlProperty::Width}, 80},
      {{"CoolBar1", ControlProperty::Width}, 300},
      {{"lb_ScoreLable", ControlProperty::Width}, 60},
      {{"lb_TestResult", ControlProperty::Width}, 60},
      {{"lb_ScoreLable", ControlProperty::FontPoints}, 18},
      {{"lb_TestResult", ControlProperty::FontPoints}, 18},
  };

  // `ASSERT_NE` only returns from `Apply`. The test then goes on and reports the remaining
  // mismatches. `ControlChange::Apply` computes the new value from the old one.
  void Apply(const std::vector<ControlChange>& changes) {
    for (const auto& c : changes) {
      auto it = values.find({c.control, c.property});
      ASSERT_NE(it, values.end()) << "plan names an unknown control " << c.control;
      it->second = c.Apply(it->second);
    }
  }
  int operator()(const std::string& control, ControlProperty p) const {
    return values.at({control, p});
  }
};

constexpr auto W = ControlProperty::Width;
constexpr auto L = ControlProperty::Left;
constexpr auto F = ControlProperty::FontPoints;

// `name` is only used for the test name. `expected` lists just the values that change; every other
// pair must keep its form value.
struct LanguageCase {
  const char* name;
  std::string language;
  std::string logo;
  bool app_help_hidden;
  // Expected after both steps on a 1280-pixel screen.
  std::map<std::pair<std::string, ControlProperty>, int> expected;
};

// Test names show the case, not its bytes.
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }

class MainCaptionsByLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(MainCaptionsByLanguage, AppliesLogoAdjustmentsAndLayout) {
  const LanguageCase& c = GetParam();
  const MainCaptionPlan plan = ApplyMainCaptions(c.language, FakeLookup);

  // Every language gets every caption, whatever its name.
  ASSERT_EQ(plan.captions.size(), 32u);
  // The first caption is the form's own title.
  EXPECT_EQ(plan.captions.front(), (CaptionText{"MainForm", "<MainForm->Caption>"}));
  EXPECT_EQ(plan.logo_file, c.logo);
  EXPECT_EQ(plan.hidden_and_disabled, c.app_help_hidden ? std::vector<std::string>{"mm_AppHelp"}
                                                        : std::vector<std::string>{});

  // `g` receives the plans; `form` stays untouched and supplies the baseline.
  Geometry g;
  g.Apply(plan.changes);
  g.Apply(LayoutByLanguage(c.language, 1280));
  // Twice, as every resize runs it again: widths are set, not changed.
  g.Apply(LayoutByLanguage(c.language, 1280));

  Geometry form;
  // Walks every pair in the form, so an unexpected change to an unlisted value fails too.
  for (const auto& [control, value] : form.values) {
    const auto it = c.expected.find(control);
    const int want = it != c.expected.end() ? it->second : value;
    EXPECT_EQ(g.values.at(control), want)
        << control.first << " property " << static_cast<int>(control.second);
  }
}

// Worked example for English: `GroupBox1` first moves from a left of 400 to 440. The layout then
// sets its width to 1280 − 375 = 905, the same value `LayoutByLanguage` gives `ChineseT` at 1280.
// Names such as `" English"` are not valid test names, which is why each case has its own `name`.
INSTANTIATE_TEST_SUITE_P(
    Languages, MainCaptionsByLanguage,
    ::testing::Values(
        LanguageCase{"English",
                     "English",
                     "Eng_Logo.bmp",
                     true,
                     {{{"GroupBox3", W}, 230},
                      {{"lb_ScoreLable", W}, 100},
                      {{"lb_TestResult", W}, 100},
                      {{"lb_Score", L}, 140},
                      {{"GroupBox1", L}, 440},
                      // moved and narrowed first, then set from the screen
                      {{"GroupBox1", W}, 1280 - 375},
                      {{"lb_Suggest", W}, 1280 - 567},
                      {{"CoolBar1", W}, 1280 - 469},
                      {{"tb_Record", W}, 75},
                      {{"tb_Stop", W}, 83},
                      {{"sb_ZoomIn", W}, 71},
                      {{"sb_Fit", W}, 74},
                      {{"sb_ZoomOut", W}, 76}}},
        LanguageCase{"German",
                     "German",
                     "Eng_Logo.bmp",
                     true,
                     {{{"GroupBox2", W}, 58},
                      {{"ImageLogo", W}, 53},
                      {{"GroupBox3", L}, 82},
                      {{"GroupBox3", W}, 250},
                      {{"lb_ScoreLable", W}, 120},
                      {{"lb_TestResult", W}, 120},
                      {{"lb_Score", L}, 160},
                      {{"GroupBox1", L}, 342},
                      {{"GroupBox1", W}, 658},
                      {{"lb_Suggest", W}, 558},
                      {{"tb_Record", W}, 90},
                      {{"tb_Stop", W}, 83},
                      {{"sb_SaveAs", W}, 126}}},
        LanguageCase{"Russia",
                     "Russia",
                     "Eng_Logo.bmp",
                     true,
                     {{{"GroupBox2", W}, 58},
                      {{"ImageLogo", W}, 53},
                      {{"GroupBox3", L}, 82},
                      {{"GroupBox3", W}, 255},
                      {{"lb_ScoreLable", W}, 127},
                      {{"lb_TestResult", W}, 127},
                      {{"lb_Score", L}, 167},
                      {{"GroupBox1", L}, 349},
                      {{"GroupBox1", W}, 651},
                      {{"lb_Suggest", W}, 551},
                      {{"tb_Record", W}, 90},
                      {{"tb_Stop", W}, 118},
                      {{"sb_ZoomOut", W}, 66},
                      {{"sb_SaveAs", W}, 106},
                      {{"lb_ScoreLable", F}, 15},
                      {{"lb_TestResult", F}, 15}}},
        LanguageCase{"ChineseT",
                     "ChineseT",
                     "ChT_Logo.bmp",
                     false,
                     {{{"CoolBar1", W}, 814}, {{"GroupBox1", W}, 905}, {{"lb_Suggest", W}, 753}}},
        LanguageCase{"ChineseS",
                     "ChineseS",
                     "ChT_Logo.bmp",
                     false,
                     {{{"CoolBar1", W}, 814}, {{"GroupBox1", W}, 905}, {{"lb_Suggest", W}, 753}}},
        // Names are exact: these are other languages with captions only.
        LanguageCase{"Unknown", "Klingon", "", false, {}},
        LanguageCase{"LowerCase", "english", "", false, {}},
        LanguageCase{"LeadingBlank", " English", "", false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// `by_control` collapses repeated controls, so a size mismatch means one control got two captions.
// There are 32 captions but only 31 distinct keys, because `gb_ReportRate` and `lb_AverageRate`
// share "ReportRate".
TEST(ApplyMainCaptions, ReportRateLabelsTwoControls) {
  const MainCaptionPlan plan = ApplyMainCaptions("ChineseT", FakeLookup);
  std::map<std::string, std::string> by_control;
  for (const auto& c : plan.captions) by_control[c.control] = c.text;
  EXPECT_EQ(by_control.size(), plan.captions.size()) << "a control captioned twice";
  EXPECT_EQ(by_control["gb_ReportRate"], "<ReportRate>");
  EXPECT_EQ(by_control["lb_AverageRate"], "<ReportRate>");
  EXPECT_EQ(by_control["lb_Average"], "<Average>");
  EXPECT_EQ(by_control["cb_ShowReport"], "<Show>");
  // The help items take the keys of the old toolbar buttons.
  EXPECT_EQ(by_control["mm_Example"], "<MainForm->sb_Example->Caption>");
  EXPECT_EQ(by_control["mm_TestRules"], "<MainForm->sb_TestRule->Caption>");
  EXPECT_EQ(by_control["CoolBar1"], "<MainForm->CoolBar1->Bands->Items[0]->Text>");
  // A missing key is an empty caption.
  EXPECT_EQ(by_control["mm_About"], "");

  std::set<std::string_view> keys;
  for (const auto& k : MainCaptionKeys()) keys.insert(k.key);
  EXPECT_EQ(keys.size(), 31u);
}

// An empty `TextLookup` still yields every caption, each with empty text.
TEST(ApplyMainCaptions, NoLookupGivesEmptyCaptions) {
  const MainCaptionPlan plan = ApplyMainCaptions("English", TextLookup{});
  for (const auto& c : plan.captions) EXPECT_EQ(c.text, "") << c.control;
}

TEST(LayoutByLanguage, FollowsTheScreenWidthPixelForPixel) {
  struct Case {
    std::string language;
    int screen;
    std::vector<ControlChange> widths;
  };
  // The vectors are compared whole, so the order `CoolBar1`, `GroupBox1`, `lb_Suggest` and every
  // field of each change must match.
  const auto widths = [](int coolbar, int groupbox1, int suggest) {
    return std::vector<ControlChange>{{"CoolBar1", W, false, coolbar},
                                      {"GroupBox1", W, false, groupbox1},
                                      {"lb_Suggest", W, false, suggest}};
  };
  // The result panel of these languages ends at the screen's edge only where
  // the screen is narrower than the design.
  const auto panel = [](int groupbox1, int suggest) {
    return std::vector<ControlChange>{{"GroupBox1", W, false, groupbox1},
                                      {"lb_Suggest", W, false, suggest}};
  };
  // Each width is the screen width minus a fixed amount per language. `ChineseT` at 1024 gives
  // 1024 − 466 = 558, 1024 − 375 = 649 and 1024 − 527 = 497. German changes nothing at 1014 and
  // above. At 1013 it gives 1013 − 317 = 696 and 1013 − 469 = 544. A language with no table gets
  // no changes.
  const Case cases[] = {
      {"ChineseT", 1024, widths(558, 649, 497)},
      {"ChineseS", 1025, widths(559, 650, 498)},
      {"ChineseT", 800, widths(334, 425, 273)},
      {"English", 1024, widths(555, 649, 457)},
      {"Russia", 1280, {}},
      {"German", 1280, {}},
      {"German", 1014, {}},
      {"German", 1013, panel(696, 544)},
      {"German", 800, panel(483, 331)},
      {"Russia", 800, panel(476, 324)},
      {"Klingon", 800, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language + " on " + std::to_string(c.screen));
    EXPECT_EQ(LayoutByLanguage(c.language, c.screen), c.widths);
  }
}

}  // namespace
}  // namespace mqt
