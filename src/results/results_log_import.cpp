#include "results/results_log_import.h"

#include <map>
#include <sstream>

#include "base/capture_recording.h"
#include "base/regular_file.h"
#include "base/whole_number.h"
#include "results/result_identity.h"

namespace mqt {
namespace {

// A log is a line per test; anything this large is no results log.
constexpr std::size_t kLargestLog = std::size_t{1} << 30;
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
};

const std::map<std::string, Column>& ColumnNames() {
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
  };
  return names;
}

std::string Location(const std::string& path, std::size_t line) {
  return path + ":" + std::to_string(line) + ": ";
}

}  // namespace

LogImport ImportResultsLog(const std::string& log_path, const std::string& recordings_folder,
                           const std::string& host) {
  LogImport imported;
  const FileRead log = ReadRegularFile(log_path, kLargestLog);
  if (!log.ok()) {
    imported.error = log_path + ": " + log.reason;
    return imported;
  }
  std::istringstream lines(log.bytes);
  std::string line;
  std::size_t number = 0;
  std::map<Column, std::size_t> where;
  std::map<std::string, int> seen;
  while (std::getline(lines, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    if (line.empty()) continue;
    const std::vector<std::string> fields = CsvLineFields(line);
    if (where.empty()) {
      for (std::size_t k = 0; k < fields.size(); ++k) {
        const auto named = ColumnNames().find(fields[k]);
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
      return at == where.end() || at->second >= fields.size() ? std::string() : fields[at->second];
    };
    ResultRecord record;
    record.started = field(Column::DateTime);
    record.verdict = field(Column::Verdict);
    if (record.started.size() != 19 || record.verdict.empty()) {
      imported.warnings.push_back(Location(log_path, number) +
                                  "not a test's line (a line a crash left unfinished?)");
      continue;
    }
    record.uuid = ImportedResultUuid(line + "\n" + std::to_string(seen[line]++));
    record.host = host;
    record.mouse_entry = field(Column::MouseEntry);
    if (const std::string score = field(Column::Score); !score.empty()) {
      const std::optional<std::int32_t> value = WholeNumber(score);
      if (!value) {
        imported.warnings.push_back(Location(log_path, number) + "score \"" + score +
                                    "\" is no number; imported without it");
      }
      record.score = value;
    }
    record.grade = field(Column::Grade);
    record.d_value = field(Column::DValue);
    record.lost_reports = WholeNumber(field(Column::LostReports)).value_or(0);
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
      p.retest = retest != "0" && retest != "no" && retest != "false";
    }

    if (!record.recording.empty()) {
      const std::string path = recordings_folder + record.recording;
      const FileRead bytes = ReadRegularFile(path, kLargestRecording);
      if (!bytes.ok()) {
        imported.warnings.push_back(Location(log_path, number) + path + ": " + bytes.reason +
                                    "; imported without its SHA-256 and report rate");
      } else {
        record.recording_sha256 = Sha256Hex(bytes.bytes);
        std::istringstream in(bytes.bytes);
        CaptureRecording recording;
        if (ReadCaptureRecording(in, path, recording).empty()) {
          record.report_rate_hz = MeasuredReportRate(recording.reports);
        }
      }
    }
    imported.records.push_back(std::move(record));
  }
  if (where.empty()) imported.error = log_path + ": empty, not even a header";
  return imported;
}

}  // namespace mqt
