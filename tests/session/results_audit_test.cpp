// Every test a station ends reaches its results file and the line's server
// once, whatever goes wrong between: one table of what goes wrong, each case
// a station testing units against a real PostgreSQL server (which
// postgres_server.sh starts, MQT_TEST_PG) and a real SQLite file. In each,
// afterwards, the results log, the station's file and the server hold the
// same tests, none twice, and the window said what held while it held.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/results/results_command.h"
#include "results/postgres_database.h"
#include "results/results_store.h"
#include "results/sqlite_database.h"
#include "results/station_results.h"
#include "session/station_session.h"
#include "support/chosen_mouse_fixture.h"
#include "support/csv_fields.h"
#include "support/fake_evidence_store.h"
#include "support/spin_until.h"
#include "support/swing_recording.h"
#include "support/temp_folder.h"
#include "support/written_station_view.h"

namespace mqt {
namespace {

using namespace std::chrono_literals;
using testing::FakeEvidenceStore;
using testing::SpinUntil;
using testing::SwingRecording;
using testing::TempFolder;

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::set<std::string> Column(SqlDatabase& db, const std::string& sql, std::int64_t* rows) {
  std::set<std::string> values;
  *rows = 0;
  for (const SqlRow& row : db.Run(sql)) {
    values.insert(row[0].value_or(""));
    ++*rows;
  }
  return values;
}

class ResultsAudit : public testing::ChosenMouseFixture {
 public:
  void SetUp() override {
    admin_ = Env("MQT_TEST_PG");
    if (admin_.empty()) GTEST_SKIP() << "no test server (run through postgres_server.sh)";
  }
  void TearDown() override { StopStation(); }

  // A database of its own on the shared server for each case.
  void FreshServer(const std::string& name) {
    auto admin = PostgresDatabase::Connect(admin_);
    admin->Run("DROP DATABASE IF EXISTS " + name);
    admin->Run("CREATE DATABASE " + name);
    server_ = admin_ + " dbname=" + name;
  }

  // The station as it starts: its file and sender, its session in
  // production. With `with_file` off the session keeps no rows: what a
  // station stopped between a test's log line and its row leaves.
  void StartStation(bool with_file = true) {
    if (with_file) {
      results = std::make_unique<StationResults>(
          database, [](const std::string& c) { return PostgresDatabase::Connect(c); },
          [this](const SenderStatus& status) {
            // Called on the sender's thread.
            std::lock_guard lock(sender_told_mutex);
            if (status.refused > 0) refused_seen = status.refused_cause;
            if (status.state == SendState::Failed) sender_told.push_back(status.cause);
          },
          ResultsSender::Timing{20ms, 300ms, 100, 300ms});
      results->SetServer(server_);
    }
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
                       if (!problem.isEmpty()) told.push_back(problem.toStdString());
                       if (added > 0) told.push_back("added " + std::to_string(added));
                     });
    station->EnterProduction(
        ParseModelFile("Kestrel K2: lowest-score=40 start-within=1s\n", "models.txt"), "line-3",
        "Kestrel K2", "");
    station->OperatorGiven("Ana");
    station->OperatorAsked();
    // What the station found as it started is reported before any unit.
    SpinUntil([] { return false; }, 50ms);
  }
  void StopStation() {
    if (station) station->Close();
    station.reset();
    results.reset();
  }
  void TestUnits(int count) {
    for (int k = 0; k < count; ++k) {
      char serial[16];
      std::snprintf(serial, sizeof serial, "K2-%06d", ++units);
      UseReplay(SwingRecording({.report_rate_hz = 125, .seconds = 12, .period_ms = 400}),
                Pacing::AsFastAsRead);
      windows.field = serial;
      station->Scan(windows.field);
      ASSERT_TRUE(SpinUntil([&] { return station->Settled(); }, 30s)) << serial;
      ASSERT_EQ(windows.area.back(), std::string("PASS ") + serial);
    }
  }
  // The log's tests by their identity, and how many lines it has.
  std::set<std::string> Logged(std::int64_t* lines) const {
    std::set<std::string> uuids;
    *lines = 0;
    for (std::size_t k = 1; k < store.log_lines.size(); ++k) {
      const std::string& line = store.log_lines[k];
      const std::vector<std::string> f = testing::CsvFields(line.substr(0, line.size() - 1));
      uuids.insert(f[f.size() - 2]);
      ++*lines;
    }
    return uuids;
  }
  // Whether the file holds nothing unsent. Asked of the file itself: the
  // sender's last status may be from before the last test was stored.
  bool AllSent() {
    auto file = SqliteDatabase::Open(database);
    return ResultsStore(*file).UnsentCount() == 0;
  }
  void ExpectLogFileAndServerAgree() {
    ASSERT_TRUE(SpinUntil(
        [&] {
          const SenderStatus status = results->Status();
          return AllSent() && status.state == SendState::Sent && status.refused == 0;
        },
        30s))
        << "still pending: " << results->Status().pending << ", " << results->Status().cause;
    std::int64_t log_lines = 0, file_rows = 0, server_rows = 0;
    const std::set<std::string> logged = Logged(&log_lines);
    auto file = SqliteDatabase::Open(database);
    const std::set<std::string> in_file = Column(*file, "SELECT uuid FROM results", &file_rows);
    auto server = PostgresDatabase::Connect(server_);
    const std::set<std::string> on_server =
        Column(*server, "SELECT uuid FROM results", &server_rows);
    EXPECT_EQ(log_lines, units);
    EXPECT_EQ(logged.size(), static_cast<std::size_t>(units));
    EXPECT_EQ(file_rows, units);
    EXPECT_EQ(server_rows, units);
    EXPECT_EQ(in_file, logged);
    EXPECT_EQ(on_server, logged);
    std::cout << "  log " << log_lines << ", file " << file_rows << ", server " << server_rows
              << "; told:";
    for (const std::string& t : told) std::cout << " [" << t << "]";
    std::cout << "\n";
  }

