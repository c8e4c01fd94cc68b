// The results database from the station: every test stored beside its
// recording and log line and sent to the line's server; the pending count; a
// refused login told once while testing goes on; View > Results over a day of
// results. The server cases need the throwaway server of postgres_server.sh
// (MQT_TEST_PG) and are skipped without it.
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <fstream>

#include "platform/host_evidence_store.h"
#include "results/postgres_database.h"
#include "results/result_identity.h"
#include "results/results_store.h"
#include "results/sqlite_database.h"
#include "shell/language_file.h"
#include "shell/results_window.h"
#include "support/csv_fields.h"
#include "support/fake_results_server.h"
#include "support/main_window_ui.h"
#include "support/result_records.h"
#include "support/test_station.h"

namespace mqt {

namespace {

using testing::CsvFields;
using testing::TestStation;
using testing::WaitUntil;

// An unset variable comes back as an empty string, which callers use to skip the server cases.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// A missing file gives an empty vector, because the first getline already fails.
std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Reads the whole file as raw bytes, so it can be hashed exactly as it is stored.
std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A station whose evidence and results file go to a folder of its own.
struct ResultsStation : TestStation {
  // Root of the station's data: evidence under folder + "/", the database in results.sqlite, the
  // log in results.csv and recordings under tests/.
  std::string folder;
  std::unique_ptr<HostEvidenceStore> store;
  // Goes up on each reading of the fake clock, so readings fall at 14:03:00, 14:03:01 and so on.
  int seconds = 0;

  // The texts are fixed so the tests can compare pending labels and messages word for word; %1
  // takes the pending count.
  explicit ResultsStation(std::string data_folder) : folder(std::move(data_folder)) {
    store = std::make_unique<HostEvidenceStore>(folder + "/");
    context.evidence_store = store.get();
    context.local_time = [this] { return LocalDateTime{2026, 12, 11, 14, 3, seconds++}; };
    context.results_database = folder + "/results.sqlite";
    texts["ResultsPending"] = "waiting: %1";
    texts["ResultsPendingAway"] = "waiting: %1 (away)";
    texts["MsgResultsServerProblem"] = "MsgResultsServerProblem";
    texts["MainForm->mm_Results->Caption"] = "Results";
  }
  // Shown after Create and Ready so that isVisible on the pending label means something.
  void Start() {
    Create();
    Ready();
    main->show();
  }
  // The text of every message the prompter got, in order.
  std::vector<std::string> Told() const {
    std::vector<std::string> told;
    for (const auto& m : prompter.messages) told.push_back(m.text);
    return told;
  }
};

}  // namespace

class ResultsWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void stationTestsRowOnTheServerEqualsItsLogLine();
  void refusedLoginIsToldOnceAndTheBacklogGoesOnceMended();
  void withoutAServerResultsStayOnTheStation();
  void resultsViewShowsADaysYieldAndHistogram();
};

void ResultsWindowTest::stationTestsRowOnTheServerEqualsItsLogLine() {
  const std::string server = Env("MQT_TEST_PG");
  // The test needs the server named in MQT_TEST_PG and is skipped when it is absent.
  if (server.empty()) QSKIP("no test server (run through postgres_server.sh)");
  {
    auto admin = PostgresDatabase::Connect(server);
    admin->Run("DROP DATABASE IF EXISTS station_test");
    admin->Run("CREATE DATABASE station_test");
  }
  const std::string conninfo = server + " dbname=station_test";
  QTemporaryDir data;
  ResultsStation s(data.path().toStdString());
  s.settings.values["ResultsServer"] = conninfo;
  s.Start();
  QVERIFY(s.RunOneTest());
  // "waiting: 0" means the test's row has left the local store for the server.
  QVERIFY(WaitUntil([&] { return Ui(s.main).lb_ResultsPending->text() == "waiting: 0"; }));
  QVERIFY(Ui(s.main).lb_ResultsPending->isVisible());

  const std::vector<std::string> log = Lines(s.folder + "/results.csv");
  // The header line plus the one test's line.
  QCOMPARE(log.size(), std::size_t{2});
  const std::vector<std::string> line = CsvFields(log[1]);
  auto db = PostgresDatabase::Connect(conninfo);
  ResultsStore on_server(*db);
  const std::vector<ResultRecord> rows = on_server.Select({});
  QCOMPARE(rows.size(), std::size_t{1});
  const ResultRecord& row = rows[0];
  // Built in the log's column order, with an absent score as an empty field, so it can be compared
  // field by field.
  const std::vector<std::string> as_logged = {row.started,
                                              row.mouse_entry,
                                              row.verdict,
                                              row.score ? std::to_string(*row.score) : "",
                                              row.grade,
                                              row.d_value,
                                              std::to_string(row.lost_reports),
                                              row.recording};
  // The log's first eight columns; production mode's after them are empty here.
  QCOMPARE(as_logged, std::vector<std::string>(line.begin(), line.begin() + 8));
  // The hash stored on the server must match the recording file's bytes on disk.
  QCOMPARE(row.recording_sha256, Sha256Hex(FileBytes(s.folder + "/tests/" + row.recording)));
  // The simulated mouse reports every 8 ms.
  QCOMPARE(row.report_rate_hz, std::optional<double>(125.0));
  // The finish time is the fake clock's second reading.
  QCOMPARE(row.finished, std::string("2026-12-11 14:03:01"));
  QCOMPARE(row.production, ProductionFields{});  // not in production mode
  QCOMPARE(QString::fromStdString(line[3]), Ui(s.main).lb_Score->text());
  QVERIFY(s.Told().empty());
  // Kept as a screenshot of the station after a sent result.
  QVERIFY(s.main->grab().save(QString(MQT_RESULTS_OUTPUT_DIR) + "/station-sent.png"));
}

