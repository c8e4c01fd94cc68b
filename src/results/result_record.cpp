/*
 * Turns a finished test into its database record and reads back a record's pass, whether it
 * counts, its day, its shown start and its station. Production-mode fields and the offset-carrying
 * start win wherever they are present.
 */
#include "results/result_record.h"

#include "results/result_identity.h"
#include "results/result_time.h"

namespace mqt {

ResultRecord RecordOfTest(const TestSettings& settings, const TestOutcome& outcome,
                          const std::vector<RecordedReport>& reports,
                          std::string_view recording_name, std::string_view recording_bytes,
                          const ProductionFields& production) {
  ResultRecord record;
  // The test's own identity, as its log line and recording carry it.
  record.uuid = outcome.uuid.empty() ? NewResultUuid() : outcome.uuid;
  record.started = DateTimeText(outcome.started);
  record.started_at = OffsetDateTimeText(outcome.started);
  record.mouse_entry = settings.mouse_entry;
  record.verdict = VerdictName(outcome.verdict);
  record.score = outcome.score;
  record.grade = outcome.grade;
  record.d_value = outcome.d_value;
  record.lost_reports = outcome.lost_reports;
  record.report_rate_hz = MeasuredReportRate(reports);
  record.recording = std::string(recording_name);
  // The hash is taken only when a recording is named, so a named recording with empty bytes gets
  // the SHA-256 of no bytes.
  if (!recording_name.empty()) record.recording_sha256 = Sha256Hex(recording_bytes);
  record.production = production;
  return record;
}

bool Passed(const ResultRecord& record) {
  // Any production verdict decides alone, and only the exact text "PASS" passes.
  if (!record.production.verdict.empty()) return record.production.verdict == "PASS";
  return record.verdict == VerdictName(Verdict::Scored) && !record.grade.empty();
}

bool CountsAsTest(const ResultRecord& record) {
  return record.production.verdict.empty() || CountsAsTest(record.production.verdict);
}

std::string DayOf(const ResultRecord& record) {
  // The local day (this machine's zone) of the instant it started, where
  // known; an older row's own local day.
  if (const std::optional<std::int64_t> at = EpochOf(record.started_at)) {
    // LocalText begins "YYYY-MM-DD", so its first ten characters are the day. A started_at that
    // EpochOf rejects, such as "", falls back to the stored local text.
    return LocalText(*at).substr(0, 10);
  }
  return record.started.substr(0, 10);
}

std::string ShownStart(const ResultRecord& record) {
  if (const std::optional<std::int64_t> at = EpochOf(record.started_at)) return LocalText(*at);
  return record.started;
}

std::string StationOf(const ResultRecord& record) {
  return record.production.station.empty() ? record.host : record.production.station;
}

}  // namespace mqt
