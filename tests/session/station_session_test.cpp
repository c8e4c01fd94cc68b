// The station's session without any window: units scanned, captured on
// their own thread, judged and kept on the keeping thread in order, a scan
// during a test refused, a unit nobody moves ended by the limit, and a
// station closing mid-test keeping that test. Also run under
// ThreadSanitizer (scripts/check-threads.sh).
#include "session/station_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "results/sqlite_database.h"
#include "support/chosen_mouse_fixture.h"
#include "support/csv_fields.h"
#include "support/fake_evidence_store.h"
#include "support/spin_until.h"
#include "support/swing_recording.h"
#include "support/temp_folder.h"
#include "support/written_station_view.h"

namespace mqt {
namespace {

using testing::FakeEvidenceStore;
using testing::SpinUntil;
using testing::SwingRecording;

using testing::kMouse;
using testing::Windows;

class StationSessionTest : public testing::ChosenMouseFixture {
 protected:
  void SetUp() override { Start(); }
  // A station as it starts: production entered, the operator given.
  void Start() {
    StationSessionLinks links{
        timeline,
        carry,
        [] { return LocalDateTime{2026, 12, 11, 14, 3, 22}; },
        [this](const std::string& id) { return OpenCaptureDevice(driver, 0, id); },
        std::chrono::microseconds(0),
        store,
        results.get(),
        nullptr,
        std::chrono::milliseconds(1500),
        [] { return std::string("2026-12-11"); }};
    station = std::make_unique<StationSession>(std::move(links), windows);
    QObject::connect(station.get(), &StationSession::resultsStored,
                     [this](const QString& problem, qint64 added) {
                       file_reports.push_back({problem.toStdString(), added});
                     });
    station->EnterProduction(
        ParseModelFile("Kestrel K2: lowest-score=40 start-within=1s\n", "models.txt"), "line-3",
        "Kestrel K2", "");
    station->OperatorGiven("Ana");
    station->OperatorAsked();
  }
  void Scan(const std::string& serial) {
    windows.field += serial;
    station->Scan(windows.field);
  }
  // serial and production verdict of each line the log holds.
  std::vector<std::string> Logged() const {
    std::vector<std::string> units;
    for (std::size_t k = 1; k < store.log_lines.size(); ++k) {
      const std::string& line = store.log_lines[k];
      const std::vector<std::string> f = testing::CsvFields(line.substr(0, line.size() - 1));
      units.push_back(f[8] + " " + f[13]);
    }
    return units;
  }

  SampleTimeline timeline;
  SlotCarry carry;
  FakeEvidenceStore store;
  Windows windows;
  std::unique_ptr<StationResults> results;  // none unless a test makes one
  // What the session said of the results file: its problem, tests added.
  std::vector<std::pair<std::string, qint64>> file_reports;
  std::unique_ptr<StationSession> station;
};

// The station's results file beside the log: a row that cannot be stored
// is said as long as it holds and added from the log once it can be.
class StationSessionResultsTest : public StationSessionTest {
 protected:
  void SetUp() override {
    database = folder.File("db/results.sqlite");
    results = std::make_unique<StationResults>(
        database, [](const std::string&) { return std::unique_ptr<SqlDatabase>(); },
        [](const SenderStatus&) {});
    Start();
  }
  void TearDown() override {
    station.reset();
    results.reset();
  }
  // serial and verdict of each row of the station's file, by start.
  std::vector<std::string> Stored() {
    std::unique_ptr<SqlDatabase> db = SqliteDatabase::Open(database);
    std::vector<std::string> rows;
    for (const auto& row :
         db->Run("SELECT serial, production_verdict FROM results ORDER BY started_at, rowid"))
      rows.push_back(row[0].value_or("") + " " + row[1].value_or(""));
    return rows;
  }
  void TestUnit(const std::string& serial) {
    UseReplay(SwingRecording({.report_rate_hz = 125, .seconds = 12, .period_ms = 400}),
              Pacing::AsFastAsRead);
    Scan(serial);
    ASSERT_TRUE(SpinUntil([&] { return station->Settled(); }));
  }

