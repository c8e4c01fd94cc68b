/*
 * Checks ResultsStore against real SQLite files made fresh in a TempFolder for each test. Records
 * come back field for field, and a repeated result adds no row. An outbox holds only results
 * marked to send until MarkSent. Filters select by inclusive day bounds and by fields. An older
 * schema is moved forward on opening and a newer one is refused. The file runs in WAL mode, even
 * when two threads create it at once. Constructing the store brings the schema up to
 * kResultsSchemaVersion, so every test builds one before using the file.
 */
#include "results/results_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "results/results_schema.h"
#include "results/sqlite_database.h"
#include "support/result_records.h"
#include "support/temp_folder.h"

namespace mqt {
namespace {

using testing::MadeUpResult;
using testing::TempFolder;

// Expects a single-cell result such as count(*): reads row 0, column 0 as text and converts it
// with stoll.
std::int64_t Count(SqlDatabase& db, const std::string& sql) {
  return std::stoll(*db.Run(sql)[0][0]);
}

TEST(ResultsStoreTest, KeepsEveryFieldAsGivenEmptyAndAwkwardOnesToo) {
  TempFolder folder;
  auto db = SqliteDatabase::Open(folder.File("results.sqlite"));
  ResultsStore store(*db);

  // The quotes and comma in the model, the backslashes and non-ASCII mouse entry, and the
  // fractional rate all have to survive storage unchanged for the equality check below.
  ResultRecord full =
      MadeUpResult("2026-12-11 14:03:22", 92, "SN-000123", "Model \"K1\", grey", "FAIL");
  full.production.failed_limits = "score 92 below 94; lost reports 3 above 0";
  full.production.retest = true;
  full.mouse_entry = "HID\\VID_1A2B&PID_0001\\6&2F0C9E1  :  Maus für Prüfung, ß";
  // Five billion is beyond 32-bit range, so the stored value has to keep 64 bits to come back
  // equal.
  full.lost_reports = 5'000'000'000;
  full.report_rate_hz = 7999.6;
  full.recording = "2026-12-11_14-03-22_HID-VID_1A2B-PID_0001.csv";
  full.recording_sha256 = std::string(64, 'a');
  // A test that was not scored, outside production mode: nothing to say.
  ResultRecord bare = MadeUpResult("2026-12-11 14:05:00", std::nullopt);
  bare.report_rate_hz.reset();
  // Empty text has to come back as empty text for ElementsAre to match.
  bare.grade = bare.d_value = bare.finished = "";

  // Add returns how many rows it inserted; Select with an empty filter gives full (14:03:22)
  // before bare (14:05:00).
  EXPECT_EQ(store.Add({full, bare}), 2);
  EXPECT_THAT(store.Select({}), ::testing::ElementsAre(full, bare));
}

TEST(ResultsStoreTest, AResultAddedAgainIsNoSecondRow) {
  TempFolder folder;
  auto db = SqliteDatabase::Open(folder.File("results.sqlite"));
  ResultsStore store(*db);
  const ResultRecord first = MadeUpResult("2026-12-11 14:03:22", 92);
  ResultRecord changed = first;
  changed.score = 40;

  EXPECT_EQ(store.Add({first}, true), 1);
  // Both records are copies of one result, so neither the changed score nor the exact repeat
  // inserts anything, and the outbox gets no second entry.
  EXPECT_EQ(store.Add({changed, first}, true), 0);
  EXPECT_EQ(store.Count(), 1);
  EXPECT_EQ(store.UnsentCount(), 1);
  EXPECT_EQ(store.Select({})[0].score, 92);  // the first one stands
}

TEST(ResultsStoreTest, OnlyResultsMarkedToSendWaitUntilTheServerHasThem) {
  TempFolder folder;
  auto db = SqliteDatabase::Open(folder.File("results.sqlite"));
  ResultsStore store(*db);
  const ResultRecord a = MadeUpResult("2026-12-11 09:00:00");
  const ResultRecord b = MadeUpResult("2026-12-11 08:00:00");
  const ResultRecord kept_here = MadeUpResult("2026-12-11 07:00:00");
  // The second argument decides whether a result also goes into the outbox; kept_here is stored
  // but never waits for sending.
  store.Add({a, b}, true);
  store.Add({kept_here}, false);

  EXPECT_EQ(store.UnsentCount(), 2);
  // Unsent(limit) returns the oldest started first, so a limit of 1 gives b (08:00) and not a
  // (09:00).
  EXPECT_THAT(store.Unsent(1), ::testing::ElementsAre(b));  // oldest first
  store.MarkSent({b});
  EXPECT_THAT(store.Unsent(10), ::testing::ElementsAre(a));
  store.MarkSent({a});
  EXPECT_EQ(store.UnsentCount(), 0);
  // MarkSent only takes results out of the outbox; all three rows stay stored.
  EXPECT_EQ(store.Count(), 3);
}

TEST(ResultsStoreTest, FiltersPickTheDaysAndFieldsAsked) {
  TempFolder folder;
  auto db = SqliteDatabase::Open(folder.File("results.sqlite"));
  ResultsStore store(*db);
  ResultRecord late = MadeUpResult("2026-12-10 23:59:59", 90, "SN-1", "K1", "PASS");
  ResultRecord morning = MadeUpResult("2026-12-11 00:00:00", 80, "SN-2", "K2", "PASS");
  morning.production.station = "line-4";
  morning.production.operator_name = "badge 0007";
  ResultRecord evening = MadeUpResult("2026-12-11 23:59:59", 70, "SN-1", "K1", "FAIL");
  ResultRecord next = MadeUpResult("2026-12-12 00:00:00", 60);  // no production: host counts
  next.host = "line-4";
  store.Add({late, morning, evening, next});

  // Builds a filter by applying a setter lambda to a default ResultFilter.
  const auto with = [](auto set) {
    ResultFilter filter;
    set(filter);
    return filter;
  };
  struct Case {
    const char* what;
    ResultFilter filter;
    std::vector<std::string> started;
  };
  // Day bounds are inclusive: from and to 2026-12-11 takes 00:00:00 and 23:59:59 of that day and
  // leaves out the last second before it and the first second after it.
  const Case cases[] = {
      {"everything",
       ResultFilter{},
       {late.started, morning.started, evening.started, next.started}},
      {"one day, both ends",
       with([](auto& f) { f.from_day = f.to_day = "2026-12-11"; }),
       {morning.started, evening.started}},
      {"from a day on",
       with([](auto& f) { f.from_day = "2026-12-11"; }),
       {morning.started, evening.started, next.started}},
      {"up to a day", with([](auto& f) { f.to_day = "2026-12-10"; }), {late.started}},
      {"model", with([](auto& f) { f.model = "K1"; }), {late.started, evening.started}},
      {"station or host",
       with([](auto& f) { f.station = "line-4"; }),
       {morning.started, next.started}},
      {"operator", with([](auto& f) { f.operator_name = "badge 0007"; }), {morning.started}},
      {"serial and day",
       with([](auto& f) { f.from_day = "2026-12-11", f.serial = "SN-1"; }),
       {evening.started}},
      {"nothing matches", with([](auto& f) { f.serial = "SN-9"; }), {}},
  };
  // The expected lists are compared in order, so each case also checks that Select sorts by start
  // time.
  for (const Case& c : cases) {
    std::vector<std::string> started;
    for (const ResultRecord& r : store.Select(c.filter)) started.push_back(r.started);
    EXPECT_EQ(started, c.started) << c.what;
  }
}

TEST(ResultsStoreTest, AnOlderFileIsMovedForwardKeepingItsRows) {
  TempFolder folder;
  const std::string path = folder.File("results.sqlite");
  {
    auto db = SqliteDatabase::Open(path);
    // Builds the schema only as far as version 1, so the rows below are written in that layout.
    MigrateResultsSchema(*db, 1);
    // A row as a station of the first version wrote it, with no host column.
    db->Run(
        "INSERT INTO results (uuid, started, stored_utc, mouse_entry, verdict, score) "
        "VALUES ('11111111-1111-4111-8111-111111111111', '2026-01-02 03:04:05', "
        "'2026-01-02T02:04:05Z', 'SIM', 'scored', 91)");
    db->Run("INSERT INTO outbox (uuid) VALUES ('11111111-1111-4111-8111-111111111111')");
  }
  // The first connection was closed when its block ended; opening the file again must still find
  // version 1.
  auto db = SqliteDatabase::Open(path);
  ASSERT_EQ(ResultsSchemaVersionOf(*db), 1);
  ResultsStore store(*db);

  // Constructing the store moved the file forward. The old row survives with an empty host, its
  // outbox entry survives, and the results_serial index now exists.
  EXPECT_EQ(ResultsSchemaVersionOf(*db), kResultsSchemaVersion);
  const std::vector<ResultRecord> rows = store.Select({});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].score, 91);
  EXPECT_EQ(rows[0].host, "");
  EXPECT_EQ(store.UnsentCount(), 1);
  EXPECT_EQ(Count(*db, "SELECT count(*) FROM sqlite_master WHERE name = 'results_serial'"), 1);
}

