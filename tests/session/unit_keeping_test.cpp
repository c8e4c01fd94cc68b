// Keeping a finished test: its recording, then the results-log line that
// names it, then its database row, in that order; a unit whose recording
// cannot be written is an ERROR in its line and its row.
#include "session/unit_keeping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/csv_fields.h"
#include "support/fake_evidence_store.h"

namespace mqt {
namespace {

using testing::FakeEvidenceStore;

TestSessionResult Finished(bool unit) {
  TestSessionResult r;
  r.settings.mouse_entry = "HID\\VID_F0A1&PID_C077\\X  :  Kestrel K2";
  r.outcome.started = {2026, 12, 11, 14, 3, 22};
  r.outcome.verdict = Verdict::Scored;
  r.outcome.score = 92;
  r.reports = {{1000, 0, 3, 0}, {1000, 8, -2, 1}};
  if (unit) {
    ModelLimits k2;
    k2.name = "Kestrel K2";
    k2.lowest_score = 85;
    UnitMeasures m;
    m.verdict = Verdict::Scored;
    m.score = 92;
    m.report_rate_hz = 125.0;
    r.judgement = JudgeUnit(m, k2);
    r.outcome.production =
        ProductionFieldsOf({"K2-000042", k2, "Ana", "line-3", false}, *r.judgement);
  }
  return r;
}

TEST(UnitKeeping, RecordingLineAndRowInOrderAndAnUnwrittenRecordingIsAnError) {
  struct Case {
    const char* name;
    bool unit;
    bool save_recording;
    std::string recording_error;
    std::string kept_verdict;  // the log line's production verdict
    bool error;                // the unit's verdict changed to ERROR
  };
  const Case cases[] = {
      {"a normal test", false, true, "", "", false},
      {"a normal test without its recording", false, false, "", "", false},
      {"a normal test whose recording cannot be written", false, true, "/t: disk full", "", false},
      {"a passing unit", true, true, "", "PASS", false},
      {"a unit whose recording cannot be written", true, true, "/t: disk full", "ERROR", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeEvidenceStore store;
    store.recording_error = c.recording_error;
    EvidenceKeeper keeper(store);
    std::vector<std::string> row_saw;
    const KeptTest kept =
        KeepFinishedTest(Finished(c.unit), c.save_recording, keeper,
                         [&](const TestSessionResult& r, const EvidenceKeeper::Kept& k) {
                           // The row comes last: the recording and the line are there.
                           EXPECT_EQ(store.log_lines.size(), 2u);
                           EXPECT_EQ(k.recording_name.empty(), store.recordings.empty());
                           row_saw.push_back(r.outcome.production.verdict);
                         });
    EXPECT_EQ(row_saw, std::vector<std::string>{c.kept_verdict});
    ASSERT_EQ(store.log_lines.size(), 2u);
    const std::vector<std::string> line =
        testing::CsvFields(store.log_lines[1].substr(0, store.log_lines[1].size() - 1));
    EXPECT_EQ(line[13], c.kept_verdict);
    EXPECT_EQ(kept.judgement.has_value(), c.error);
    if (c.error) {
      EXPECT_EQ(kept.judgement->verdict, UnitVerdict::Error);
      EXPECT_EQ(line[14], "the recording could not be written: /t: disk full");
    }
    const bool saved = c.save_recording && c.recording_error.empty();
    EXPECT_EQ(store.recordings.size(), saved ? 1u : 0u);
    EXPECT_EQ(kept.recording_name.empty(), !saved);
    EXPECT_EQ(line[7], kept.recording_name);
    // What could not be written is told (once a run, by the keeper).
    EXPECT_EQ(kept.to_tell.size(), c.recording_error.empty() ? 0u : 1u);
  }
}

}  // namespace
}  // namespace mqt
