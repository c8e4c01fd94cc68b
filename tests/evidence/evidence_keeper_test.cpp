// Keeping a finished test's evidence: the recording and the log line that
// names it, saving switched off, and places that cannot be written told once.
#include "evidence/evidence_keeper.h"

#include <gtest/gtest.h>

#include <sstream>

#include "base/capture_recording_reader.h"
#include "evidence/recorded_settings.h"
#include "support/fake_evidence_store.h"
#include "support/log_notes.h"

namespace mqt {
namespace {

using FakeStore = testing::FakeEvidenceStore;

TestSettings Settings() {
  TestSettings s;
  s.mouse_entry = "HID\\VID_1A2B&PID_0001\\7  :  Made-up mouse";
  s.operator_mode = "Expert";
  s.slot_carry = 1;
  return s;
}

TestOutcome Outcome() {
  TestOutcome o;
  o.started = {2026, 12, 11, 14, 3, 22};
  o.verdict = Verdict::Scored;
  o.score = 88;
  o.grade = "A";
  o.d_value = "51.5";
  return o;
}

const std::vector<RecordedReport> kReports = {{1000, 10, 0, 0}, {1000, 18, 30, -2}};

TEST(EvidenceKeeper, RecordingAndTheLogLineThatNamesIt) {
  FakeStore store;
  EvidenceKeeper keeper(store);
  const EvidenceKeeper::Kept kept = keeper.Keep(Settings(), Outcome(), kReports, true);
  EXPECT_TRUE(kept.to_tell.empty());
  ASSERT_EQ(store.recordings.size(), 1u);
  EXPECT_EQ(kept.recording_name, "2026-12-11_14-03-22_HID-VID_1A2B-PID_0001.csv");

  // The file is a capture recording of the reports read, with its settings.
  std::stringstream file(store.recordings[0].second);
  CaptureRecordingReader reader(file, "saved");
  std::vector<RecordedReport> read;
  RecordedReport r;
  while (reader.Next(r)) read.push_back(r);
  ASSERT_EQ(reader.error(), "");
  EXPECT_EQ(read, kReports);
  RecordedSettings settings;
  ASSERT_EQ(ReadRecordedSettings(reader.comments(), "saved", settings), "");
  EXPECT_EQ(settings.slot_carry, 1);
  EXPECT_EQ(settings.operator_mode, "Expert");

  ASSERT_EQ(store.log_lines.size(), 2u);
  EXPECT_EQ(store.log_lines[0], ResultsLogHeader());
  // Production mode's columns, empty outside it, come after the recording's name.
  EXPECT_NE(store.log_lines[1].find(",88,A,51.5,0," + kept.recording_name + ",,,,,,,,,,\n"),
            std::string::npos)
      << store.log_lines[1];
}

TEST(EvidenceKeeper, EachPlaceThatCannotBeWrittenIsToldOnce) {
  struct Case {
    const char* name;
    bool save;
    std::string recording_error;
    std::string log_error;
    std::vector<EvidenceFailure> first_told;
    std::size_t log_lines;  // after three tests, the header included
  };
  const Case cases[] = {
      {"saving switched off", false, "", "", {}, 4},
      {"recordings folder not writable",
       true,
       "/d/tests/x.csv: Not a directory",
       "",
       {{"MsgRecordingNotSaved", "/d/tests/x.csv: Not a directory"}},
       4},
      {"log not writable",
       true,
       "",
       "/d/results.csv: is not a regular file",
       {{"MsgResultsNotLogged", "/d/results.csv: is not a regular file"}},
       0},
      {"neither",
       true,
       "/d/tests/x.csv: No space left on device",
       "/d/results.csv: No space left on device",
       {{"MsgRecordingNotSaved", "/d/tests/x.csv: No space left on device"},
        {"MsgResultsNotLogged", "/d/results.csv: No space left on device"}},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeStore store;
    store.recording_error = c.recording_error;
    store.log_error = c.log_error;
    EvidenceKeeper keeper(store);
    EXPECT_EQ(keeper.Keep(Settings(), Outcome(), kReports, c.save).to_tell, c.first_told);
    for (int later = 0; later < 2; ++later) {
      EXPECT_TRUE(keeper.Keep(Settings(), Outcome(), kReports, c.save).to_tell.empty());
    }
    const bool saved = c.save && c.recording_error.empty();
    EXPECT_EQ(store.recordings.size(), saved ? 3u : 0u);
    ASSERT_EQ(store.log_lines.size(), c.log_lines);
    // Without a recording, the log names none.
    for (std::size_t k = 1; k < store.log_lines.size(); ++k) {
      EXPECT_TRUE(store.log_lines[k].ends_with(",0,,,,,,,,,,,\n")) << store.log_lines[k];
    }
  }
}

// The operator is told once a run; the log keeps every test whose evidence
// was lost, so whoever looks later knows which tests have none.
TEST(EvidenceKeeper, EveryLostPieceIsLoggedThoughToldOnce) {
  testing::CaughtNotes notes;
  FakeStore store;
  store.recording_error = "/d/tests/x.csv: No space left on device";
  store.log_error = "/d/results.csv: No space left on device";
  EvidenceKeeper keeper(store);
  for (int test = 0; test < 2; ++test) keeper.Keep(Settings(), Outcome(), kReports, true);

  const testing::CaughtNote recording{LogArea::kEvidence, LogLevel::kWarning,
                                      "recording not saved: " + store.recording_error};
  const testing::CaughtNote log_line{LogArea::kEvidence, LogLevel::kWarning,
                                     "results-log line not written: " + store.log_error};
  EXPECT_EQ(notes.Taken(), (std::vector{recording, log_line, recording, log_line}));
}

}  // namespace
}  // namespace mqt