  std::string admin_;
  std::string server_;
  TempFolder folder{"results-audit"};
  std::string database = folder.File("data/results.sqlite");
  SampleTimeline timeline;
  SlotCarry carry;
  FakeEvidenceStore store;
  testing::Windows windows;
  std::unique_ptr<StationResults> results;
  std::unique_ptr<StationSession> station;
  int units = 0;
  std::vector<std::string> told;  // what the window was given to show
  std::mutex sender_told_mutex;
  std::string refused_seen;
  std::vector<std::string> sender_told;  // what the sender's box would say
};

// Holds the station's file locked from another connection, as a backup tool
// or a second program would.
struct FileLock {
  std::unique_ptr<SqliteDatabase> db;
  explicit FileLock(const std::string& path) : db(SqliteDatabase::Open(path)) {
    db->RunScript("BEGIN EXCLUSIVE");
  }
  ~FileLock() { db->RunScript("ROLLBACK"); }
};

TEST_F(ResultsAudit, EveryTestReachesTheFileAndTheServerOnce) {
  struct Case {
    const char* name;
    int before;  // units tested before the trouble
    std::function<void(ResultsAudit&, std::function<void()>&)> trouble;  // sets how it ends
    int during;
    int after;
    std::string told;  // part of what the window said ("" nothing at all)
  };
  std::unique_ptr<FileLock> lock;
  std::unique_ptr<SqlDatabase> server_lock;
  const Case cases[] = {
      {"import of the log after the station stored its tests", 3,
       [](ResultsAudit& a, std::function<void()>& mend) {
         mend = [&a] {
           std::ofstream(a.folder.File("data/results.csv")) << [&] {
             std::string log;
             for (const std::string& line : a.store.log_lines) log += line;
             return log;
           }();
           std::ostringstream out, err;
           EXPECT_EQ(RunResultsCommand({"import", a.folder.File("data/results.csv")},
                                       {a.database, a.folder.File("data/"), "bench-1"}, out, err),
                     0)
               << err.str();
           // Nothing new: every line of the log is a test the station stored.
           EXPECT_EQ(out.str().substr(out.str().rfind(',') + 1), "0\n") << out.str();
         };
       },
       0, 1, ""},
      {"a row the server refuses among 20", 2,
       [](ResultsAudit& a, std::function<void()>& mend) {
         auto server = PostgresDatabase::Connect(a.server_);
         server->Run(
             "ALTER TABLE results ADD CONSTRAINT no_third_unit CHECK (serial <> 'K2-000003')");
         mend = [&a] {
           const auto refused = [&a] {
             std::lock_guard lock(a.sender_told_mutex);
             return a.refused_seen;
           };
           ASSERT_TRUE(SpinUntil([&] { return !refused().empty(); }, 10s));
           EXPECT_NE(refused().find("no_third_unit"), std::string::npos) << refused();
           EXPECT_TRUE(SpinUntil(
               [&] {
                 return a.results->Status().pending == 1 &&
                        a.results->Status().state == SendState::Sent;
               },
               10s))
               << "the others went on";
           PostgresDatabase::Connect(a.server_)->Run(
               "ALTER TABLE results DROP CONSTRAINT no_third_unit");
         };
       },
       17, 1, ""},
      {"the station closed while its statement waits for a lock on the server", 2,
       [&server_lock](ResultsAudit& a, std::function<void()>& mend) {
         server_lock = PostgresDatabase::Connect(a.server_);
         server_lock->RunScript("BEGIN; LOCK TABLE results IN ACCESS EXCLUSIVE MODE");
         mend = [&a, &server_lock] {
           SpinUntil([] { return false; }, 300ms);  // the sender is waiting now
           const auto start = std::chrono::steady_clock::now();
           a.StopStation();
           const auto took = std::chrono::steady_clock::now() - start;
           std::cout << "  closed in "
                     << std::chrono::duration_cast<std::chrono::milliseconds>(took).count()
                     << " ms\n";
           EXPECT_LT(took, 4s) << "closing waited for the server's lock";
           server_lock->RunScript("ROLLBACK");
           a.StartStation();
         };
       },
       2, 1, ""},
      {"the station stopped between a test's log line and its row", 2,
       [](ResultsAudit& a, std::function<void()>& mend) {
         a.StopStation();
         a.StartStation(/*with_file=*/false);
         mend = [&a] {
           a.StopStation();
           a.StartStation();
         };
       },
       1, 1, "added 1"},
      {"the file locked by another program", 2,
       [&lock](ResultsAudit& a, std::function<void()>& mend) {
         lock = std::make_unique<FileLock>(a.database);
         mend = [&lock] { lock.reset(); };
       },
       1, 1, "locked"},
      {"the file deleted while the station runs", 2,
       [](ResultsAudit& a, std::function<void()>& mend) {
         for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(a.database + end);
         mend = [] {};
       },
       2, 1, "added 3"},
      {"the file found damaged as the station starts", 2,
       [](ResultsAudit& a, std::function<void()>& mend) {
         a.StopStation();
         {
           std::fstream file(a.database, std::ios::in | std::ios::out | std::ios::binary);
           file.write("this is no database any more", 28);
         }
         a.StartStation();
         mend = [] {};
       },
       2, 1, "added 2"},
      {"the file made read-only", 2,
       [](ResultsAudit& a, std::function<void()>& mend) {
         std::filesystem::permissions(a.database, std::filesystem::perms::owner_read);
         mend = [&a] {
           std::filesystem::permissions(a.database, std::filesystem::perms::owner_read |
                                                        std::filesystem::perms::owner_write);
         };
       },
       // Root writes whatever the permissions say: nothing to tell then.
       2, 1, ::geteuid() == 0 ? "" : "readonly"},
      {"the disk full", 2,
       [](ResultsAudit&, std::function<void()>& mend) {
         // Every file of this process stops growing, as on a full disk.
         ::signal(SIGXFSZ, SIG_IGN);
         rlimit before{};
         ::getrlimit(RLIMIT_FSIZE, &before);
         rlimit full = before;
         full.rlim_cur = 0;
         ::setrlimit(RLIMIT_FSIZE, &full);
         mend = [before] { ::setrlimit(RLIMIT_FSIZE, &before); };
       },
       2, 1, "disk I/O error"},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::cout << c.name << "\n";
    // Each case from nothing: its own server database, file and log.
    FreshServer("audit_" + std::to_string(++number));
    std::filesystem::remove_all(folder.File("data"));
    store = FakeEvidenceStore{};
    units = 0;
    told.clear();
    {
      std::lock_guard lock(sender_told_mutex);
      refused_seen.clear();
      sender_told.clear();
    }
    StartStation();
    TestUnits(c.before);
    ASSERT_TRUE(SpinUntil([&] { return AllSent(); }, 30s));
    std::function<void()> mend;
    c.trouble(*this, mend);
    TestUnits(c.during);
    mend();
    TestUnits(c.after);
    std::string all;
    for (const std::string& t : told) all += "[" + t + "]";
    {
      std::lock_guard lock(sender_told_mutex);
      for (const std::string& t : sender_told) all += "[" + t + "]";
    }
    if (c.told.empty())
      EXPECT_EQ(all, "");
    else
      EXPECT_NE(all.find(c.told), std::string::npos) << all;
    ExpectLogFileAndServerAgree();
    StopStation();
  }
}

}  // namespace
}  // namespace mqt