TEST(ResultsStoreTest, AFileNewerThanThisStationIsRefusedAndLeftAlone) {
  TempFolder folder;
  const std::string path = folder.File("results.sqlite");
  {
    auto db = SqliteDatabase::Open(path);
    ResultsStore store(*db);
    // Sets a version above anything this program knows.
    db->Run("UPDATE results_schema SET version = 99");
  }
  auto db = SqliteDatabase::Open(path);
  try {
    ResultsStore store(*db);
    FAIL() << "a version 99 file was taken";
  } catch (const SqlError& error) {
    EXPECT_THAT(error.what(), ::testing::HasSubstr("version 99, newer than this program's"));
  }
  // The refused file keeps its version; the failed constructor did not rewrite it.
  EXPECT_EQ(ResultsSchemaVersionOf(*db), 99);
}

TEST(ResultsStoreTest, TheFileIsInWalModeSoAReaderNeverWaitsForAWriter) {
  TempFolder folder;
  const std::string path = folder.File("results.sqlite");
  auto writer_db = SqliteDatabase::Open(path);
  ResultsStore writer(*writer_db);
  writer.Add({MadeUpResult("2026-12-11 09:00:00")});
  auto reader_db = SqliteDatabase::Open(path);
  ResultsStore reader(*reader_db);
  EXPECT_EQ(*writer_db->Run("PRAGMA journal_mode")[0][0], "wal");

  // A write transaction left open does not hold the reader up.
  SqlTransaction open(*writer_db);
  writer_db->Run("DELETE FROM results");
  EXPECT_EQ(reader.Count(), 1);
}

