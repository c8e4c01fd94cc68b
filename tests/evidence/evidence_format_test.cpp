// What a saved test says about itself: its settings lines read back as
// written, bad lines named by file and line, its file name, and its line of
// the results log as CSV.
#include "evidence/evidence_format.h"

#include <gtest/gtest.h>

#include <sstream>

#include "base/capture_recording_reader.h"
#include "evidence/recorded_settings.h"
#include "support/csv_fields.h"

namespace mqt {
namespace {

// The base every case starts from: only the mouse entry is set, so each case below changes just
// the fields it is about while the rest keep TestSettings' defaults.
TestSettings Sample() {
  TestSettings s;
  s.mouse_entry = "HID\\VID_1A2B&PID_0001\\6&2F0C9E1&0&0000  :  Made-up optical mouse";
  return s;
}

// A fallback that differs from every setting above, so a line that was not
// read shows.
TestSettings Elsewhere() {
  TestSettings s;
  s.mouse_entry = "elsewhere";
  s.operator_mode = "Elsewhere";
  s.slot_length = 99;
  s.interval_text = "99";
  s.wave_range = 4;
  s.last_position = 12;
  s.peak_threshold = 77;
  s.language = "Elsewhere";
  s.screen_width = 333;
  s.slot_carry = 1;
  return s;
}

// The comment block as a file holds it, read back by the recording reader.
std::vector<std::string> ThroughAFile(const std::vector<std::string>& comments) {
  // Writes the comments as a real recording with one report and reads its header back, so whatever
  // the writer and reader do to comment text, such as a line break, is part of every round trip.
  std::stringstream file;
  WriteCaptureRecording(file, comments, {{1000, 1, 2, 3}});
  CaptureRecordingReader reader(file, "saved.csv");
  EXPECT_TRUE(reader.ReadHeader()) << reader.error();
  return reader.comments();
}

TEST(TestEvidence, SettingsReadBackAsTheTestRan) {
  struct Case {
    const char* name;
    TestSettings settings;
  };
  std::vector<Case> cases = {{"plain", Sample()}};
  {
    TestSettings s = Sample();
    // Blanks count: "Expert " is no Expert mode, " English" no English.
    s.operator_mode = "Expert ";
    s.language = " English";
    // A leading zero must survive, so the interval is kept as the text it was rather than reparsed
    // as a number.
    s.interval_text = "08";
    cases.push_back({"blanks and a leading zero kept", s});
  }
  {
    TestSettings s = Sample();
    // The entry holds a second colon, quotes and a comma, which the comment line must carry
    // through unsplit.
    s.mouse_entry = "HID\\VID_1A2B&PID_0002\\X  :  Mouse: \"Pro\", left-handed";
    s.slot_length = 3;
    s.interval_text = "3";
    // wave_range 5 and slot_carry 1 are the tops of the ranges the next test names (0 to 5, 0 to
    // 1), and peak_threshold is negative.
    s.wave_range = 5;
    s.last_position = 2048;
    s.peak_threshold = -4;
    s.screen_width = 800;
    s.slot_carry = 1;
    cases.push_back({"every number at an edge", s});
  }
  {
    TestSettings s = Sample();
    // Empty texts must read back empty; if the reader skipped an empty value, Elsewhere's
    // non-empty text would fill it and the comparison would fail.
    s.mouse_entry = "";
    s.operator_mode = "";
    s.language = "";
    cases.push_back({"empty texts", s});
  }
  // The outcome is written into the same comment block, so the settings reader must pass over its
  // lines without taking them for settings.
  TestOutcome outcome;
  outcome.verdict = Verdict::Scored;
  outcome.score = 92;
  outcome.grade = "A+";
  outcome.d_value = "34.2";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordedSettings read;
    // Settings and outcome become comment lines, go through a file, come back as RecordedSettings
    // and are merged over Elsewhere; an empty string means no error, and any setting the reader
    // lost would show up as Elsewhere's value.
    ASSERT_EQ(ReadRecordedSettings(ThroughAFile(RecordingComments(c.settings, outcome)),
                                   "saved.csv", read),
              "");
    EXPECT_TRUE(SettingsOrFallback(read, Elsewhere()) == c.settings);
  }

