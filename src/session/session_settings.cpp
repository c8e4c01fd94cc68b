/*
 * Derives each consumer's view of one test's settings. Placement, analysis and evidence each get a
 * struct built from the same TestSessionSettings, and production tests are made by overriding the
 * window's settings. EvidenceSettingsOf reuses PlacementOf, so the slot length it keeps matches
 * the one placement used.
 */
#include "session/session_settings.h"

#include "analysis/graded_stretch.h"
#include "base/whole_number.h"

namespace mqt {

PlacementSettings PlacementOf(const TestSessionSettings& settings) {
  PlacementSettings placement;
  // An interval that is no whole number is refused like one below 1.
  placement.slot_length = WholeNumber(settings.console.interval_text).value_or(0);
  placement.last_position = settings.last_position;
  // The bit width is the wave range plus 8; for example, a wave range of 8 gives 16.
  placement.bit_width = settings.console.wave_range + 8;
  // Only a production test gets an end past position; otherwise placement keeps its default.
  if (settings.unit) placement.end_past_position = GradedEndPosition(settings.screen_width);
  return placement;
}

TestSessionSettings ProductionSettings(TestSessionSettings window, ProductionUnit unit) {
  window.operator_mode.clear();
  window.console.interval_text = std::string(kDefaultIntervalText);
  window.save_recording = true;
  window.unit = std::move(unit);
  return window;
}

TestSessionSettings SettingsAtCaptureStart(const TestSessionSettings& accepted,
                                           TestSessionSettings window) {
  window.mouse = accepted.mouse;
  // The window's current settings win, except for the mouse chosen at acceptance. A unit's test
  // reapplies ProductionSettings so that its overrides survive a window that changed meanwhile.
  if (accepted.unit) return ProductionSettings(std::move(window), *accepted.unit);
  return window;
}

AnalysisParams AnalysisOf(const TestSessionSettings& settings, bool continue_ticked) {
  AnalysisParams params;
  params.operator_mode = settings.operator_mode;
  params.screen_width = settings.screen_width;
  params.interval_text = settings.console.interval_text;
  params.peak_threshold = settings.peak_threshold;
  params.active_language = settings.language;
  params.continue_ticked = continue_ticked;
  return params;
}

TestSettings EvidenceSettingsOf(const TestSessionSettings& settings, std::int32_t slot_carry) {
  const PlacementSettings placement = PlacementOf(settings);
  TestSettings kept;
  kept.mouse_entry = settings.mouse_entry;
  kept.operator_mode = settings.operator_mode;
  kept.slot_length = placement.slot_length;
  kept.interval_text = settings.console.interval_text;
  kept.wave_range = settings.console.wave_range;
  // The kept last position goes through BoundedLastPosition, while placement received it
  // unbounded.
  kept.last_position = BoundedLastPosition(placement.last_position);
  kept.peak_threshold = settings.peak_threshold;
  kept.language = settings.language;
  kept.screen_width = settings.screen_width;
  kept.slot_carry = slot_carry;
  return kept;
}

}  // namespace mqt
