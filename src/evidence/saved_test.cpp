/*
 * Reopens a saved capture recording, from a path or an open stream, and places its reports on a
 * fresh timeline using the settings its comment lines give. While the recording opens, every
 * comment line passes through CommentLines, which feeds the settings reader and picks out the
 * lost-reports count. PlaceOpened then reads the header, resolves the settings against the
 * overrides and the fallback, and places the reports through MeteredReader, so their timing is
 * measured in the same pass. The result is assembled in a local ReopenedTest and moved into `out`
 * last, so any error leaves `out` unchanged.
 */
#include "evidence/saved_test.h"

#include <charconv>
#include <cstdint>
#include <istream>
#include <string_view>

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
  // Each report is metered as the placement pulls it, so timing needs no second pass over the
  // file.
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

// The comment lines a reopened test keeps: its settings, and the reports the
// station's capture lost, as its recording says.
struct CommentLines {
  explicit CommentLines(std::string_view name) : settings(name) {}
  void Line(std::uint64_t line, std::string_view text) {
    settings.Line(line, text);
    // The prefix matches the " name: value" form that Line in test_evidence.cpp writes. A value
    // that is not a whole non-negative number is ignored and leaves the earlier count, which is 0
    // when there was none. A later valid line overwrites an earlier one.
    const std::string name = " " + std::string(recording_line::kLostReports) + ": ";
    if (!text.starts_with(name)) return;
    std::int64_t lost = 0;
    const char* begin = text.data() + name.size();
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(begin, end, lost);
    if (ec == std::errc() && stop == end && lost >= 0) lost_reports = lost;
  }
  RecordedSettingsReader settings;
  std::int64_t lost_reports = 0;
};

// Places what `opened` reads with the settings of its comment lines, which
// `settings_lines` took as they were read.
std::string PlaceOpened(OpenedRecording& opened, const CommentLines& comment_lines,
                        const std::string& path, const RecordedSettings& overrides,
                        const TestSettings& fallback, ReopenedTest& out) {
  const RecordedSettingsReader& settings_lines = comment_lines.settings;
  RecordingReader& reader = *opened.reader;
  if (!reader.ReadHeader()) return reader.error();
  // Settings errors are checked only after the header is read, because the settings lines are
  // collected while it is read.
  if (!settings_lines.error().empty()) return settings_lines.error();
  ReopenedTest test;
  // Overrides first replace the recorded lines, and the fallback then fills whatever is still
  // unset.
  test.settings = SettingsOrFallback(Overridden(settings_lines.settings(), overrides), fallback);
  PlacementSettings placement;
  placement.slot_length = test.settings.slot_length;
  placement.last_position = test.settings.last_position;
  placement.bit_width = test.settings.wave_range + 8;
  // The placement settings are checked before the timeline is allocated or any report is read, so
  // bad settings fail early with the file name.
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
  test.broken_stamps = placed.broken_stamps;
  test.comments = reader.comments();
  // The reader's error is checked only after placement has read the whole file, so a fault
  // anywhere in the file rejects the test.
  if (!reader.error().empty()) return reader.error();
  // The two loss counts are added: 3 from the lost-reports line and 2 frames the file says were
  // dropped give 5.
  test.timing = meter.Result(comment_lines.lost_reports + reader.lost_frames());
  test.device = reader.device();
  // A file that names no device falls back to the device the mouse-entry setting names, when that
  // setting is present.
  if (test.device.name.empty() && settings_lines.settings().mouse_entry)
    test.device = DeviceOfEntry(*settings_lines.settings().mouse_entry);
  out = std::move(test);
  return {};
}

}  // namespace

std::string ReopenRecording(const std::string& path, const RecordedSettings& overrides,
                            const TestSettings& fallback, ReopenedTest& out) {
  // Taken first: a file that changes while it is read no longer matches it.
  const std::optional<FileStamp> stamp = StampOfFile(path);
  // Only the settings lines of the comment block are kept, however long it is.
  CommentLines settings_lines(path);
  OpenedRecording opened;
  if (std::string error = OpenRecording(
          path, opened,
          [&](std::uint64_t line, std::string_view text) { settings_lines.Line(line, text); });
      !error.empty()) {
    return error;
  }
  std::string error = PlaceOpened(opened, settings_lines, path, overrides, fallback, out);
  // The stamp is set only on success. By then PlaceOpened has already moved the test into `out`.
  if (error.empty()) out.stamp = stamp;
  return error;
}

// A stream has no file stamp, so the stamp of a test reopened this way stays unset.
std::string ReopenRecording(std::unique_ptr<std::istream> in, const std::string& name,
                            const RecordedSettings& overrides, const TestSettings& fallback,
                            ReopenedTest& out) {
  CommentLines settings_lines(name);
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
