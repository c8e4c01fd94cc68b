// The results database against a real PostgreSQL 15 server, which
// postgres_server.sh starts for this program alone (MQT_TEST_PG).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include "app/results/results_command.h"
#include "evidence/evidence_format.h"
#include "results/postgres_database.h"
#include "results/result_time.h"
#include "results/results_schema.h"
#include "results/results_sender.h"
#include "results/results_store.h"
#include "results/sqlite_database.h"
#include "support/result_records.h"
#include "support/temp_folder.h"
#include "support/wait_for.h"

namespace mqt {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using testing::MadeUpResult;
using ::testing::Not;
using testing::TempFolder;

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// Each test on a database of its own on the shared throwaway server.
class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    admin_ = Env("MQT_TEST_PG");
    if (admin_.empty()) GTEST_SKIP() << "no test server (run through postgres_server.sh)";
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    name_ = "t_" + std::string(test->name());
    for (char& c : name_) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    name_ = name_.substr(0, 60);
    auto admin = PostgresDatabase::Connect(admin_);
    admin->Run("DROP DATABASE IF EXISTS " + name_);
    admin->Run("CREATE DATABASE " + name_);
    conninfo_ = admin_ + " dbname=" + name_;
  }

  std::int64_t ServerCount(const std::string& sql = "SELECT count(*) FROM results") {
    auto db = PostgresDatabase::Connect(conninfo_);
    return std::stoll(*db->Run(sql)[0][0]);
  }

  void Ctl(const std::string& verb) {
    const std::string command =
        "'" + Env("MQT_TEST_PG_CTL") + "' " + verb + " '" + Env("MQT_TEST_PG_DIR") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }

  // One station: its own results file, results stored one after another as
  // its tests end, and its sender. Returns the keys it stored.
  struct Station {
    std::string path;
    std::unique_ptr<ResultsSender> sender;
    std::vector<std::string> stored;
  };

  std::string admin_;
  std::string name_;
  std::string conninfo_;
  TempFolder folder_;
};

class LineTest : public ServerTest, public ::testing::WithParamInterface<bool> {};

// 50 stations store 200 results each and send them at once; with the
// parameter set the server is killed while they do and started again.
TEST_P(LineTest, FiftyStationsOfTwoHundredResultsGiveExactlyTenThousandRows) {
  const bool kill_midway = GetParam();
  constexpr int kStations = 50;
  constexpr int kResults = 200;
  std::vector<Station> stations(kStations);
  for (int s = 0; s < kStations; ++s) {
    Station& station = stations[static_cast<std::size_t>(s)];
    station.path = folder_.File("station" + std::to_string(s) + ".sqlite");
    station.sender = std::make_unique<ResultsSender>(
        [path = station.path] { return SqliteDatabase::Open(path); },
        [](const std::string& conninfo) { return PostgresDatabase::Connect(conninfo); }, nullptr,
        ResultsSender::Timing{20ms, 300ms, 50});
    station.sender->SetServer(conninfo_);
  }

  std::atomic<bool> killed{false};
  std::int64_t rows_when_killed = -1;
  std::thread killer;
  if (kill_midway) {
    killer = std::thread([&] {
      testing::WaitFor(
          [&] {
            try {
              return ServerCount() >= 2000;
            } catch (const SqlError&) {
              return false;  // the tables are not made yet
            }
          },
          60s);
      rows_when_killed = ServerCount();
      Ctl("kill");
      killed = true;
      std::this_thread::sleep_for(500ms);  // the stations keep storing meanwhile
      Ctl("start");
    });
  }

  std::vector<std::thread> writers;
  for (Station& station : stations) {
    writers.emplace_back([&station] {
      auto db = SqliteDatabase::Open(station.path);
      ResultsStore store(*db);
      for (int k = 0; k < kResults; ++k) {
        const ResultRecord record = MadeUpResult("2026-12-11 10:00:00");
        store.Add({record}, true);
        station.stored.push_back(record.uuid);
        station.sender->Wake();
        std::this_thread::sleep_for(1ms);  // tests do not end all at once
      }
    });
  }
  for (std::thread& writer : writers) writer.join();
  if (killer.joinable()) killer.join();
  EXPECT_EQ(killed.load(), kill_midway);
  if (kill_midway) {
    EXPECT_LT(rows_when_killed, kStations * kResults) << "killed after all had been sent";
    std::cout << "server killed with " << rows_when_killed << " rows\n";
  }

  for (Station& station : stations) {
    ASSERT_TRUE(station.sender->WaitUntilSent(60s)) << station.path;
  }
  EXPECT_EQ(ServerCount(), kStations * kResults);
  EXPECT_EQ(ServerCount("SELECT count(DISTINCT uuid) FROM results"), kStations * kResults);
  std::set<std::string> stored;
  for (const Station& station : stations)
    stored.insert(station.stored.begin(), station.stored.end());
  auto db = PostgresDatabase::Connect(conninfo_);
  std::set<std::string> on_server;
  for (const SqlRow& row : db->Run("SELECT uuid FROM results")) on_server.insert(*row[0]);
  EXPECT_EQ(on_server, stored);
}

