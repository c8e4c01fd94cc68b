#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis_run.h"
#include "capture/record_placement.h"
#include "evidence/evidence_format.h"
#include "evidence/evidence_keeper.h"
#include "production/unit_judgement.h"
#include "session/console_options.h"

namespace mqt {

// The plot's columns a test leaves free at its right edge: a test is as long
// as the wave image is wide less this.
inline constexpr std::int32_t kPlotRightMargin = 50;
// The last timeline position of a test on a wave image this wide.
inline std::int32_t TestLengthFor(std::int32_t image_width) {
  return image_width - kPlotRightMargin;
}

// Everything a test reads from the station, taken once as it starts: nothing
// the operator changes afterwards reaches the running test.
struct TestSessionSettings {
  // The instance ID the capture reads (the device list's text as typed), and
  // the list's own entry of that mouse, which the evidence names.
  std::string mouse;
  std::string mouse_entry;
  std::string operator_mode;
  // Interval text and wave range.
  ConsoleOptions console;
  // The test's length (TestLengthFor the wave image); the timeline bounds it.
  std::int32_t last_position = 964;
  std::int32_t peak_threshold = 10;
  bool realtime_display = true;
  std::string language = "English";
  std::int32_t screen_width = 1024;
  // Whether the test's recording is saved beside its results-log line.
  bool save_recording = true;
  // A production test's unit, judged by its model's limits as the test ends;
  // see ProductionSettings.
  std::optional<ProductionUnit> unit;

  bool operator==(const TestSessionSettings&) const = default;
};

// The settings of a production test of `unit`, from those the window would
// give: graded as an operator's test whatever the station's User setting
// (start threshold, swing check) with the 8 ms interval; its recording always
// kept, for the unit's evidence. The rest (mouse, wave range, last position,
// screen, language, peak threshold, realtime display) stays as given. The
// test ends once its graded stretch is captured (PlacementOf).
TestSessionSettings ProductionSettings(TestSessionSettings window, ProductionUnit unit);

// The settings a test runs with: those the window gives as its capture
// starts (after the mouse's filter steps, which may list it anew), for the
// mouse chosen when the test was accepted and, in production mode, as that
// unit's test.
TestSessionSettings SettingsAtCaptureStart(const TestSessionSettings& accepted,
                                           TestSessionSettings window);

// What placement of this test gets: slot length from the interval text
// (0 for one that is no whole number, which the start refuses), bit width
// from the wave range, and for a production test the end past the graded
// stretch (GradedEndPosition).
PlacementSettings PlacementOf(const TestSessionSettings& settings);
// What the analysis of this test gets; `continue_ticked` is read as it ends.
AnalysisParams AnalysisOf(const TestSessionSettings& settings, bool continue_ticked);
// What the evidence keeps of the settings, and what a recording without its
// settings lines is placed with: the test's settings as placement runs with
// them, from the slot carry the test starts from.
TestSettings EvidenceSettingsOf(const TestSessionSettings& settings, std::int32_t slot_carry);

// How a test ended, for whoever shows it.
struct TestSessionResult {
  CaptureOutcome capture;
  // The analysis; none when the start request failed and nothing was recorded.
  std::optional<AnalysisResult> analysis;
  // The settings and the outcome as the evidence keeps them.
  TestSettings settings;
  TestOutcome outcome;
  // The recording's file name, "" when none was saved (or not yet kept).
  std::string recording_name;
  // Evidence that could not be written and that the operator is to be told of.
  std::vector<EvidenceFailure> evidence_failures;
  // Every report the test read, as the mouse sent it.
  std::vector<RecordedReport> reports;
  // A production test's judgement; outcome.production holds its evidence.
  std::optional<UnitJudgement> judgement;
  // Whether its recording is to be kept (TestSessionSettings::save_recording).
  bool save_recording = true;

  bool Recorded() const { return analysis.has_value(); }
};

}  // namespace mqt
