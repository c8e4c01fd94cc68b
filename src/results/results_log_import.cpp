/*
 * Reads a CSV results log back into result records. The first non-empty line is the header, which
 * ColumnNames maps to column indexes. Each later line becomes a record keyed by its carried uuid
 * or by a hash of its text; its fields are checked and converted to UTF-8, and its recording, when
 * wanted and readable, gives a SHA-256 and a report rate. A fault in one line only adds a warning
 * and at most drops that line. The whole import fails only for an unreadable or wide-encoded log,
 * a header without date_time and verdict, or a log with no header.
 */
#include "results/results_log_import.h"

#include <cctype>
#include <charconv>
#include <map>
#include <sstream>

#include "base/capture_recording.h"
#include "base/printable_text.h"
#include "base/regular_file.h"
#include "base/utf8.h"
#include "base/whole_number.h"
#include "results/result_identity.h"

namespace mqt {
namespace {

// A log is a line per test; anything this large is no results log.
constexpr std::size_t kLargestLog = std::size_t{1} << 30;
// Recording files are read whole, under the same 1 GiB cap as the log.
constexpr std::size_t kLargestRecording = std::size_t{1} << 30;

// The columns read, by the header's names; a name not here is ignored.
enum class Column {
  DateTime,
  MouseEntry,
  Verdict,
  Score,
  Grade,
  DValue,
  LostReports,
  Recording,
  Serial,
  Model,
  Operator,
  Station,
  LimitsVersion,
  ProductionVerdict,
  FailedLimits,
  Retest,
  Uuid,
  StartedAt,
};

const std::map<std::string, Column>& ColumnNames() {
  // Two header names, production_verdict and pass_fail, both fill the production verdict;
  // whichever comes first in the header is used.
  static const std::map<std::string, Column> names = {
      {"date_time", Column::DateTime},
      {"mouse_entry", Column::MouseEntry},
      {"verdict", Column::Verdict},
      {"score", Column::Score},
      {"grade", Column::Grade},
      {"d_value", Column::DValue},
      {"lost_reports", Column::LostReports},
      {"recording", Column::Recording},
      {"serial", Column::Serial},
      {"model", Column::Model},
      {"operator", Column::Operator},
      {"station", Column::Station},
      {"limits_version", Column::LimitsVersion},
      {"production_verdict", Column::ProductionVerdict},
      {"pass_fail", Column::ProductionVerdict},
      {"failed_limits", Column::FailedLimits},
      {"retest", Column::Retest},
      {"uuid", Column::Uuid},
      {"started_at", Column::StartedAt},
  };
  return names;
}

std::string Location(const std::string& path, std::size_t line) {
  return path + ":" + std::to_string(line) + ": ";
}

// "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" in hex digits.
bool IsUuid(std::string_view text) {
  // Only the shape is checked: hex digits of either case, with dashes at 8, 13, 18 and 23, so a
  // key of any UUID version is carried.
  if (text.size() != 36) return false;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    if (k == 8 || k == 13 || k == 18 || k == 23) {
      if (c != '-') return false;
    } else if (!std::isxdigit(static_cast<unsigned char>(c))) {
      return false;
    }
  }
  return true;
}

// A recording is named by a file of the recordings folder, nothing else: no
// folder, no way out of it.
bool IsRecordingName(std::string_view name) {
  // The view is three characters long so that it includes the NUL byte, where a plain literal
  // would end; "." and ".." are refused as well.
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::optional<std::int64_t> Count(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars takes no leading "+" or space, fails on overflow and stops at the first non-digit,
  // so "12x", " 12", "-3" and "" all give none.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < 0) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

LogImport ImportResultsLog(const std::string& log_path, const std::string& recordings_folder,
                           const std::string& host, const WantedResult& wanted) {
  // Any read failure, including a log past kLargestLog, leaves no records and only the error.
  const FileRead log = ReadRegularFile(log_path, kLargestLog);
  if (!log.ok()) {
    LogImport imported;
    imported.error = log_path + ": " + log.reason;
    return imported;
  }
  return ImportResultsLogText(log.bytes, log_path, recordings_folder, host, wanted);
}

LogImport ImportResultsLogText(std::string_view text, const std::string& log_path,
                               const std::string& recordings_folder, const std::string& host,
                               const WantedResult& wanted) {
  LogImport imported;
  if (const std::string_view encoding = WideEncodingOf(text); !encoding.empty()) {
    imported.error = Location(log_path, 1) + "the log is " + std::string(encoding) +
                     " text; the station writes it as UTF-8";
    return imported;
  }
  std::istringstream lines{std::string(text)};
  std::string line;
  std::size_t number = 0;
  std::map<Column, std::size_t> where;
  std::map<std::string, int> seen;
  while (std::getline(lines, line)) {
    ++number;
    // Dropping the CR of a CRLF line end makes the last field, and the key hashed from the line,
    // match those of an LF log.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A UTF-8 byte order mark is stripped from the first line only, so the first header name still
    // matches.
    if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    // Blank lines are skipped but still counted, so every warning's line number is the file's.
    if (line.empty()) continue;
    const std::vector<std::string> fields = CsvLineFields(line);
    if (where.empty()) {
      for (std::size_t k = 0; k < fields.size(); ++k) {
        const auto named = ColumnNames().find(fields[k]);
        // try_emplace keeps the first index when a column is named twice.
        if (named != ColumnNames().end()) where.try_emplace(named->second, k);
      }
      if (!where.contains(Column::DateTime) || !where.contains(Column::Verdict)) {
        imported.error = Location(log_path, number) +
                         "no results log: the header names no date_time and verdict columns";
        return imported;
      }
      continue;
    }
    const auto field = [&](Column column) -> std::string {
      const auto at = where.find(column);
      // A missing column, or a line with fewer fields, reads as "", so a short line still reaches
      // the checks below.
      return at == where.end() || at->second >= fields.size() ? std::string() : fields[at->second];
    };
    ResultRecord record;
    record.started = field(Column::DateTime);
    record.verdict = field(Column::Verdict);
    // Only the length of date_time is checked: "2026-12-11 14:03:22" has 19 characters. A line cut
    // off mid-field or without a verdict is warned of and skipped.
    if (record.started.size() != 19 || record.verdict.empty()) {
      imported.warnings.push_back(Location(log_path, number) +
                                  "not a test's line (a line a crash left unfinished?)");
      continue;
    }
    // A test's own identity where its line carries one: what the station
    // stored under it is the same test. An older line keeps the key its text gives.
    const std::string uuid = field(Column::Uuid);
    const bool carried = IsUuid(uuid);
    // seen counts the earlier identical lines among those without a uuid. Two equal lines hash as
    // "...\n0" and "...\n1" to two keys, and each keeps its key on a second import. The key comes
    // from the raw line, before the Latin-1 conversion below.
    record.uuid = carried ? uuid : ImportedResultUuid(line + "\n" + std::to_string(seen[line]++));
    // The filter runs before any field is converted or any recording is read, so an unwanted
    // result costs no file read; an empty filter keeps every line.
    if (wanted && !wanted(record.uuid, carried)) continue;
    record.started_at = field(Column::StartedAt);
    record.host = host;
    record.mouse_entry = field(Column::MouseEntry);
    if (const std::string score = field(Column::Score); !score.empty()) {
      const std::optional<std::int32_t> value = WholeNumber(score);
      if (!value) {
        imported.warnings.push_back(Location(log_path, number) + "score \"" +
                                    PrintableExcerpt(score, 40) +
                                    "\" is no number; imported without it");
      }
      // An unreadable score is stored as none and the line is still imported, unlike a bad
      // lost_reports, which drops the line.
      record.score = value;
    }
    record.grade = field(Column::Grade);
    record.d_value = field(Column::DValue);
    if (const std::string lost = field(Column::LostReports); !lost.empty()) {
      const std::optional<std::int64_t> count = Count(lost);
      if (!count) {
        imported.warnings.push_back(Location(log_path, number) + "lost_reports \"" +
                                    PrintableExcerpt(lost, 40) +
                                    "\" is no count; the line is not imported");
        continue;
      }
      record.lost_reports = *count;
    }
    record.recording = field(Column::Recording);
    ProductionFields& p = record.production;
    p.serial = field(Column::Serial);
    p.model = field(Column::Model);
    p.operator_name = field(Column::Operator);
    p.station = field(Column::Station);
    p.limits_version = field(Column::LimitsVersion);
    p.verdict = field(Column::ProductionVerdict);
    p.failed_limits = field(Column::FailedLimits);
    if (const std::string retest = field(Column::Retest); !retest.empty()) {
      // The comparison is exact, so any other text, such as "1" or "yes", marks a retest; an empty
      // field leaves the default.
      p.retest = retest != "0" && retest != "no" && retest != "false";
    }

    // Text that is not UTF-8 (an older station's Latin-1) is read as Latin-1.
    bool converted = false;
    // Each field is converted on its own, so fields that are already UTF-8 stay as they are; one
    // warning covers the line however many fields were converted.
    for (std::string* text :
         {&record.started, &record.started_at, &record.verdict, &record.mouse_entry, &record.grade,
          &record.d_value, &record.recording, &p.serial, &p.model, &p.operator_name, &p.station,
          &p.limits_version, &p.verdict, &p.failed_limits}) {
      if (!IsValidUtf8(*text)) {
        *text = Latin1AsUtf8(*text);
        converted = true;
      }
    }
    if (converted) {
      imported.warnings.push_back(Location(log_path, number) +
                                  "text that is not UTF-8 was read as Latin-1");
    }
    // A refused name stays in the record, but nothing is read, so the record has no SHA-256 and no
    // report rate.
    if (!record.recording.empty() && !IsRecordingName(record.recording)) {
      imported.warnings.push_back(Location(log_path, number) + "recording \"" +
                                  PrintableExcerpt(record.recording) +
                                  "\" is no file of the recordings folder; not read");
    } else if (!record.recording.empty()) {
      // The path is plain concatenation, which is why recordings_folder must end in "/".
      const std::string path = recordings_folder + record.recording;
      const FileRead bytes = ReadRegularFile(path, kLargestRecording);
      if (!bytes.ok()) {
        imported.warnings.push_back(Location(log_path, number) + PrintableText(path) + ": " +
                                    bytes.reason +
                                    "; imported without its SHA-256 and report rate");
      } else {
        record.recording_sha256 = Sha256Hex(bytes.bytes);
        std::istringstream in(bytes.bytes);
        CaptureRecording recording;
        // The rate is measured only when ReadCaptureRecording returns an empty text. Otherwise the
        // SHA-256 is kept without a rate, and no warning is given.
        if (ReadCaptureRecording(in, path, recording).empty()) {
          record.report_rate_hz = MeasuredReportRate(recording.reports);
        }
      }
    }
    imported.records.push_back(std::move(record));
  }
  // The header is always the first non-empty line, so where is empty here only when the log had no
  // such line.
  if (where.empty()) imported.error = log_path + ": empty, not even a header";
  return imported;
}

}  // namespace mqt