void ResultsWindowTest::refusedLoginIsToldOnceAndTheBacklogGoesOnceMended() {
  QTemporaryDir data;
  // The fake server takes only the conninfo "host=line", so "password=wrong" at 850 is refused.
  testing::FakeResultsServer server(data.filePath("server.sqlite").toStdString(), "host=line");
  ResultsStation s(data.path().toStdString());
  s.context.connect_results_server = [&](const std::string& c) { return server.Connect(c); };
  s.settings.values["ResultsServer"] = "host=line password=wrong";
  s.Start();
  // Each refused send leaves its result waiting, but the test still gets a score.
  for (int k = 0; k < 3; ++k) {
    QVERIFY(s.RunOneTest());
    QVERIFY(Ui(s.main).lb_Score->text() != "---");  // testing goes on
  }
  QVERIFY(WaitUntil([&] { return Ui(s.main).lb_ResultsPending->text() == "waiting: 3"; }));
  const std::vector<std::string> told = s.Told();
  // One message for the refused login, not one per test.
  QCOMPARE(told.size(), std::size_t{1});
  QCOMPARE(told[0], std::string("MsgResultsServerProblem\npassword authentication failed for "
                                "user \"mqt\""));

  // Mended in the settings: the next test sends the backlog with it.
  s.settings.values["ResultsServer"] = "host=line";
  // After the setting is mended, the next test sends its own result together with the three
  // waiting ones.
  QVERIFY(s.RunOneTest());
  QVERIFY(WaitUntil([&] { return Ui(s.main).lb_ResultsPending->text() == "waiting: 0"; }));
  auto db = server.Open();
  // Four rows: the three waiting results plus the new one.
  QCOMPARE(ResultsStore(*db).Count(), std::int64_t{4});
  QCOMPARE(s.Told().size(), std::size_t{1});
}

// With no ResultsServer setting, the pending label stays hidden and nothing is kept back as
// unsent.
void ResultsWindowTest::withoutAServerResultsStayOnTheStation() {
  QTemporaryDir data;
  ResultsStation s(data.path().toStdString());
  s.Start();
  QVERIFY(s.RunOneTest());
  QVERIFY(s.RunOneTest());
  QVERIFY(!Ui(s.main).lb_ResultsPending->isVisible());
  auto db = SqliteDatabase::Open(s.folder + "/results.sqlite");
  ResultsStore station(*db);
  QCOMPARE(station.Count(), std::int64_t{2});
  QCOMPARE(station.UnsentCount(), std::int64_t{0});  // nothing waits for a server
  QVERIFY(s.Told().empty());
}