  // A line break cannot stay in a one-line comment: it is read as a blank.
  TestSettings broken = Sample();
  broken.mouse_entry = "HID\\VID_1A2B&PID_0003\\Y  :  two\nlines";
  RecordedSettings read;
  ASSERT_EQ(
      ReadRecordedSettings(ThroughAFile(RecordingComments(broken, outcome)), "saved.csv", read),
      "");
  EXPECT_EQ(read.mouse_entry, "HID\\VID_1A2B&PID_0003\\Y  :  two lines");
}

TEST(TestEvidence, SettingsLinesTheStationCouldNotHaveUsedAreNamed) {
  struct Case {
    std::vector<std::string> comments;
    std::string error;  // "" when it reads
  };
  const Case cases[] = {
      {{" slot-length: eight"}, "t.csv:1: slot-length is not a whole number: \"eight\""},
      {{" free text", " wave-range: 6"}, "t.csv:2: wave-range must lie between 0 and 5, not 6"},
      {{" slot-carry: 2"}, "t.csv:1: slot-carry must lie between 0 and 1, not 2"},
      {{" last-position: 0"}, "t.csv:1: last-position must lie between 1 and 2147483647, not 0"},
      {{" slot-length: 99999999999"},
       "t.csv:1: slot-length is not a whole number: \"99999999999\""},
      {{" screen-width: 1024\x1B"}, "t.csv:1: screen-width is not a whole number: \"1024\\x1B\""},
      {{" language: German", " x", " language: English"},
       "t.csv:3: language is given twice, first on line 1"},
      // Free text, the outcome's lines and an empty value are no fault.
      {{" a smooth sensor: even swings, scores high"}, ""},
      {{" score: ninety", " verdict: ?", " Slot-Length: x"}, ""},
      {{"operator-mode:", "peak-threshold:  12 "}, ""},
  };
  // " Slot-Length: x" raises nothing while " slot-length: eight" does, so keys are matched as
  // written; "operator-mode:" without the leading blank and a value padded with blanks also read
  // without error.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.comments.back());
    RecordedSettings read;
    read.language = "untouched";
    EXPECT_EQ(ReadRecordedSettings(c.comments, "t.csv", read), c.error);
    if (!c.error.empty()) {
      EXPECT_EQ(read.language, "untouched");
    }
  }
}

