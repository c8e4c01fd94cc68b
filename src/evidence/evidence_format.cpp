/*
 * Turns a finished test's settings and outcome into the text the station keeps: the comment lines
 * of a recording, a results-log CSV line under a fixed header, and the names of the recording and
 * result-picture files. OutcomeOf gathers an analysis result and a capture outcome into a
 * TestOutcome. RecordingComments and ResultsLogLine both read that one outcome, so a new outcome
 * field reaches the recording or the log only where it is added to each. CaptureEndName and
 * CaptureEndNamed map capture ends to their recording text and back. CsvField and CsvLineFields
 * write and read the log's quoting.
 */
#include "evidence/evidence_format.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "base/device_entry.h"
#include "base/real_text.h"

namespace mqt {
namespace {

// %02d pads 0 to 9 to two digits ("7" becomes "07"); a value of 100 or more keeps all its digits,
// and 16 bytes hold any int.
std::string TwoDigits(int value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", value);
  return buffer;
}

// Each CR and LF becomes a blank, so "a\r\nb" becomes "a  b" and a value can never split its
// comment or log line in two.
std::string OneLine(std::string_view value) {
  std::string line(value);
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return line;
}

// Gives " name: value", the comment line without its '#', with the blank that SplitNamedLine
// expects after the colon.
std::string Line(std::string_view name, std::string_view value) {
  return " " + std::string(name) + ": " + OneLine(value);
}

// Takes off spaces only; tabs and other blanks stay.
std::string Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

}  // namespace

// These names are read back by exact match in CaptureEndNamed, so changing one makes older
// recordings' capture-end lines unreadable; OwnerEnded is written as "timeline full".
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
  // Reached only for a value outside the listed enumerators; "unknown" matches no end, so
  // CaptureEndNamed never returns one for it.
  return "unknown";
}

// Compares the name with each end's text in turn; the match is exact, so "Stopped" or " stopped"
// gives nullopt.
std::optional<CaptureEnd> CaptureEndNamed(std::string_view name) {
  for (const CaptureEnd end : {CaptureEnd::OwnerEnded, CaptureEnd::Stopped, CaptureEnd::ReadFailed,
                               CaptureEnd::CompletionFailed, CaptureEnd::StartFailed}) {
    if (CaptureEndName(end) == name) return end;
  }
  return std::nullopt;
}

std::string DateTimeText(const LocalDateTime& t) {
  return std::to_string(t.year) + "-" + TwoDigits(t.month) + "-" + TwoDigits(t.day) + " " +
         TwoDigits(t.hour) + ":" + TwoDigits(t.minute) + ":" + TwoDigits(t.second);
}

// For a four-digit year, index 10 of DateTimeText's result is the blank between date and time,
// which becomes 'T'; an offset of -330 minutes has magnitude 330, giving hours 05 and minutes 30,
// so "-05:30".
std::string OffsetDateTimeText(const LocalDateTime& t) {
  // "" tells RecordingComments and ResultsLogLine to leave started-at out or empty.
  if (!t.utc_offset_minutes) return {};
  const int offset = *t.utc_offset_minutes;
  const int magnitude = offset < 0 ? -offset : offset;
  std::string text = DateTimeText(t);
  text[10] = 'T';
  return text + (offset < 0 ? "-" : "+") + TwoDigits(magnitude / 60) + ":" +
         TwoDigits(magnitude % 60);
}

// Fills only what the analysis and capture give; uuid, left_out_reports and production stay at
// their defaults here.
TestOutcome OutcomeOf(const AnalysisResult& result, const CaptureOutcome& capture,
                      const LocalDateTime& started) {
  TestOutcome outcome;
  outcome.started = started;
  outcome.capture_end = capture.end;
  outcome.lost_reports = capture.losses.Total();
  outcome.verdict = result.verdict;
  // With no score, score stays unset and grade and d_value stay "", so the recording leaves those
  // lines out and the log leaves those fields empty.
  if (result.score) {
    outcome.score = result.score->score;
    outcome.grade = Trimmed(result.score->grade);
    outcome.d_value = result.score->difference_caption;
  }
  return outcome;
}

// Settings come first, each name once; RecordedSettingsReader treats a settings name given twice
// as an error, so no other line may reuse one of these names.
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
  // The reports-left-out line is written only when some were left out.
  if (o.left_out_reports > 0) {
    lines.push_back(Line(n::kLeftOutReports, DecimalText(o.left_out_reports)));
  }
  lines.push_back(Line(n::kVerdict, VerdictName(o.verdict)));
  if (o.score) {
    lines.push_back(Line(n::kScore, DecimalText(*o.score)));
    lines.push_back(Line(n::kGrade, o.grade));
    lines.push_back(Line(n::kDValue, o.d_value));
  }
  // Set() is true only with a serial, so production fields without a serial write none of these
  // lines.
  if (const ProductionFields& p = o.production; p.Set()) {
    lines.push_back(Line(n::kSerial, p.serial));
    lines.push_back(Line(n::kModel, p.model));
    lines.push_back(Line(n::kOperator, p.operator_name));
    lines.push_back(Line(n::kStation, p.station));
    lines.push_back(Line(n::kLimitsVersion, p.limits_version));
    lines.push_back(Line(n::kProductionVerdict, p.verdict));
    lines.push_back(Line(n::kFailedLimits, p.failed_limits));
    if (p.retest) lines.push_back(Line(n::kRetest, RetestText(*p.retest)));
  }
  // The uuid line is written only for a test that has one, and started-at only when
  // OffsetDateTimeText knows the offset.
  if (!o.uuid.empty()) lines.push_back(Line(n::kResultUuid, o.uuid));
  if (const std::string at = OffsetDateTimeText(o.started); !at.empty()) {
    lines.push_back(Line(n::kStartedAt, at));
  }
  return lines;
}