void ResultsWindowTest::resultsViewShowsADaysYieldAndHistogram() {
  QTemporaryDir data;
  const std::string path = data.filePath("results.sqlite").toStdString();
  {
    // A day of a line of two stations: 40 units of two models, scores
    // spread over the grades; line-3's twelve failing units retested there,
    // half of them passing then.
    auto db = SqliteDatabase::Open(path);
    ResultsStore store(*db);
    std::vector<ResultRecord> day;
    for (int k = 0; k < 40; ++k) {
      // The scores run from 58 to 98; for example k=0 gives 58 (FAIL) and k=1 gives 95 (PASS).
      const int score = 58 + (k * 37) % 41;
      const std::string serial = "SN-" + std::to_string(1000 + k);
      const std::string model = k % 3 == 0 ? "KM-200" : "KM-100";
      // The hour is 10 + k/10 and the minute is 10 + (k%10)*4; for example k=9 gives 10:46.
      const std::string time = "2026-12-11 " + std::to_string(10 + k / 10) + ":" +
                               std::to_string(10 + k % 10 * 4) + ":00";
      ResultRecord r =
          testing::MadeUpResult(time, score, serial, model, score >= 80 ? "PASS" : "FAIL");
      r.production.station = k % 2 == 0 ? "line-3" : "line-4";
      day.push_back(r);
      // Only even, failing k get a retest. When k%4==0 the retest passes with 88, otherwise it
      // fails with 70. That makes 12 retests and 52 tests in all.
      if (score < 80 && k % 2 == 0) {
        ResultRecord again = testing::MadeUpResult(
            "2026-12-11 16:" + std::to_string(10 + k) + ":00", k % 4 == 0 ? 88 : 70, serial, model,
            k % 4 == 0 ? "PASS" : "FAIL");
        again.production.station = "line-3";
        again.production.retest = true;
        day.push_back(again);
      }
    }
    // A test on the previous day. It must stay out of the day's view but be found by the two-day
    // serial search.
    day.push_back(testing::MadeUpResult("2026-12-10 09:00:00", 96, "SN-0001", "KM-100", "PASS"));
    store.Add(day);
  }
  // Captions and texts come from the English language file.
  OpenLanguageFile(std::string(MQT_ASSETS_DIR) + "/Lng/English.lng", "Form");
  FormContext form;
  form.text = [](std::string_view key) { return LanguageLookup(key); };
  TResultsForm view(
      form, [&] { return SqliteDatabase::Open(path); }, path, "2026-12-11");
  view.show();
  view.bt_ShowClick();
  // The click only starts the read; it runs off the window's thread.
  QVERIFY(view.Reading());  // the window's thread does not wait for the file
  QTRY_VERIFY_WITH_TIMEOUT(!view.Reading(), 10000);

  // 19 of the 40 units pass first, which is 47.5 %. The 6 passing retests bring it to 25 of 40,
  // which is 62.5 %.
  QCOMPARE(view.lb_Counts->text(), QString("Tests: 52   Units: 40   Retests: 12   First-pass "
                                           "yield: 47.5 %   Final yield: 62.5 %"));
  // Bins five scores wide. Their counts add up to the day's 52 tests.
  const std::vector<ScoreBin> bins = {{"", 55, 59, 2},  {"", 60, 64, 4}, {"", 65, 69, 5},
                                      {"", 70, 74, 11}, {"", 75, 79, 5}, {"", 80, 84, 5},
                                      {"", 85, 89, 11}, {"", 90, 94, 5}, {"", 95, 99, 4}};
  QCOMPARE(view.Histogram->Bins(), bins);
  QCOMPARE(view.tb_Tests->rowCount(), 52);  // the day before is not the day's
  QCOMPARE(view.tb_Stations->rowCount(), 2);
  const auto cell = [&](QTableWidget* table, int row, int column) {
    return table->item(row, column)->text();
  };
  // line-3 has 20 first tests plus its 12 retests, so 32 tests over 20 units.
  QCOMPARE(QStringList({cell(view.tb_Stations, 0, 0), cell(view.tb_Stations, 0, 1),
                        cell(view.tb_Stations, 0, 2), cell(view.tb_Stations, 0, 5)}),
           QStringList({"line-3", "32", "20", "77.3"}));
  QCOMPARE(QStringList({cell(view.tb_Stations, 1, 0), cell(view.tb_Stations, 1, 1),
                        cell(view.tb_Stations, 1, 5)}),
           QStringList({"line-4", "20", "80.5"}));
  QVERIFY(view.grab().save(QString(MQT_RESULTS_OUTPUT_DIR) + "/results-view.png"));

  // A range of two days and one serial: its two tests, the older first.
  view.de_From->setDate(QDate(2026, 12, 10));
  view.le_Serial->setText("SN-0001");
  view.bt_ShowClick();
  QTRY_VERIFY_WITH_TIMEOUT(!view.Reading(), 10000);
  // SN-0001's only test is the previous day's, which the two-day range now includes.
  QCOMPARE(view.tb_Tests->rowCount(), 1);
  view.le_Serial->setText("SN-1000");
  // Return in the serial field starts a new read just as the Show button does.
  QTest::keyClick(view.le_Serial, Qt::Key_Return);
  QTRY_VERIFY_WITH_TIMEOUT(!view.Reading(), 10000);
  QCOMPARE(view.tb_Tests->rowCount(), 2);
  // SN-1000 is k=0. It scored 58 at first, and its retest passed with 88; it comes second because
  // older tests come first.
  QCOMPARE(cell(view.tb_Tests, 1, 8), QString("PASS"));
  // A file that cannot be read says so in the window.
  TResultsForm broken(
      form, [&] { return SqliteDatabase::Open(data.filePath("no/such/file").toStdString()); },
      "elsewhere", "2026-12-11");
  // The opener fails, and the error is reported in the window rather than thrown.
  broken.bt_ShowClick();
  QTRY_VERIFY_WITH_TIMEOUT(!broken.Reading(), 10000);
  QVERIFY(broken.lb_Counts->text().startsWith("The results could not be read: "));
  QCOMPARE(broken.tb_Tests->rowCount(), 0);
}

}  // namespace mqt

// Runs every private slot of ResultsWindowTest.
QTEST_MAIN(mqt::ResultsWindowTest)
#include "results_window_test.moc"
