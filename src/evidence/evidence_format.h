#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/analysis_run.h"
#include "base/local_date_time.h"
#include "capture/capture_loop.h"

namespace mqt {

// What placing and grading a test again needs, as the test ran.
struct TestSettings {
  std::string mouse_entry;  // the device list's text: instance ID, "  :  ", description
  std::string operator_mode;
  std::int32_t slot_length = 8;     // milliseconds per timeline position, for placement
  std::string interval_text = "8";  // the "Interval (ms)" field as the analysis read it
  std::int32_t wave_range = 0;      // the range list's index, for drawing
  std::int32_t last_position = 964;
  std::int32_t peak_threshold = 10;
  std::string language = "English";
  std::int32_t screen_width = 1024;
  std::int32_t slot_carry = 0;  // the test capture's slot carry when the test started

  bool operator==(const TestSettings&) const = default;
};

// "2026-12-11 14:03:22".
std::string DateTimeText(const LocalDateTime& time);
// "2026-12-11T14:03:22+01:00": the local time with its offset from UTC; ""
// when the offset is not known.
std::string OffsetDateTimeText(const LocalDateTime& time);

// How the recording's capture-end line names the way a capture ended
// ("timeline full", "stopped", ...), and the end such a name stands for.
std::string CaptureEndName(CaptureEnd end);
std::optional<CaptureEnd> CaptureEndNamed(std::string_view name);

// What production mode knows of a test: the unit, who tested it where, the
// limits it was judged by and the judgement. Empty outside production mode.
struct ProductionFields {
  std::string serial;
  std::string model;
  std::string operator_name;
  std::string station;
  std::string limits_version;
  std::string verdict;        // "PASS", "FAIL", "ABORTED" or "ERROR"
  std::string failed_limits;  // the limits it failed (or why it ended), in words, "; " between them
  std::optional<bool> retest;

  // A production test always has its unit's serial.
  bool Set() const { return !serial.empty(); }
  bool operator==(const ProductionFields&) const = default;
};

// Whether a production verdict is a test of its unit: PASS or FAIL. An
// ABORTED or ERROR test says nothing of the unit; it counts in no yield, no
// day's count and makes no later test a retest.
bool CountsAsTest(std::string_view production_verdict);

// How a finished test came out.
struct TestOutcome {
  // The test's identity from the moment it ended: its results-log line, its
  // recording and its database row carry it. "" for a test older than that.
  std::string uuid;
  LocalDateTime started;
  CaptureEnd capture_end = CaptureEnd::OwnerEnded;
  std::int64_t lost_reports = 0;
  // Reports that awaited movement and were not kept (CapturedReports).
  std::int64_t left_out_reports = 0;
  Verdict verdict = Verdict::NotRun;
  // Set for a scored test only.
  std::optional<std::int32_t> score;
  std::string grade;    // grade letters without their leading blanks; "" below 75
  std::string d_value;  // the D value as the plot shows it ("31.7")
  // Set by production mode only.
  ProductionFields production;
};

// The outcome of an analysis run, for a test that started at `started`.
TestOutcome OutcomeOf(const AnalysisResult& result, const CaptureOutcome& capture,
                      const LocalDateTime& started);

// Names of the comment lines a saved test carries, "# <name>: <value>". The
// reader knows the settings; the rest is for the people who read the file.
namespace recording_line {
inline constexpr std::string_view kMouseEntry = "mouse-entry";
inline constexpr std::string_view kOperatorMode = "operator-mode";
inline constexpr std::string_view kSlotLength = "slot-length";
inline constexpr std::string_view kIntervalText = "interval-text";
inline constexpr std::string_view kWaveRange = "wave-range";
inline constexpr std::string_view kLastPosition = "last-position";
inline constexpr std::string_view kPeakThreshold = "peak-threshold";
inline constexpr std::string_view kLanguage = "language";
inline constexpr std::string_view kScreenWidth = "screen-width";
inline constexpr std::string_view kSlotCarry = "slot-carry";
inline constexpr std::string_view kStarted = "started";
inline constexpr std::string_view kCaptureEnd = "capture-end";
inline constexpr std::string_view kLostReports = "lost-reports";
inline constexpr std::string_view kLeftOutReports = "reports-left-out";
inline constexpr std::string_view kVerdict = "verdict";
inline constexpr std::string_view kScore = "score";
inline constexpr std::string_view kGrade = "grade";
inline constexpr std::string_view kDValue = "d-value";
// Production mode's lines, after the outcome; only a production test has them.
inline constexpr std::string_view kSerial = "serial";
inline constexpr std::string_view kModel = "model";
inline constexpr std::string_view kOperator = "operator";
inline constexpr std::string_view kStation = "station";
inline constexpr std::string_view kLimitsVersion = "limits-version";
inline constexpr std::string_view kProductionVerdict = "production-verdict";
inline constexpr std::string_view kFailedLimits = "failed-limits";
inline constexpr std::string_view kRetest = "retest";
// The test's identity and its start with the offset from UTC, after the rest.
inline constexpr std::string_view kResultUuid = "result-uuid";
inline constexpr std::string_view kStartedAt = "started-at";
}  // namespace recording_line

// The comment lines of a saved test (each without its '#'): a title line, the
// settings, then the outcome, then a production test's lines. A value is written as it stands after
// ": ", so blanks around it count (an operator mode of "Expert " is no Expert mode); a line end
// inside a value is written as a blank, as a comment is one line.
std::vector<std::string> RecordingComments(const TestSettings& settings,
                                           const TestOutcome& outcome);

// "2026-12-11_14-03-22_HID-VID_1A2B-PID_0001.csv": the start time and the
// mouse's hardware ID, with every character a file name should not hold
// replaced ('\' and '&' by '-', others by '_').
std::string RecordingFileName(const LocalDateTime& started, std::string_view mouse_entry);

// What Save Result offers for a test's picture: the unit's serial (or, with
// none, the mouse's hardware ID), when the test started and its score:
// "SN-0042_2026-12-11_14-03-22_92.bmp"; "no-score" for a test not scored.
std::string ResultPictureName(const TestSettings& settings, const TestOutcome& outcome);

// `text` made fit for a file name: '\' and '&' become '-', every other
// character but letters, digits, '_', '-' and '.' becomes '_', trailing
// '\' go. "" when no letter or digit is left.
std::string FileNamePart(std::string_view text);

// The results log: a header line, then one line per finished test. Lines end
// in LF; fields are quoted as CSV wants when they hold a comma, a quote or a
// line end. Production mode's columns come after the first eight, which keep
// their order; they are empty for a test outside production mode. The
// test's identity (uuid) and its start with its offset from UTC (started_at)
// come last; readers find every column by the header's name.
std::string ResultsLogHeader();
std::string ResultsLogLine(const TestSettings& settings, const TestOutcome& outcome,
                           std::string_view recording_name);

// One CSV field, quoted when it must be.
std::string CsvField(std::string_view text);
// The fields of one CSV line, quotes read as the results log writes them.
std::vector<std::string> CsvLineFields(const std::string& line);

// How the results log and the recording write a retest: "yes" or "no".
std::string RetestText(bool retest);

}  // namespace mqt