TEST(TestEvidence, MissingLinesComeFromTheFallback) {
  struct Case {
    const char* name;
    RecordedSettings recorded;
    std::int32_t slot_length;
    std::string interval_text;
  };
  RecordedSettings only_text;
  only_text.interval_text = "8";
  RecordedSettings only_length;
  only_length.slot_length = 10;
  RecordedSettings no_number;
  no_number.interval_text = "abc";
  // The slot length follows the interval text when that text is a number: "8" gives 8, a lone
  // length 10 gives the text "10", "abc" keeps its text but takes Elsewhere's length 99, and with
  // neither both come from Elsewhere.
  const Case cases[] = {
      {"neither", {}, 99, "99"},
      {"only the interval text", only_text, 8, "8"},
      {"only the slot length", only_length, 10, "10"},
      {"a text that is no number", no_number, 99, "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TestSettings s = SettingsOrFallback(c.recorded, Elsewhere());
    EXPECT_EQ(s.slot_length, c.slot_length);
    EXPECT_EQ(s.interval_text, c.interval_text);
    // No case records a peak threshold, so it always comes from Elsewhere as 77.
    EXPECT_EQ(s.peak_threshold, 77);
  }
}

TEST(TestEvidence, RecordingFileNameTellsWhenAndWhichMouse) {
  // Year, month, day, hour, minute, second; the name pads each to two digits, so 14:3:22 becomes
  // 14-03-22.
  const LocalDateTime t{2026, 12, 11, 14, 3, 22};
  const struct {
    std::string entry;
    std::string name;
  } cases[] = {
      {"HID\\VID_1A2B&PID_0001\\6&2F0C9E1&0&0000  :  Made-up mouse",
       "2026-12-11_14-03-22_HID-VID_1A2B-PID_0001.csv"},
      {"HID\\VID_0000&PID_0001\\SIMULATED  :  Simulated mouse",
       "2026-12-11_14-03-22_HID-VID_0000-PID_0001.csv"},
      {"ACPI\\PNP0F13/../x y\\4&1  :  PS/2", "2026-12-11_14-03-22_ACPI-PNP0F13_.._x_y.csv"},
      {"..", "2026-12-11_14-03-22_mouse.csv"},
      {"", "2026-12-11_14-03-22_mouse.csv"},
  };
  // The name keeps the entry's first two path parts, with backslash and & made -, / and blank made
  // _, and drops the instance part and the text after it; an entry of ".." or nothing becomes
  // "mouse".
  for (const auto& c : cases) EXPECT_EQ(RecordingFileName(t, c.entry), c.name) << c.entry;
  EXPECT_EQ(RecordingFileName({2027, 1, 2, 3, 4, 5}, "HID\\VID_1A2B&PID_0001\\1"),
            "2027-01-02_03-04-05_HID-VID_1A2B-PID_0001.csv");
}

using testing::CsvFields;

TEST(TestEvidence, ResultsLogLineIsOneCsvLinePerTest) {
  // The grade is stored with leading blanks but logged as "A+", so the log trims it.
  AnalysisResult scored;
  scored.verdict = Verdict::Scored;
  scored.score = ScoreResult{};
  scored.score->score = 92;
  scored.score->grade = "       A+";
  scored.score->difference_caption = "34.2";
  AnalysisResult failed;
  failed.verdict = Verdict::FewPeak;
  // The two loss counts add up to the 7 in the lost_reports column of every case.
  CaptureOutcome capture;
  capture.losses.queue_overflow = 3;
  capture.losses.dropped_by_system = 4;
  const LocalDateTime t{2026, 12, 11, 14, 3, 22};
  // The serial holds a comma and quotes to check CSV quoting, and retest true is logged as "yes".
  const ProductionFields unit{"SN 0042, \"blue\"",
                              "Kestrel K2",
                              "badge 17",
                              "line-3",
                              "0f1e2d3c4b5a6978",
                              "FAIL",
                              "score 72 below the lowest score 80; 3 lost reports, more than 0",
                              true};
  // Ten empty columns that pad an eight-field case out to the full eighteen of the header.
  const std::vector<std::string> none(10);

  const struct {
    const char* name;
    std::string entry;
    const AnalysisResult& result;
    ProductionFields production;
    std::vector<std::string> fields;
    // Only the last case sets an identity and an offset; -210 minutes is written as -03:30 after
    // the start in ISO form, and without an offset started_at stays empty.
    std::string uuid = {};
    std::optional<int> offset = {};
  } cases[] = {
      {"scored",
       "HID\\VID_1A2B&PID_0001\\1  :  Made-up mouse",
       scored,
       {},
       {"2026-12-11 14:03:22", "HID\\VID_1A2B&PID_0001\\1  :  Made-up mouse", "scored", "92", "A+",
        "34.2", "7", "rec.csv"}},
      {"failed, with a comma and quotes",
       "HID\\VID_1A2B&PID_0001\\1  :  Mouse \"Pro\", wireless",
       failed,
       {},
       {"2026-12-11 14:03:22", "HID\\VID_1A2B&PID_0001\\1  :  Mouse \"Pro\", wireless",
        "MsgFewPeak", "", "", "", "7", "rec.csv"}},
      {"a line break in the entry",
       "HID\\VID_1A2B&PID_0001\\1  :  two\r\nlines",
       failed,
       {},
       {"2026-12-11 14:03:22", "HID\\VID_1A2B&PID_0001\\1  :  two  lines", "MsgFewPeak", "", "", "",
        "7", "rec.csv"}},
      {"a production test: its columns after the first eight",
       "HID\\VID_1A2B&PID_0001\\1  :  Made-up mouse",
       scored,
       unit,
       {"2026-12-11 14:03:22", "HID\\VID_1A2B&PID_0001\\1  :  Made-up mouse", "scored", "92", "A+",
        "34.2", "7", "rec.csv", "SN 0042, \"blue\"", "Kestrel K2", "badge 17", "line-3",
        "0f1e2d3c4b5a6978", "FAIL",
        "score 72 below the lowest score 80; 3 lost reports, more than 0", "yes", "", ""}},
      {"its identity and its start with the offset from UTC, last",
       "HID\\VID_1A2B&PID_0001\\1  :  Made-up mouse",
       scored,
       {},
       {"2026-12-11 14:03:22", "HID\\VID_1A2B&PID_0001\\1  :  Made-up mouse", "scored", "92", "A+",
        "34.2", "7", "rec.csv", "", "", "", "", "", "", "", "",
        "5c0f7a1e-2b3d-4e6f-8a9b-0c1d2e3f4a5b", "2026-12-11T14:03:22-03:30"},
       "5c0f7a1e-2b3d-4e6f-8a9b-0c1d2e3f4a5b",
       -210},
  };
  const std::string header = ResultsLogHeader();
  ASSERT_EQ(header.back(), '\n');
  const std::vector<std::string> columns = CsvFields(header.substr(0, header.size() - 1));
  // The first eight keep their names and order; production mode's follow.
  const std::vector<std::string> expected_columns = {
      "date_time",      "mouse_entry",        "verdict",       "score",  "grade",    "d_value",
      "lost_reports",   "recording",          "serial",        "model",  "operator", "station",
      "limits_version", "production_verdict", "failed_limits", "retest", "uuid",     "started_at"};
  EXPECT_EQ(columns, expected_columns);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestSettings s = Sample();
    s.mouse_entry = c.entry;
    LocalDateTime started = t;
    started.utc_offset_minutes = c.offset;
    // The outcome comes from the analysis, the capture losses and the start; production fields and
    // identity are set on it afterwards.
    TestOutcome outcome = OutcomeOf(c.result, capture, started);
    outcome.production = c.production;
    outcome.uuid = c.uuid;
    std::vector<std::string> fields = c.fields;
    if (fields.size() == 8) fields.insert(fields.end(), none.begin(), none.end());
    const std::string line = ResultsLogLine(s, outcome, "rec.csv");
    ASSERT_EQ(line.back(), '\n');
    const std::string body = line.substr(0, line.size() - 1);
    // No break may remain inside the line: each of the entry's \r and \n became a blank, giving
    // "two  lines" with two blanks.
    EXPECT_EQ(body.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(CsvFields(body), fields);
  }
}

}  // namespace
}  // namespace mqt
