#include "evidence/saved_test.h"

#include <cstdint>
#include <istream>
#include <string_view>

#include "base/printable_text.h"
#include "base/recording_file.h"
#include "capture/recording_placement.h"

namespace mqt {

namespace {

// Places what `opened` reads with the settings of its comment lines, which
// `settings_lines` took as they were read.
std::string PlaceOpened(OpenedRecording& opened, const RecordedSettingsReader& settings_lines,
                        const std::string& path, const RecordedSettings& overrides,
                        const TestSettings& fallback, ReopenedTest& out) {
  RecordingReader& reader = *opened.reader;
  if (!reader.ReadHeader()) return reader.error();
  if (!settings_lines.error().empty()) return settings_lines.error();
  ReopenedTest test;
  test.settings = SettingsOrFallback(Overridden(settings_lines.settings(), overrides), fallback);
  PlacementSettings placement;
  placement.slot_length = test.settings.slot_length;
  placement.last_position = test.settings.last_position;
  placement.bit_width = test.settings.wave_range + 8;
  if (std::string refusal = CheckPlacementSettings(placement); !refusal.empty()) {
    return PrintableText(path) + ": " + refusal;
  }
  test.timeline = std::make_unique<SampleTimeline>();
  PlacedRecording placed = PlaceRecording(reader, placement, test.settings.operator_mode,
                                          *test.timeline, test.settings.slot_carry);
  test.interval_lines = std::move(placed.interval_lines);
  test.combining = placed.combining;
  test.broken_stamps = placed.broken_stamps;
  test.comments = reader.comments();
  if (!reader.error().empty()) return reader.error();
  out = std::move(test);
  return {};
}

}  // namespace

std::string ReopenRecording(const std::string& path, const RecordedSettings& overrides,
                            const TestSettings& fallback, ReopenedTest& out) {
  // Only the settings lines of the comment block are kept, however long it is.
  RecordedSettingsReader settings_lines(path);
  OpenedRecording opened;
  if (std::string error = OpenRecording(
          path, opened,
          [&](std::uint64_t line, std::string_view text) { settings_lines.Line(line, text); });
      !error.empty()) {
    return error;
  }
  return PlaceOpened(opened, settings_lines, path, overrides, fallback, out);
}

std::string ReopenRecording(std::unique_ptr<std::istream> in, const std::string& name,
                            const RecordedSettings& overrides, const TestSettings& fallback,
                            ReopenedTest& out) {
  RecordedSettingsReader settings_lines(name);
  OpenedRecording opened = ReaderOfRecording(
      std::move(in), name,
      [&](std::uint64_t line, std::string_view text) { settings_lines.Line(line, text); });
  return PlaceOpened(opened, settings_lines, name, overrides, fallback, out);
}

AnalysisParams RegradeParams(const TestSettings& settings) {
  AnalysisParams params;
  params.operator_mode = settings.operator_mode;
  params.screen_width = settings.screen_width;
  params.interval_text = settings.interval_text;
  params.peak_threshold = settings.peak_threshold;
  params.active_language = settings.language;
  params.continue_ticked = false;
  return params;
}

}  // namespace mqt
