#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/capture_recording.h"
#include "evidence/evidence_format.h"
#include "evidence/measured_report_rate.h"

namespace mqt {

// One finished test as the results database keeps it: the fields of its
// results-log line, when and where it ran, and the production fields.
struct ResultRecord {
  std::string uuid;     // the key: a result sent again is never a second row
  std::string started;  // local time the test started, "2026-12-11 14:03:22"
  // The same with its offset from UTC, "2026-12-11T14:03:22+01:00" (or as the
  // server gives it back, in UTC: "2026-12-11T13:03:22Z"); "" when not known.
  std::string started_at;
  std::string finished;     // local time it ended; "" when not known (imported)
  std::string stored_utc;   // when the station stored it, "2026-12-11T13:03:25Z"
  std::string host;         // the machine that stored it
  std::string mouse_entry;  // the device list's text
  std::string verdict;      // as the results log names it (VerdictName)
  std::optional<std::int32_t> score;
  std::string grade;
  std::string d_value;
  std::int64_t lost_reports = 0;
  std::optional<double> report_rate_hz;  // the mouse's reports per second
  std::string recording;                 // the recording's file name; "" when none
  std::string recording_sha256;          // its SHA-256 in hex; "" when none
  ProductionFields production;

  bool operator==(const ResultRecord&) const = default;
};

// The record of a finished test, as it goes into the database beside its
// recording and log line. `recording_bytes` are the recording's file as
// written (empty when none was saved); the report rate is measured on
// `reports`.
ResultRecord RecordOfTest(const TestSettings& settings, const TestOutcome& outcome,
                          const std::vector<RecordedReport>& reports,
                          std::string_view recording_name, std::string_view recording_bytes,
                          const ProductionFields& production);

// The record's pass or fail: production mode's verdict where there is one,
// otherwise whether the test was scored high enough to earn a grade.
bool Passed(const ResultRecord& record);
// Whether the record is a test of its unit: any test outside production
// mode, and a production test judged PASS or FAIL (not ABORTED or ERROR).
bool CountsAsTest(const ResultRecord& record);

// "2026-12-11" of the record's start, in this machine's time zone where the
// record knows its start as an instant; "2026-12-11 14:03:22" of it likewise.
std::string DayOf(const ResultRecord& record);
std::string ShownStart(const ResultRecord& record);

// Production mode's station name, or the machine's where it has none.
std::string StationOf(const ResultRecord& record);

}  // namespace mqt