INSTANTIATE_TEST_SUITE_P(Server, LineTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Killed" : "Steady"; });

TEST_F(ServerTest, AWrongPasswordIsToldOnceAndTheBacklogGoesWhenItIsRight) {
  const std::string path = folder_.File("station.sqlite");
  std::mutex mutex;
  std::vector<std::string> told;
  SendProblemTeller teller;
  ResultsSender sender([&] { return SqliteDatabase::Open(path); },
                       [](const std::string& c) { return PostgresDatabase::Connect(c); },
                       [&](const SenderStatus& status) {
                         std::lock_guard lock(mutex);
                         if (auto cause = teller.ToTell(status)) told.push_back(*cause);
                       },
                       ResultsSender::Timing{10ms, 50ms, 100});
  std::string wrong = conninfo_;
  wrong.replace(wrong.find("password=") + 9, 4, "xxxx");
  sender.SetServer(wrong);

  // The station keeps testing: each result goes into its own file.
  auto db = SqliteDatabase::Open(path);
  ResultsStore station(*db);
  for (int k = 0; k < 5; ++k) {
    station.Add({MadeUpResult("2026-12-11 10:00:0" + std::to_string(k))}, true);
    sender.Wake();
    std::this_thread::sleep_for(60ms);  // past a retry wait
  }
  ASSERT_TRUE(testing::WaitFor([&] {
    const SenderStatus s = sender.Status();
    return s.state == SendState::Refused && s.pending == 5;
  }));
  {
    std::lock_guard lock(mutex);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_THAT(told[0], HasSubstr("password authentication failed for user \"mqt\""));
  }

  sender.SetServer(conninfo_);
  ASSERT_TRUE(sender.WaitUntilSent(30s));
  EXPECT_EQ(ServerCount(), 5);
  EXPECT_EQ(station.UnsentCount(), 0);
}

TEST_F(ServerTest, TheStationCreatesAndMovesForwardTheServersTables) {
  {
    auto db = PostgresDatabase::Connect(conninfo_);
    MigrateResultsSchema(*db, 1);
    db->Run(
        "INSERT INTO results (uuid, started, stored_utc, mouse_entry, verdict, score) VALUES "
        "('11111111-1111-4111-8111-111111111111', '2026-01-02 03:04:05', 'x', 'SIM', 'scored', "
        "91)");
  }
  const std::string path = folder_.File("station.sqlite");
  ResultsSender sender([&] { return SqliteDatabase::Open(path); },
                       [](const std::string& c) { return PostgresDatabase::Connect(c); }, nullptr);
  sender.SetServer(conninfo_);
  ASSERT_TRUE(sender.WaitUntilSent(30s));
  auto db = PostgresDatabase::Connect(conninfo_);
  EXPECT_EQ(ResultsSchemaVersionOf(*db), kResultsSchemaVersion);
  ResultsStore server(*db);
  ASSERT_EQ(server.Count(), 1);
  EXPECT_EQ(server.Select({})[0].score, 91);

  // Every field goes and comes back as it was.
  ResultRecord full = MadeUpResult("2026-12-11 14:03:22", 92, "SN-1", "Model \"K1\", grey", "PASS");
  full.mouse_entry = "Maus für Prüfung, ß";
  full.lost_reports = 5'000'000'000;
  full.report_rate_hz = 7999.6;
  full.production.retest = true;
  ResultRecord bare = MadeUpResult("2026-12-11 14:05:00", std::nullopt);
  bare.report_rate_hz.reset();
  EXPECT_EQ(server.Add({full, bare, full}), 2);
  ResultFilter day;
  day.from_day = day.to_day = "2026-12-11";
  EXPECT_THAT(server.Select(day), ::testing::ElementsAre(full, bare));
}

TEST_F(ServerTest, ImportOfALogOfThreeTestsGivesThreeRows) {
  std::ofstream(folder_.File("results.csv"))
      << "date_time,mouse_entry,verdict,score,grade,d_value,lost_reports,recording\n"
         "2026-12-11 14:03:22,SIM,scored,92,A+,34.2,0,\n"
         "2026-12-11 14:05:10,SIM,scored,88,A,41.7,0,\n"
         "2026-12-11 14:07:00,SIM,MsgTooSlow,,,,0,\n";
  const ResultsCommandPlaces places{folder_.File("results.sqlite"), folder_.File(""), "bench-1"};
  for (int time = 0; time < 2; ++time) {  // a second import adds nothing
    std::ostringstream out, err;
    ASSERT_EQ(RunResultsCommand({"import", "--server", conninfo_, folder_.File("results.csv")},
                                places, out, err),
              0)
        << err.str();
  }
  EXPECT_EQ(ServerCount(), 3);
  std::ostringstream out, err;
  ASSERT_EQ(RunResultsCommand({"yield", "--by", "all", "--server", conninfo_}, places, out, err),
            0);
  EXPECT_EQ(out.str(),
            "group,tests,units,retests,first_pass,first_pass_yield,final_pass,final_yield,"
            "mean_score\nall,3,3,0,2,66.7,2,66.7,90.0\n");
}

TEST_F(ServerTest, ConnectionFailuresAreToldApartByTheirCause) {
  std::string wrong_password = conninfo_;
  wrong_password.replace(wrong_password.find("password=") + 9, 4, "xxxx");
  struct Case {
    std::string conninfo;
    SqlFailure failure;
    std::string cause;
  };
  const Case cases[] = {
      {"nonsense", SqlFailure::BadSetting, "missing \"=\" after \"nonsense\""},
      {"host=/tmp port=5432 frobnicate=1", SqlFailure::BadSetting, "invalid connection option"},
      {wrong_password, SqlFailure::Refused, "password authentication failed"},
      {conninfo_ + " dbname=no_such_db", SqlFailure::Refused,
       "database \"no_such_db\" does not exist"},
      {"host=" + folder_.path().string() + " user=mqt", SqlFailure::Unreachable, "No such file"},
  };
  for (const Case& c : cases) {
    try {
      PostgresDatabase::Connect(c.conninfo);
      ADD_FAILURE() << c.conninfo;
    } catch (const SqlError& error) {
      EXPECT_EQ(error.failure(), c.failure) << error.what();
      EXPECT_THAT(error.what(), HasSubstr(c.cause));
    }
  }
  EXPECT_EQ(ConninfoForDisplay("host=line user=mqt password=secret"),
            "user=mqt password=*** host=line");
}

// No secret of a connection string reaches a message or the window, whether
// the string parses or not, written as key=value pairs or as a URI.
TEST(ResultsServerSecrets, NoSecretIsShown) {
  struct Case {
    std::string conninfo;
    std::string secret;
  };
  const Case cases[] = {
      {"host=line user=mqt password=Sup3rSecret", "Sup3rSecret"},
      {"host=line password='Sup3r Secret' dbname=results", "Sup3r Secret"},
      {"host=line sslpassword=Sup3rKey sslmode=require", "Sup3rKey"},
      {"postgresql://mqt:Sup3r%zzSecret@line/results", "Sup3r%zzSecret"},
      {"postgresql://mqt:Sup3r%40Secret@line/results", "Sup3r@Secret"},
      {"postgresql://mqt@line/results?password=Sup3rSecret&connect_timeout=2", "Sup3rSecret"},
      {"host=line password=Sup3rSecret bogus", "Sup3rSecret"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.conninfo);
    EXPECT_THAT(ConninfoForDisplay(c.conninfo), Not(HasSubstr("Sup3r")));
    EXPECT_THAT(WithoutSecrets("could not connect: \"" + c.conninfo + "\"", c.conninfo),
                Not(HasSubstr("Sup3r")));
    try {
      // Port 1 answers nothing; a string that does not parse is refused first.
      PostgresDatabase::Connect(
          c.conninfo + (c.conninfo.starts_with("postgresql") ? "" : " port=1 connect_timeout=1"));
    } catch (const SqlError& error) {
      EXPECT_THAT(error.what(), Not(HasSubstr("Sup3r"))) << error.what();
    }
  }
}

// This process's time zone for a while, as the TZ a station runs with.
class InZone {
 public:
  explicit InZone(const char* zone) {
    if (const char* was = std::getenv("TZ")) before_ = was;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~InZone() {
    if (before_)
      ::setenv("TZ", before_->c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }

 private:
  std::optional<std::string> before_;
};

// A test as a station in `zone` stores it, started at `utc`.
ResultRecord StartedIn(const char* zone, const std::string& utc, const std::string& serial) {
  const InZone in(zone);
  const auto at = static_cast<std::time_t>(*EpochOf(utc));
  std::tm local{};
  ::localtime_r(&at, &local);
  const LocalDateTime started(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                              local.tm_min, local.tm_sec, static_cast<int>(local.tm_gmtoff / 60));
  ResultRecord record = MadeUpResult(DateTimeText(started), 90, serial, "Kestrel K2", "PASS");
  record.started_at = OffsetDateTimeText(started);
  record.production.station = zone;
  return record;
}

// Two stations, in Berlin and New York, on one server across the night the
// clocks go back in Berlin (02:00-03:00 comes twice): days are counted and
// tests ordered by the instant each started, in the zone of whoever asks.
TEST_F(ServerTest, TwoZonesAndAClockChangeCountAndOrderByTheInstant) {
  const std::vector<ResultRecord> tests = {
      StartedIn("Europe/Berlin", "2026-10-25T00:30:00Z", "K2-A1"),     // 02:30 +02:00
      StartedIn("Europe/Berlin", "2026-10-25T01:10:00Z", "K2-A2"),     // 02:10 +01:00, later
      StartedIn("America/New_York", "2026-10-24T23:30:00Z", "K2-B1"),  // 19:30 -04:00
      StartedIn("America/New_York", "2026-10-25T22:30:00Z", "K2-B2"),
      StartedIn("America/New_York", "2026-10-25T23:30:00Z", "K2-B3"),
  };
  EXPECT_EQ(tests[1].started, "2026-10-25 02:10:00");  // before A1's local text
  {
    auto server = PostgresDatabase::Connect(conninfo_);
    ResultsStore(*server).Add(tests);
  }
  const ResultsCommandPlaces places{folder_.File("results.sqlite"), folder_.File(""), "viewer"};
  const auto run = [&](std::vector<std::string> args) {
    args.insert(args.end(), {"--server", conninfo_});
    std::ostringstream out, err;
    EXPECT_EQ(RunResultsCommand(args, places, out, err), 0) << err.str();
    return out.str();
  };
  const auto serials = [](const std::string& csv) {
    std::vector<std::string> found;
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line);  // the header
    while (std::getline(lines, line)) {
      const std::size_t at = line.find("K2-");
      found.push_back(line.substr(at, 5));
    }
    return found;
  };
  struct Case {
    const char* zone;
    std::string by_day;            // yield --by day: group,tests of each day
    std::vector<std::string> day;  // export of 2026-10-25 there, in order
  };
  const Case cases[] = {
      {"Europe/Berlin", "2026-10-25,4|2026-10-26,1|", {"K2-B1", "K2-A1", "K2-A2", "K2-B2"}},
      {"America/New_York", "2026-10-24,3|2026-10-25,2|", {"K2-B2", "K2-B3"}},
      // Half an hour off the hour: B2 is past midnight there.
      {"Asia/Kolkata", "2026-10-25,3|2026-10-26,2|", {"K2-B1", "K2-A1", "K2-A2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    const InZone viewer(c.zone);
    std::string by_day;
    std::istringstream lines(run({"yield", "--by", "day"}));
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line)) by_day += line.substr(0, line.find(',', 11)) + "|";
    EXPECT_EQ(by_day, c.by_day);
    EXPECT_EQ(serials(run({"export", "--from", "2026-10-25", "--to", "2026-10-25"})), c.day);
    // Every test, oldest first, whatever its station's clock said.
    EXPECT_EQ(serials(run({"export"})),
              (std::vector<std::string>{"K2-B1", "K2-A1", "K2-A2", "K2-B2", "K2-B3"}));
  }
  // The results view shows each start in the viewer's own time.
  const InZone berlin("Europe/Berlin");
  EXPECT_EQ(ShownStart(tests[1]), "2026-10-25 02:10:00");
  EXPECT_EQ(ShownStart(tests[2]), "2026-10-25 01:30:00");
}

}  // namespace
}  // namespace mqt