// Trailing backslashes go first, so they become no trailing dash; "HID\VID_1A2B&PID_0001" becomes
// "HID-VID_1A2B-PID_0001", and a blank or ':' becomes '_'.
std::string FileNamePart(std::string_view text) {
  std::string part(text);
  while (!part.empty() && part.back() == '\\') part.pop_back();
  for (char& c : part) {
    // The cast lets bytes above 127 compare as positive values, so each byte of a non-ASCII
    // character becomes its own '_'.
    const auto u = static_cast<unsigned char>(c);
    const bool keep = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') ||
                      u == '_' || u == '-' || u == '.';
    if (c == '\\' || c == '&') {
      c = '-';
    } else if (!keep) {
      c = '_';
    }
  }
  // A name of dots and dashes only would name nothing (".." no file at all).
  const bool named = std::any_of(part.begin(), part.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
  // Callers take "" as the cue to use their own name, such as "mouse".
  return named ? part : std::string();
}

namespace {

// The same fields as DateTimeText, with '_' and '-' in place of the blank and ':', so the time can
// stand in a file name.
std::string FileTimeText(const LocalDateTime& t) {
  return std::to_string(t.year) + "-" + TwoDigits(t.month) + "-" + TwoDigits(t.day) + "_" +
         TwoDigits(t.hour) + "-" + TwoDigits(t.minute) + "-" + TwoDigits(t.second);
}

}  // namespace

// Time first, then the hardware ID, or "mouse" when FileNamePart leaves nothing of it.
std::string RecordingFileName(const LocalDateTime& t, std::string_view mouse_entry) {
  std::string mouse = FileNamePart(ChosenMouseOf(mouse_entry).hardware_id);
  if (mouse.empty()) mouse = "mouse";
  return FileTimeText(t) + "_" + mouse + ".csv";
}

// The unit is the serial, failing that the hardware ID, failing that "mouse"; it comes before the
// time, unlike in RecordingFileName.
std::string ResultPictureName(const TestSettings& s, const TestOutcome& o) {
  std::string unit = FileNamePart(o.production.serial);
  if (unit.empty()) unit = FileNamePart(ChosenMouseOf(s.mouse_entry).hardware_id);
  if (unit.empty()) unit = "mouse";
  const std::string score = o.score ? DecimalText(*o.score) : "no-score";
  return unit + "_" + FileTimeText(o.started) + "_" + score + ".bmp";
}

// Quotes only a field that holds a comma, a quote, CR or LF, and doubles each inner quote: a"b
// becomes "a""b". Leading and trailing blanks are left as they are.
std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

// Starts with one empty field, so "" gives one empty field and "a," gives two. A quote switches
// quoting anywhere in a field; `"x,""y""",z` gives `x,"y"` and `z`.
std::vector<std::string> CsvLineFields(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    // Checked before the plain quote case, so a doubled quote inside quotes adds one quote instead
    // of closing and reopening the quoting.
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      fields.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// The match is exact and case-sensitive: "pass" does not count.
bool CountsAsTest(std::string_view production_verdict) {
  return production_verdict == "PASS" || production_verdict == "FAIL";
}

std::string RetestText(bool retest) { return retest ? "yes" : "no"; }

// The column order must match the fields array in ResultsLogLine: 18 columns each.
std::string ResultsLogHeader() {
  return "date_time,mouse_entry,verdict,score,grade,d_value,lost_reports,recording,"
         "serial,model,operator,station,limits_version,production_verdict,failed_limits,retest,"
         "uuid,started_at\n";
}

// An unset score or retest gives an empty field; outside production mode all eight production
// fields are "".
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
      o.production.serial,
      o.production.model,
      o.production.operator_name,
      o.production.station,
      o.production.limits_version,
      o.production.verdict,
      o.production.failed_limits,
      o.production.retest ? RetestText(*o.production.retest) : std::string(),
      o.uuid,
      OffsetDateTimeText(o.started),
  };
  // A line end inside a field would break the one line per test.
  std::string line = CsvField(OneLine(fields[0]));
  // Each field has its line ends blanked, then is quoted where needed, and fields are joined with
  // commas.
  for (std::size_t k = 1; k < std::size(fields); ++k) line += "," + CsvField(OneLine(fields[k]));
  // The line ends in LF only, as the header does.
  return line + "\n";
}

}  // namespace mqt
