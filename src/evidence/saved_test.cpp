#include "evidence/saved_test.h"

#include <charconv>
#include <istream>

#include "base/printable_text.h"
#include "base/recording_file.h"
#include "capture/recording_placement.h"
#include "evidence/shown_test.h"

namespace mqt {
namespace {

// Hands the reports on as it reads them and measures their timing.
class MeteredReader final : public RecordingReader {
 public:
  MeteredReader(RecordingReader& reader, ReportTimingMeter& meter)
      : reader_(reader), meter_(meter) {}
  bool ReadHeader() override { return reader_.ReadHeader(); }
  const std::vector<std::string>& comments() const override { return reader_.comments(); }
  bool Next(RecordedReport& report) override {
    if (!reader_.Next(report)) return false;
    meter_.Add(report);
    return true;
  }
  const std::string& error() const override { return reader_.error(); }
  std::int64_t lost_frames() const override { return reader_.lost_frames(); }

 private:
  RecordingReader& reader_;
  ReportTimingMeter& meter_;
};

// The reports the station's capture lost, as its recording's comment says.
std::int64_t RecordedLostReports(const std::vector<std::string>& comments) {
  const std::string name = " " + std::string(recording_line::kLostReports) + ": ";
  for (const std::string& comment : comments) {
    if (!comment.starts_with(name)) continue;
    std::int64_t lost = 0;
    const char* begin = comment.data() + name.size();
    const char* end = comment.data() + comment.size();
    const auto [stop, ec] = std::from_chars(begin, end, lost);
    if (ec == std::errc() && stop == end && lost >= 0) return lost;
  }
  return 0;
}

}  // namespace

std::string ReopenRecording(const std::string& path, const RecordedSettings& overrides,
                            const TestSettings& fallback, ReopenedTest& out) {
  // Taken first: a file that changes while it is read no longer matches it.
  const std::optional<FileStamp> stamp = StampOfFile(path);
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
  ReportTimingMeter meter;
  MeteredReader metered(reader, meter);
  PlacedRecording placed = PlaceRecording(metered, placement, test.settings.operator_mode,
                                          *test.timeline, test.settings.slot_carry);
  test.interval_lines = std::move(placed.interval_lines);
  test.combining = placed.combining;
  if (!reader.error().empty()) return reader.error();
  test.timing = meter.Result(RecordedLostReports(reader.comments()) + reader.lost_frames());
  test.device = reader.device();
  if (test.device.name.empty() && recorded.mouse_entry)
    test.device = DeviceOfEntry(*recorded.mouse_entry);
  test.stamp = stamp;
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
