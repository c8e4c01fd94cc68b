#include "results/result_record.h"

#include <algorithm>
#include <cmath>

#include "results/result_identity.h"

namespace mqt {

std::optional<double> MeasuredReportRate(const std::vector<RecordedReport>& reports) {
  if (reports.size() < 2) return std::nullopt;
  std::vector<double> spacings;
  spacings.reserve(reports.size() - 1);
  for (std::size_t k = 1; k < reports.size(); ++k) {
    const RecordedReport& a = reports[k - 1];
    const RecordedReport& b = reports[k];
    if (a.frequency <= 0 || b.frequency != a.frequency || b.timestamp <= a.timestamp) continue;
    spacings.push_back(static_cast<double>(b.timestamp - a.timestamp) /
                       static_cast<double>(a.frequency));
  }
  if (spacings.empty()) return std::nullopt;
  const auto middle = spacings.begin() + static_cast<std::ptrdiff_t>(spacings.size() / 2);
  std::nth_element(spacings.begin(), middle, spacings.end());
  // Tenths of a hertz are as much as the counter's stamps can tell.
  return std::round(10.0 / *middle) / 10.0;
}

ResultRecord RecordOfTest(const TestSettings& settings, const TestOutcome& outcome,
                          const std::vector<RecordedReport>& reports,
                          std::string_view recording_name, std::string_view recording_bytes,
                          const ProductionFields& production) {
  ResultRecord record;
  record.uuid = NewResultUuid();
  record.started = DateTimeText(outcome.started);
  record.mouse_entry = settings.mouse_entry;
  record.verdict = VerdictName(outcome.verdict);
  record.score = outcome.score;
  record.grade = outcome.grade;
  record.d_value = outcome.d_value;
  record.lost_reports = outcome.lost_reports;
  record.report_rate_hz = MeasuredReportRate(reports);
  record.recording = std::string(recording_name);
  if (!recording_name.empty()) record.recording_sha256 = Sha256Hex(recording_bytes);
  record.production = production;
  return record;
}

bool Passed(const ResultRecord& record) {
  if (!record.production.verdict.empty()) return record.production.verdict == "PASS";
  return record.verdict == VerdictName(Verdict::Scored) && !record.grade.empty();
}

std::string DayOf(const ResultRecord& record) { return record.started.substr(0, 10); }

std::string StationOf(const ResultRecord& record) {
  return record.production.station.empty() ? record.host : record.production.station;
}

}  // namespace mqt
