#include "evidence/saved_test.h"

#include <istream>

#include "base/printable_text.h"
#include "base/recording_file.h"
#include "capture/recording_placement.h"

namespace mqt {

std::string ReopenRecording(const std::string& path, const RecordedSettings& overrides,
                            const TestSettings& fallback, ReopenedTest& out) {
  OpenedRecording opened;
  if (std::string error = OpenRecording(path, opened); !error.empty()) return error;
  RecordingReader& reader = *opened.reader;
  if (!reader.ReadHeader()) return reader.error();
  RecordedSettings recorded;
  if (std::string error = ReadRecordedSettings(reader.comments(), path, recorded); !error.empty()) {
    return error;
  }
  ReopenedTest test;
  test.settings = SettingsOrFallback(Overridden(recorded, overrides), fallback);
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
  test.comments = reader.comments();
  if (!reader.error().empty()) return reader.error();
  out = std::move(test);
  return {};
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
