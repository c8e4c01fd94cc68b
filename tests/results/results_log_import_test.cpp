#include "results/results_log_import.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "base/utf8.h"
#include "results/result_identity.h"
#include "support/temp_folder.h"

namespace mqt {
namespace {

using testing::TempFolder;

void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

constexpr const char* kRecording =
    "# mouse-entry: SIM\n"
    "frequency,timestamp,dx,dy\n"
    "1000000,0,1,0\n1000000,1000,2,0\n1000000,2000,3,0\n";

// A station's log of three tests, as the station writes it: the second names
// a recording, the third a mouse entry with a comma.
constexpr const char* kThreeTests =
    "date_time,mouse_entry,verdict,score,grade,d_value,lost_reports,recording\n"
    "2026-12-11 14:03:22,SIM,scored,92,A+,34.2,0,\n"
    "2026-12-11 14:05:10,SIM,scored,88,A,41.7,2,a.csv\n"
    "2026-12-11 14:07:00,\"Maus, grau\",MsgTooSlow,,,,0,\n";

TEST(ResultsLogImportTest, ALogOfThreeTestsGivesThreeRecordsWithTheirRecordings) {
  TempFolder folder;
  Write(folder.File("results.csv"), kThreeTests);
  std::filesystem::create_directory(folder.path() / "tests");
  Write(folder.File("tests/a.csv"), kRecording);

  const LogImport imported =
      ImportResultsLog(folder.File("results.csv"), folder.File("tests/"), "bench-1");
  ASSERT_EQ(imported.error, "");
  EXPECT_THAT(imported.warnings, ::testing::IsEmpty());
  ASSERT_EQ(imported.records.size(), 3u);
  const ResultRecord& second = imported.records[1];
  EXPECT_EQ(second.started, "2026-12-11 14:05:10");
  EXPECT_EQ(second.score, 88);
  EXPECT_EQ(second.grade, "A");
  EXPECT_EQ(second.d_value, "41.7");
  EXPECT_EQ(second.lost_reports, 2);
  EXPECT_EQ(second.recording, "a.csv");
  EXPECT_EQ(second.recording_sha256, Sha256Hex(kRecording));
  EXPECT_EQ(second.report_rate_hz, 1000.0);
  EXPECT_EQ(second.host, "bench-1");
  EXPECT_EQ(imported.records[2].mouse_entry, "Maus, grau");
  EXPECT_EQ(imported.records[2].score, std::nullopt);
  EXPECT_EQ(imported.records[0].recording_sha256, "");

  // Read again, the same keys: importing twice adds nothing.
  const LogImport again =
      ImportResultsLog(folder.File("results.csv"), folder.File("tests/"), "bench-1");
  for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(again.records[k].uuid, imported.records[k].uuid);
}

TEST(ResultsLogImportTest, TwoEqualLinesAreTwoTests) {
  TempFolder folder;
  Write(folder.File("results.csv"),
        "date_time,mouse_entry,verdict,score,grade,d_value,lost_reports,recording\n"
        "2026-12-11 14:03:22,SIM,scored,92,A+,34.2,0,\n"
        "2026-12-11 14:03:22,SIM,scored,92,A+,34.2,0,\n");
  const LogImport imported =
      ImportResultsLog(folder.File("results.csv"), folder.File("tests/"), "");
  ASSERT_EQ(imported.records.size(), 2u);
  EXPECT_NE(imported.records[0].uuid, imported.records[1].uuid);
}

TEST(ResultsLogImportTest, ProductionColumnsAtTheEndAreReadByTheirNames) {
  TempFolder folder;
  Write(folder.File("results.csv"),
        "date_time,mouse_entry,verdict,score,grade,d_value,lost_reports,recording,serial,model,"
        "operator,station,limits_version,production_verdict,failed_limits,retest\r\n"
        "2026-12-11 14:03:22,SIM,scored,71,,55.0,0,,SN-7,K1,badge 0042,line-3,5d41402a,FAIL,"
        "\"score 71 below 80; lost 0\",1\r\n");
  const LogImport imported =
      ImportResultsLog(folder.File("results.csv"), folder.File("tests/"), "");
  ASSERT_EQ(imported.records.size(), 1u);
  const ProductionFields expected{
      "SN-7", "K1", "badge 0042", "line-3", "5d41402a", "FAIL", "score 71 below 80; lost 0", true};
  EXPECT_EQ(imported.records[0].production, expected);
}

TEST(ResultsLogImportTest, LinesAndRecordingsThatCannotBeUsedAreWarnedOfAndTheRestImported) {
  TempFolder folder;
  Write(folder.File("results.csv"),
        "\xEF\xBB\xBF"
        "date_time,mouse_entry,verdict,score,grade,d_value,lost_reports,recording\n"
        "2026-12-11 14:03:22,SIM,scored,92,A+,34.2,0,gone.csv\n"
        "2026-12-11 14:0\n"
        "\n"
        "2026-12-11 14:09:00,SIM,scored,nine,,,0,\n");
  const LogImport imported =
      ImportResultsLog(folder.File("results.csv"), folder.File("tests/"), "");
  EXPECT_EQ(imported.error, "");
  ASSERT_EQ(imported.records.size(), 2u);
  EXPECT_EQ(imported.records[0].recording, "gone.csv");
  EXPECT_EQ(imported.records[0].recording_sha256, "");
  EXPECT_EQ(imported.records[1].score, std::nullopt);
  const std::string log = folder.File("results.csv");
  EXPECT_THAT(
      imported.warnings,
      ::testing::ElementsAre(::testing::StartsWith(log + ":2: " + folder.File("tests/gone.csv")),
                             log + ":3: not a test's line (a line a crash left unfinished?)",
                             ::testing::StartsWith(log + ":5: score \"nine\" is no number")));
}

// An older station's Latin-1 bytes, in any field that is stored as text, are
// read as Latin-1: the server takes UTF-8 only.
TEST(ResultsLogImportTest, Latin1TextIsStoredAsUtf8InEveryField) {
  TempFolder folder;
  Write(folder.File("results.csv"),
        "date_time,mouse_entry,verdict,score,grade,d_value,lost_reports,recording,serial,model,"
        "operator,station,limits_version,production_verdict,failed_limits,retest,uuid,"
        "started_at\n"
        "2026-12-11 14:03:2\xB2,M\xFCller,\xA5scored,90,A\xAA,3\xB5,0,,S\xC9,M\xC9,"
        "J\xFCrgen,l\xEEne,v\xE9,PASS,f\xE9,no,,2026-12-11T14:03:2\xB2+01:00\n");
  const LogImport imported =
      ImportResultsLog(folder.File("results.csv"), folder.File("tests/"), "");
  ASSERT_EQ(imported.records.size(), 1u);
  const ResultRecord& r = imported.records[0];
  const ProductionFields& p = r.production;
  for (const std::string* text :
       {&r.started, &r.started_at, &r.mouse_entry, &r.verdict, &r.grade, &r.d_value, &p.serial,
        &p.model, &p.operator_name, &p.station, &p.limits_version, &p.verdict, &p.failed_limits}) {
    EXPECT_TRUE(IsValidUtf8(*text)) << *text;
  }
  EXPECT_EQ(r.verdict, "\u00A5scored");
  EXPECT_EQ(p.operator_name, "J\u00FCrgen");
}

// A control byte in a field reaches the warning escaped, never raw.
TEST(ResultsLogImportTest, WarningsShowControlBytesEscaped) {
  TempFolder folder;
  Write(folder.File("results.csv"),
        "date_time,mouse_entry,verdict,score,grade,d_value,lost_reports,recording\n"
        "2026-12-11 14:03:22,SIM,scored,9\x1b[2J,A+,34.2,0,gone\x01.csv\n");
  const LogImport imported =
      ImportResultsLog(folder.File("results.csv"), folder.File("tests/"), "");
  const std::string log = folder.File("results.csv");
  EXPECT_THAT(imported.warnings,
              ::testing::ElementsAre(
                  log + ":2: score \"9\\x1B[2J\" is no number; imported without it",
                  ::testing::StartsWith(log + ":2: " + folder.File("tests/gone\\x01.csv: "))));
}

TEST(ResultsLogImportTest, WhatIsNoResultsLogIsRefusedWhole) {
  TempFolder folder;
  Write(folder.File("other.csv"), "frequency,timestamp,dx,dy\n1,2,3,4\n");
  Write(folder.File("empty.csv"), "");
  Write(folder.File("utf16.csv"), std::string("\xFF\xFE"
                                              "d\0a\0t\0e\0",
                                              10));
  std::filesystem::create_directory(folder.path() / "folder.csv");
  struct Case {
    std::string file;
    std::string error;
  };
  const Case cases[] = {
      {"other.csv", ":1: no results log: the header names no date_time and verdict columns"},
      {"empty.csv", ": empty, not even a header"},
      {"utf16.csv", ":1: the log is UTF-16 (little-endian) text; the station writes it as UTF-8"},
      {"folder.csv", ": is a directory"},
      {"missing.csv", ": No such file or directory"},
  };
  for (const Case& c : cases) {
    const LogImport imported = ImportResultsLog(folder.File(c.file), folder.File("tests/"), "");
    EXPECT_EQ(imported.error, folder.File(c.file) + c.error);
    EXPECT_TRUE(imported.records.empty());
  }
}

}  // namespace
}  // namespace mqt