// The station's test and its sender open a new file at the same moment; both
// get it, in WAL mode, and both can write.
TEST(ResultsStoreTest, TwoConnectionsOpeningANewFileAtOnceBothGetIt) {
  TempFolder folder;
  // Shared by both threads and checked by the loop, so the loop stops at the first SqlError.
  std::atomic<int> refused{0};
  const auto open_and_add = [&](const std::string& path) {
    try {
      auto db = SqliteDatabase::Open(path);
      ResultsStore(*db).Add({MadeUpResult("2026-12-11 09:00:00")});
    } catch (const SqlError& error) {
      ADD_FAILURE() << error.what();
      ++refused;
    }
  };
  // A few hundred new files: the race is lost now and then, not every time.
  for (int k = 0; k < 200 && refused == 0; ++k) {
    const std::string path = folder.File(std::to_string(k) + ".sqlite");
    // Both threads open and add to the same file that does not exist yet, racing to create the
    // schema.
    std::thread first(open_and_add, path);
    std::thread second(open_and_add, path);
    first.join();
    second.join();
    auto db = SqliteDatabase::Open(path);
    EXPECT_EQ(*db->Run("PRAGMA journal_mode")[0][0], "wal");
    // Two rows means neither thread's add was lost in the race.
    EXPECT_EQ(ResultsStore(*db).Count(), 2);
  }
}

TEST(ResultsStoreTest, AFileThatCannotBeOpenedSaysWhereAndWhy) {
  TempFolder folder;
  try {
    // The parent folder does not exist, so opening fails, and the error has to name the path
    // followed by the reason.
    SqliteDatabase::Open(folder.File("no-such-folder/results.sqlite"));
    FAIL();
  } catch (const SqlError& error) {
    EXPECT_THAT(error.what(), ::testing::HasSubstr("no-such-folder/results.sqlite: "));
  }
}

}  // namespace
}  // namespace mqt
