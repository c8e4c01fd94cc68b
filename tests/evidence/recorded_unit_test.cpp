// A saved test's unit read back: a production test's lines as they were
// written (blanks, commas and a retest included), none for any other test,
// and values no station writes named by file and line.
#include "evidence/recorded_unit.h"

#include <gtest/gtest.h>

#include <sstream>

#include "base/capture_recording_reader.h"

namespace mqt {
namespace {

// Writes the comments as a recording with one report and returns the comment block its header
// reads back.
std::vector<std::string> ThroughAFile(const std::vector<std::string>& comments) {
  std::stringstream file;
  WriteCaptureRecording(file, comments, {{1000, 1, 2, 3}});
  CaptureRecordingReader reader(file, "saved.csv");
  EXPECT_TRUE(reader.ReadHeader()) << reader.error();
  return reader.comments();
}

TEST(RecordedUnit, ReadsBackWhatTheTestWrote) {
  TestOutcome outcome;
  // These outcome lines are written in every case, production mode or not, and must read back the
  // same.
  outcome.capture_end = CaptureEnd::Stopped;
  outcome.lost_reports = 12;
  outcome.verdict = Verdict::FailScore;
  // The serial's outer blanks and the model's comma must survive the comment line unchanged.
  const ProductionFields unit{" SN-0042 ",
                              "Kestrel K2, blue",
                              "Ana Ferreira (badge 17)",
                              "line-3",
                              "0f1e2d3c4b5a6978",
                              "FAIL",
                              "no score: x; stopped",
                              false};
  struct Case {
    const char* name;
    ProductionFields production;
  };
  // A retest changes three fields at once: retest yes, a PASS verdict and no failed limits.
  ProductionFields retest = unit;
  retest.retest = true;
  retest.verdict = "PASS";
  retest.failed_limits = "";
  // Outside production mode no unit lines are written, so an empty ProductionFields must come
  // back.
  const Case cases[] = {
      {"outside production mode", {}},
      {"a first test", unit},
      {"a retest that passed", retest},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    outcome.production = c.production;
    RecordedUnit read;
    ASSERT_EQ(ReadRecordedUnit(ThroughAFile(RecordingComments(TestSettings{}, outcome)),
                               "saved.csv", read),
              "");
    EXPECT_EQ(read.capture_end, CaptureEnd::Stopped);
    EXPECT_EQ(read.lost_reports, 12);
    EXPECT_EQ(read.production, c.production);
  }
}

TEST(RecordedUnit, ValuesNoStationWritesAreNamed) {
  struct Case {
    std::vector<std::string> comments;
    std::string error;
  };
  // Counts are strict: a minus sign or a trailing blank makes no count, while " wave-range: 9",
  // out of the settings' range, raises nothing here.
  const Case cases[] = {
      {{" capture-end: done"}, "t.csv:1: capture-end names no way a test ends: \"done\""},
      {{" x", " lost-reports: -1"}, "t.csv:2: lost-reports is no count: \"-1\""},
      {{" lost-reports: 3 "}, "t.csv:1: lost-reports is no count: \"3 \""},
      {{" retest: maybe"}, "t.csv:1: retest must be yes or no, not \"maybe\""},
      {{" serial: A", " serial: B"}, "t.csv:2: serial is given twice, first on line 1"},
      // Free text and the settings are no concern of the unit's.
      {{" a noisy sensor: scores low", " wave-range: 9"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.comments.back());
    RecordedUnit read;
    read.production.serial = "untouched";
    EXPECT_EQ(ReadRecordedUnit(c.comments, "t.csv", read), c.error);
    if (!c.error.empty()) {
      EXPECT_EQ(read.production.serial, "untouched");
    }
  }
}

}  // namespace
}  // namespace mqt
