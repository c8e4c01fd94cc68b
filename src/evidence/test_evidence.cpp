/*
 * Turns a finished test's settings and outcome into the text the station saves: the comment lines
 * of its recording, the recording's file name and one line of the CSV results log. OutcomeOf
 * gathers the outcome from the analysis result and the capture outcome. RecordingComments and
 * ResultsLogLine then render that outcome, and OneLine flattens each value so no value can split a
 * line.
 */
#include "evidence/test_evidence.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "base/device_entry.h"
#include "base/real_text.h"

namespace mqt {
namespace {

std::string TwoDigits(int value) {
  char buffer[16];
  // Pads to two digits, so 7 becomes "07"; the 16-byte buffer also holds any larger int.
  std::snprintf(buffer, sizeof buffer, "%02d", value);
  return buffer;
}

std::string CaptureEndName(CaptureEnd end) {
  switch (end) {
    case CaptureEnd::OwnerEnded:
      return "timeline full";
    case CaptureEnd::Stopped:
      return "stopped";
    case CaptureEnd::ReadFailed:
      return "read failed";
    case CaptureEnd::CompletionFailed:
      return "completion failed";
    case CaptureEnd::StartFailed:
      return "start failed";
  }
  // Reached only for a value outside the five named cases.
  return "unknown";
}

std::string OneLine(std::string_view value) {
  std::string line(value);
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return line;
}

std::string Line(std::string_view name, std::string_view value) {
  // Writes " name: value", the prefix form that CommentLines in saved_test.cpp looks for.
  return " " + std::string(name) + ": " + OneLine(value);
}

std::string Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

}  // namespace

std::string DateTimeText(const LocalDateTime& t) {
  return std::to_string(t.year) + "-" + TwoDigits(t.month) + "-" + TwoDigits(t.day) + " " +
         TwoDigits(t.hour) + ":" + TwoDigits(t.minute) + ":" + TwoDigits(t.second);
}

TestOutcome OutcomeOf(const AnalysisResult& result, const CaptureOutcome& capture,
                      const LocalDateTime& started) {
  TestOutcome outcome;
  outcome.started = started;
  outcome.capture_end = capture.end;
  outcome.lost_reports = capture.losses.Total();
  outcome.verdict = result.verdict;
  // The score, grade and difference caption are filled only for a scored result and otherwise keep
  // their defaults; this function never sets left_out_reports.
  if (result.score) {
    outcome.score = result.score->score;
    outcome.grade = Trimmed(result.score->grade);
    outcome.d_value = result.score->difference_caption;
  }
  return outcome;
}

std::vector<std::string> RecordingComments(const TestSettings& s, const TestOutcome& o) {
  namespace n = recording_line;
  std::vector<std::string> lines = {
      " Test recorded by the mouse quality test station; mouse-quality-analyze grades it again.",
      Line(n::kMouseEntry, s.mouse_entry),
      Line(n::kOperatorMode, s.operator_mode),
      Line(n::kSlotLength, DecimalText(s.slot_length)),
      Line(n::kIntervalText, s.interval_text),
      Line(n::kWaveRange, DecimalText(s.wave_range)),
      Line(n::kLastPosition, DecimalText(s.last_position)),
      Line(n::kPeakThreshold, DecimalText(s.peak_threshold)),
      Line(n::kLanguage, s.language),
      Line(n::kScreenWidth, DecimalText(s.screen_width)),
      Line(n::kSlotCarry, DecimalText(s.slot_carry)),
      Line(n::kStarted, DateTimeText(o.started)),
      Line(n::kCaptureEnd, CaptureEndName(o.capture_end)),
      Line(n::kLostReports, DecimalText(o.lost_reports)),
  };
  // The left-out line is written only when some reports were left out, and the score, grade and
  // d-value lines only when a score exists, so an unscored test carries none of them.
  if (o.left_out_reports > 0) {
    lines.push_back(Line(n::kLeftOutReports, DecimalText(o.left_out_reports)));
  }
  lines.push_back(Line(n::kVerdict, VerdictName(o.verdict)));
  if (o.score) {
    lines.push_back(Line(n::kScore, DecimalText(*o.score)));
    lines.push_back(Line(n::kGrade, o.grade));
    lines.push_back(Line(n::kDValue, o.d_value));
  }
  return lines;
}

std::string RecordingFileName(const LocalDateTime& t, std::string_view mouse_entry) {
  std::string name = std::to_string(t.year) + "-" + TwoDigits(t.month) + "-" + TwoDigits(t.day) +
                     "_" + TwoDigits(t.hour) + "-" + TwoDigits(t.minute) + "-" +
                     TwoDigits(t.second);
  // Example: the hardware ID "HID\VID_1A2B&PID_3C4D\" loses its trailing backslash and becomes
  // "HID-VID_1A2B-PID_3C4D". Any other byte outside letters, digits, '_', '-' and '.' becomes '_',
  // one per byte.
  std::string mouse = ChosenMouseOf(mouse_entry).hardware_id;
  while (!mouse.empty() && mouse.back() == '\\') mouse.pop_back();
  for (char& c : mouse) {
    const auto u = static_cast<unsigned char>(c);
    const bool keep = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') ||
                      u == '_' || u == '-' || u == '.';
    if (c == '\\' || c == '&') {
      c = '-';
    } else if (!keep) {
      c = '_';
    }
  }
  // A name of dots and dashes only would name no mouse (".." no file at all).
  const bool named = std::any_of(mouse.begin(), mouse.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
  // An empty ID also ends up here, so the file name always carries a mouse part.
  if (!named) mouse = "mouse";
  return name + "_" + mouse + ".csv";
}

std::string CsvField(std::string_view text) {
  // Quotes only when needed: a"b becomes "a""b", and plain text is returned unchanged.
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string ResultsLogHeader() {
  return "date_time,mouse_entry,verdict,score,grade,d_value,lost_reports,recording\n";
}

std::string ResultsLogLine(const TestSettings& s, const TestOutcome& o,
                           std::string_view recording_name) {
  const std::string fields[] = {
      DateTimeText(o.started),
      s.mouse_entry,
      VerdictName(o.verdict),
      o.score ? DecimalText(*o.score) : std::string(),
      o.grade,
      o.d_value,
      DecimalText(o.lost_reports),
      std::string(recording_name),
  };
  // A line end inside a field would break the one line per test.
  std::string line = CsvField(OneLine(fields[0]));
  // The fields follow the header's order, and a missing score leaves its field empty. OneLine runs
  // first, so quoting is only ever triggered by a comma or a quote.
  for (std::size_t k = 1; k < std::size(fields); ++k) line += "," + CsvField(OneLine(fields[k]));
  return line + "\n";
}

}  // namespace mqt
