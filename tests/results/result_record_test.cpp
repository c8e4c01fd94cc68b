#include "results/result_record.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "results/result_identity.h"

namespace mqt {
namespace {

std::vector<RecordedReport> Stamps(std::int64_t frequency, const std::vector<std::int64_t>& at) {
  std::vector<RecordedReport> reports;
  for (const std::int64_t t : at) reports.push_back({frequency, t, 1, 0});
  return reports;
}

TEST(RecordOfTestTest, CarriesTheLogFieldsTheRecordingsDigestAndTheProductionFields) {
  TestSettings settings;
  settings.mouse_entry = "HID\\VID_0000&PID_0001\\SIMULATED  :  Simulated mouse";
  TestOutcome outcome;
  outcome.started = {2026, 12, 11, 14, 3, 22};
  outcome.verdict = Verdict::Scored;
  outcome.score = 92;
  outcome.grade = "A+";
  outcome.d_value = "34.2";
  outcome.lost_reports = 3;
  ProductionFields production{"SN-1", "K1", "badge 0042", "line-3", "5d41402a", "PASS", "", false};

  const ResultRecord record =
      RecordOfTest(settings, outcome, Stamps(1000, {0, 1, 2}), "test.csv", "abc", production);
  EXPECT_EQ(record.started, "2026-12-11 14:03:22");
  EXPECT_EQ(record.verdict, "scored");
  EXPECT_EQ(record.score, 92);
  EXPECT_EQ(record.lost_reports, 3);
  EXPECT_EQ(record.report_rate_hz, 1000.0);
  EXPECT_EQ(record.recording_sha256,
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(record.production, production);
  EXPECT_THAT(record.uuid,
              ::testing::MatchesRegex(
                  "[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"));
  EXPECT_NE(record.uuid, RecordOfTest(settings, outcome, {}, "test.csv", "abc", production).uuid);

  // No recording saved: no digest of nothing.
  EXPECT_EQ(RecordOfTest(settings, outcome, {}, "", "", {}).recording_sha256, "");
}

TEST(ImportedResultUuidTest, TheSameLineGivesTheSameKeyAndAnyOtherLineAnother) {
  const std::string a = ImportedResultUuid("2026-12-11 14:03:22,SIM,scored,92\n0");
  EXPECT_EQ(a, ImportedResultUuid("2026-12-11 14:03:22,SIM,scored,92\n0"));
  EXPECT_NE(a, ImportedResultUuid("2026-12-11 14:03:22,SIM,scored,92\n1"));
  EXPECT_THAT(a, ::testing::MatchesRegex(
                     "[0-9a-f]{8}-[0-9a-f]{4}-8[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"));
}

}  // namespace
}  // namespace mqt