  testing::TempFolder folder{"station-results"};
  std::string database;
};

TEST_F(StationSessionTest, UnitsBackToBackEachKeptOnceInOrder) {
  // Twelve seconds of a 125 Hz mouse, as fast as the capture reads.
  const std::vector<RecordedReport> swing =
      SwingRecording({.report_rate_hz = 125, .seconds = 12, .period_ms = 400});
  for (const std::string serial : {"K2-000001", "K2-000002", "K2-000001"}) {
    SCOPED_TRACE(serial);
    UseReplay(swing, Pacing::AsFastAsRead);
    Scan(serial);
    EXPECT_TRUE(windows.busy);
    ASSERT_TRUE(SpinUntil([&] { return station->Settled(); }));
    EXPECT_FALSE(windows.busy);
    EXPECT_EQ(windows.area.back(), "PASS " + serial);
    EXPECT_EQ(windows.field, "");
  }
  EXPECT_EQ(Logged(),
            (std::vector<std::string>{"K2-000001 PASS", "K2-000002 PASS", "K2-000001 PASS"}));
  EXPECT_EQ(store.recordings.size(), 3u);
  EXPECT_EQ(station->Production()->Day("2026-12-11"), (DayCount{3, 3, 0, 1}));
  EXPECT_EQ(windows.finished, 3);
  EXPECT_TRUE(windows.boxes.empty());
}

TEST_F(StationSessionTest, AScanDuringATestIsRefusedAndTheStillUnitEndsByTheLimit) {
  std::atomic<ManualSource*> mouse = nullptr;
  UseManualMouse(mouse, kMouse);
  Scan("K2-000003");
  ASSERT_TRUE(SpinUntil([&] { return mouse != nullptr; }));
  Scan("K2-000004");
  EXPECT_EQ(windows.area.back(), "ScanDuringTest K2-000004");
  // Nobody moves it: after the model's second, the test ends by itself.
  ASSERT_TRUE(SpinUntil([&] { return station->Settled(); }));
  EXPECT_EQ(windows.area.back(), "ABORTED K2-000003");
  EXPECT_EQ(Logged(), std::vector<std::string>{"K2-000003 ABORTED"});
  EXPECT_EQ(station->Production()->Day("2026-12-11"), (DayCount{}));
}

TEST_F(StationSessionTest, ClosingDuringATestKeepsItAsF10Would) {
  UseSimulatedMouse();
  Scan("K2-000005");
  ASSERT_TRUE(SpinUntil([&] { return station->PlacedPosition() > 20; }));
  station->Close();
  EXPECT_FALSE(station->CaptureRunning());
  EXPECT_EQ(Logged(), std::vector<std::string>{"K2-000005 ABORTED"});
  EXPECT_EQ(store.recordings.size(), 1u);
}

TEST_F(StationSessionResultsTest, ARowNotStoredIsSaidAndAddedFromTheLogOnceTheFileTakesRows) {
  // Something stands where the file's folder goes: no row can be stored.
  { std::ofstream(folder.File("db")) << "not a folder"; }
  TestUnit("K2-000006");
  EXPECT_EQ(windows.area.back(), "PASS K2-000006");  // the unit's verdict stands
  ASSERT_FALSE(file_reports.empty());
  EXPECT_NE(file_reports.back().first, "");
  EXPECT_TRUE(windows.boxes.empty());  // said in the window, not in a box per unit

  std::filesystem::remove(folder.File("db"));
  TestUnit("K2-000007");
  EXPECT_EQ(Stored(), (std::vector<std::string>{"K2-000006 PASS", "K2-000007 PASS"}));
  EXPECT_EQ(file_reports.back(), (std::pair<std::string, qint64>{"", 0}));
  TestUnit("K2-000008");
  EXPECT_EQ(Stored().size(), 3u);
}

TEST_F(StationSessionResultsTest, ATestLoggedButNotStoredIsAddedAsTheStationStartsAgain) {
  // The station stopped between a test's log line and its row: the line is
  // written, the file never heard of it.
  StationResults* kept = results.release();
  station.reset();
  Start();
  TestUnit("K2-000009");
  station.reset();
  results.reset(kept);
  file_reports.clear();
  Start();
  ASSERT_TRUE(SpinUntil([&] { return !file_reports.empty(); }));
  EXPECT_EQ(file_reports.back(), (std::pair<std::string, qint64>{"", 1}));
  EXPECT_EQ(Stored(), std::vector<std::string>{"K2-000009 PASS"});
  // Started again, nothing is added twice.
  station.reset();
  file_reports.clear();
  Start();
  ASSERT_TRUE(SpinUntil([&] { return !file_reports.empty(); }));
  EXPECT_EQ(file_reports.back(), (std::pair<std::string, qint64>{"", 0}));
  TestUnit("K2-000010");
  EXPECT_EQ(Stored(), (std::vector<std::string>{"K2-000009 PASS", "K2-000010 PASS"}));
}

}  // namespace
}  // namespace mqt
