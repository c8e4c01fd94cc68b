// Production mode on the main window, as a line's operator works it: the
// mode from its setting, the operator asked once, real mice only, a scanned
// serial and Enter starting the unit's shorter test, the verdict area with
// PASS or FAIL and every failed limit instead of message boxes, a retest
// marked, the day's count, scans that start nothing and why, a model file
// refused while the station stays usable, the evidence of each unit, and
// pictures of the verdict area in two languages.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

#include <sstream>

#include "app/results/results_command.h"
#include "base/device_entry.h"
#include "platform/capture_driver/simulated_mouse.h"
#include "platform/device_change_event.h"
#include "platform/device_ids.h"
#include "shell/driver_warning.h"
#include "shell/language_file.h"
#include "shell/picture_file.h"
#include "shell/settings_table.h"
#include "shell/step_clock.h"
#include "support/csv_fields.h"
#include "support/main_window_ui.h"
#include "support/test_station.h"

using namespace mqt;
using namespace mqt::testing;

namespace {

// A made-up USB mouse on the line, carrying the capture filter, and another
// model's mouse.
const std::string kUnit = "HID\\VID_F0A1&PID_C077\\USB-0000_00_14.0-2";
const std::string kOtherModel = "HID\\VID_F0B2&PID_0084\\USB-0000_00_14.0-3";
const std::string kModelsPath = "/config/mouse-quality-test/models.txt";
const std::string kModels =
    "# Line 3\n"
    "Kestrel K2: lowest-score=85 most-lost-reports=0 report-rate=125 rate-tolerance=10% "
    "usb-id=VID_F0A1&PID_C077 serial-pattern=K2-[0-9]{6}\n";

// The station of a production line on fakes: production mode set, the model
// file, the unit and the simulated mouse in the device list, a hand moving
// the unit as an operator does (a good sensor, or a noisy one).
struct LineStation : TestStation {
  SimulatedMouseOptions hand{.report_rate_hz = 125, .sensor_noise_counts = 0.5};
  FunctionSourceProvider unit{
      [] { return true; },
      [this] {
        std::vector<BoundReportSource> bound;
        bound.push_back({kUnit, std::make_unique<class mqt::SimulatedMouse>(
                                    hand, MakeReportClock(Pacing::AsFastAsRead))});
        return bound;
      }};

  explicit LineStation(const std::string& models = kModels) {
    sources = &unit;
    settings.values[std::string(kSettingProduction)] = "1";
    settings.values[std::string(kSettingStation)] = "line-3";
    device_files.raw[kModelsPath] = models;
    context.models_path = kModelsPath;
    context.read_file = [this](const std::string& path) { return device_files.Read(path); };
    context.host_name = "bench-pc";
    context.data_folder = "/data/";
    context.local_time = [] { return LocalDateTime{2026, 12, 11, 14, 3, 22}; };
    ListMice({{kUnit, std::string(kUsbFilterDescription)},
              {std::string(kSimulatedInstanceId), std::string(kUsbFilterDescription)}});
    prompter.input_answers = {std::string("Ana Ferreira (badge 17)")};
    for (const char* key :
         {"VerdictPass", "VerdictFail", "VerdictReady", "VerdictTesting", "VerdictAllMet",
          "UnitRetest", "UnitNoScore", "ScanNoOperator", "ScanNoModel", "ScanEmpty", "MsgValidDev",
          "MsgFailScore", "ScanWaitingForList", "ScanDuringTest"}) {
      texts[key] = key;
    }
    texts["LimitScore"] = "score %1 < %2";
    texts["ScanNotOfModel"] = "%1 is no %2";
    texts["ScanWrongMouse"] = "%1 is no %2 (%3)";
    texts["UnitScore"] = "score %1 %2";
    texts["DayCountTitle"] = "today at %1";
    for (const char* key : {"DayTested", "DayPassed", "DayFailed", "DayRetests"}) {
      texts[key] = std::string(key) + " %1";
    }
    texts["MsgModelFileRefused"] = "model file refused:";
  }
  void ListMice(const std::vector<std::pair<std::string, std::string>>& mice) {
    device_files.files[std::string(kDeviceListFile)] = DeviceListFile(mice);
  }
  void Start() {
    Create();
    main->resize(1014, 700);
    Ready();
  }
  // The scanner types the serial and Enter; true once the test has ended.
  bool Scan(const QString& serial) {
    Ui(main).ed_Serial->clear();
    QTest::keyClicks(Ui(main).ed_Serial, serial);
    QTest::keyClick(Ui(main).ed_Serial, Qt::Key_Return);
    return WaitUntil([&] { return main->Station().Settled(); });
  }
  QStringList Items() const {
    QStringList items;
    for (int i = 0; i < Ui(main).cb_Adapter->count(); ++i)
      items << Ui(main).cb_Adapter->itemText(i);
    return items;
  }
  std::vector<std::string> LastLogLine() const {
    const std::string& line = evidence_store.log_lines.back();
    return CsvFields(line.substr(0, line.size() - 1));
  }
};

// Columns of the results log from production mode's on.
enum Column {
  kSerial = 8,
  kModel,
  kOperator,
  kStation,
  kLimitsVersion,
  kVerdict,
  kFailed,
  kRetest,
  kUuid,
  kStartedAt
};

}  // namespace

class ProductionWindowTest : public QObject {
  Q_OBJECT
 private slots:
  // The setting starts the mode once the station can test: the operator is
  // asked once, the tool bar and the verdict area show, and only real mice
  // are offered.
  void ModeStartsFromItsSettingWithTheOperatorAsked() {
    LineStation s;
    s.Start();
    QVERIFY(s.main->Station().Production() != nullptr);
    QCOMPARE(s.prompter.inputs.size(), std::size_t{1});
    QCOMPARE(s.main->Station().Production()->operator_name(),
             std::string("Ana Ferreira (badge 17)"));
    QCOMPARE(s.main->Station().Production()->station(), std::string("line-3"));
    QCOMPARE(s.main->Station().Production()->model()->name, std::string("Kestrel K2"));
    QVERIFY(!Ui(s.main).pn_Production->isHidden());
    QCOMPARE(Ui(s.main).Notebook2->currentWidget(), Ui(s.main).pg_Verdict);
    QVERIFY(Ui(s.main).mm_ChangeOperator->isVisible());
    QCOMPARE(s.Items(),
             QStringList{QString::fromStdString(FormatDeviceEntry(kUnit, kUsbFilterDescription))});
    QCOMPARE(Ui(s.main).lb_FailedLimits->text(), QString("VerdictReady"));
    QVERIFY(s.prompter.messages.empty());
  }

  // The driver warning and the operator question come one after the other:
  // with the warning open as the station can test, the question waits until
  // it is closed.
  void TheOperatorIsAskedOnceTheDriverWarningIsClosed() {
    LineStation s;
    s.Create();
    TAlarmForm alarm(s.context.Form(), s.settings, s.prompter);
    s.context.windows.AlarmForm = &alarm;
    std::size_t asked_while_open = 99;
    QTimer::singleShot(0, [&] {
      // The capture driver's check ends while the warning is up.
      Fire(Ui(s.main).TimerMouCap);
      asked_while_open = s.prompter.inputs.size();
      alarm.accept();
    });
    Fire(Ui(s.main).TimerAlarm);
    QCOMPARE(asked_while_open, std::size_t{0});
    QCOMPARE(s.prompter.inputs.size(), std::size_t{1});
    QVERIFY(s.main->Station().Production() != nullptr);
    QCOMPARE(s.main->Station().Production()->operator_name(),
             std::string("Ana Ferreira (badge 17)"));
    s.context.windows.AlarmForm = nullptr;
  }

  // One scan per mouse: the serial and Enter start the unit's test, which
  // ends once the graded stretch is captured and shows its verdict, with no
  // message box whatever the verdict; the unit's evidence keeps it.
  void AScannedSerialStartsTheTestAndItsVerdictStays_data() {
    QTest::addColumn<double>("noise");
    QTest::addColumn<QString>("verdict");
    QTest::addRow("a good sensor passes") << 0.5 << "VerdictPass";
    QTest::addRow("a noisy sensor fails") << 6.0 << "VerdictFail";
  }
  void AScannedSerialStartsTheTestAndItsVerdictStays() {
    QFETCH(double, noise);
    QFETCH(QString, verdict);
    LineStation s;
    s.hand.sensor_noise_counts = noise;
    s.Start();
    QVERIFY(s.Scan("K2-000042"));

    QCOMPARE(Ui(s.main).lb_Verdict->text(), verdict);
    QCOMPARE(Ui(s.main).lb_UnitSerial->text(), QString("K2-000042"));
    QCOMPARE(Ui(s.main).lb_UnitRetest->text(), QString());
    QVERIFY(s.prompter.messages.empty());
    // The shorter test: the graded stretch and the record that ended it.
    QCOMPARE(s.context.timeline.sample_count, 962);
    const TestSessionResult& result = *s.main->Station().Test()->result();
    QVERIFY(result.settings.last_position > 962);
    const bool passed = verdict == "VerdictPass";
    QCOMPARE(result.judgement->Passed(), passed);
    if (passed) {
      QCOMPARE(Ui(s.main).lb_FailedLimits->text(), QString("VerdictAllMet"));
    } else {
      QVERIFY2(Ui(s.main).lb_FailedLimits->text().startsWith("score "),
               qPrintable(Ui(s.main).lb_FailedLimits->text()));
    }
    QCOMPARE(Ui(s.main).lb_DayCount->text(),
             passed
                 ? QString("today at line-3\nDayTested 1\nDayPassed 1\nDayFailed 0\nDayRetests 0")
                 : QString("today at line-3\nDayTested 1\nDayPassed 0\nDayFailed 1\nDayRetests 0"));

    const std::vector<std::string> line = s.LastLogLine();
    QCOMPARE(line.size(), std::size_t{18});
    QCOMPARE(line[kSerial], std::string("K2-000042"));
    QCOMPARE(line[kModel], std::string("Kestrel K2"));
    QCOMPARE(line[kOperator], std::string("Ana Ferreira (badge 17)"));
    QCOMPARE(line[kStation], std::string("line-3"));
    QCOMPARE(line[kLimitsVersion], LimitsVersion(*s.main->Station().Production()->model()));
    QCOMPARE(line[kVerdict], std::string(passed ? "PASS" : "FAIL"));
    QCOMPARE(line[kFailed].empty(), passed);
    QCOMPARE(line[kRetest], std::string("no"));
    QCOMPARE(s.evidence_store.recordings.size(), std::size_t{1});
    const std::string& recording = s.evidence_store.recordings[0].second;
    QVERIFY(recording.find("# serial: K2-000042\n") != std::string::npos);
    // One identity from the moment the test ended: its line, its recording
    // and what it was judged as carry it.
    QCOMPARE(line[kUuid].size(), std::size_t{36});
    QVERIFY(recording.find("# result-uuid: " + line[kUuid] + "\n") != std::string::npos);
    QCOMPARE(line[kUuid], s.main->Station().Test()->result()->outcome.uuid);

    // The verdict area names the unit; the field is empty for the next scan,
    // which can never be joined to this one.
    QCOMPARE(Ui(s.main).ed_Serial->text(), QString());

    // Graded again from its recording by the model's limits: the same unit,
    // verdict, failed limits and limits version.
    QTemporaryDir dir;
    const QString saved = dir.filePath("unit.csv");
    const QString models = dir.filePath("models.txt");
    for (const auto& [path, bytes] : {std::pair{saved, recording}, std::pair{models, kModels}}) {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(QByteArray::fromStdString(bytes));
    }
    QProcess analyzer;
    analyzer.start(QString(MQT_BIN_DIR) + "/mouse-quality-analyze",
                   {"--model", "Kestrel K2", "--models", models, saved});
    QVERIFY(analyzer.waitForFinished(20000));
    QCOMPARE(analyzer.exitCode(), 0);
    const QJsonObject again =
        QJsonDocument::fromJson(analyzer.readAllStandardOutput()).object()["production"].toObject();
    QCOMPARE(again["verdict"].toString().toStdString(), line[kVerdict]);
    QCOMPARE(again["recorded_verdict"].toString().toStdString(), line[kVerdict]);
    QCOMPARE(again["limits_version"].toString().toStdString(), line[kLimitsVersion]);
    QCOMPARE(again["recorded_serial"].toString(), QString("K2-000042"));
    QStringList words;
    for (const QJsonValue& limit : again["failed_limits"].toArray()) words << limit.toString();
    QCOMPARE(words.join("; ").toStdString(), line[kFailed]);
  }

  // A serial tested before, here or in the log, is a retest and says so.
  void ASecondTestOfASerialIsARetest() {
    LineStation s;
    s.evidence_store.log_lines = {ResultsLogHeader(),
                                  "2026-12-10 09:00:00,m,scored,91,A+,34,0,r.csv,K2-000007,Kestrel "
                                  "K2,bo,line-4,v,PASS,,no\n"};
    s.Start();
    QVERIFY(s.Scan("K2-000042"));
    QCOMPARE(s.LastLogLine()[kRetest], std::string("no"));
    QVERIFY(s.Scan("K2-000042"));
    QCOMPARE(s.LastLogLine()[kRetest], std::string("yes"));
    QCOMPARE(Ui(s.main).lb_UnitSerial->text(), QString("K2-000042"));
    QCOMPARE(Ui(s.main).lb_UnitRetest->text(), QString("UnitRetest"));
    QVERIFY(s.Scan("K2-000007"));
    QCOMPARE(s.LastLogLine()[kRetest], std::string("yes"));
    QVERIFY(Ui(s.main).lb_DayCount->text().endsWith("DayRetests 2"));
  }

  // Each production test goes into the results database with its unit, so
  // mouse-quality-results tells a serial's history and the model's yield: a
  // unit that failed and passed its retest, and one that passed at once.
  void TheResultsDatabaseTellsEachUnitsHistoryAndTheYield() {
    LineStation s;
    QTemporaryDir data;
    s.context.results_database = data.filePath("results.sqlite").toStdString();
    s.Start();
    s.hand.sensor_noise_counts = 6.0;
    QVERIFY(s.Scan("K2-000042"));
    QCOMPARE(s.LastLogLine()[kVerdict], std::string("FAIL"));
    const std::string failed = s.LastLogLine()[kFailed];
    s.hand.sensor_noise_counts = 0.5;
    QVERIFY(s.Scan("K2-000042"));
    QVERIFY(s.Scan("K2-000043"));
    const std::string version = LimitsVersion(*s.main->Station().Production()->model());
    s.main.reset();  // the results database's sender stops with the window

    const auto ask = [&](const std::vector<std::string>& args) {
      std::ostringstream out;
      std::ostringstream err;
      std::vector<std::string> all = {"--db", s.context.results_database, "--json"};
      all.insert(all.end(), args.begin(), args.end());
      const int status = RunResultsCommand(all, {}, out, err);
      [&] { QVERIFY2(status == 0, err.str().c_str()); }();
      return QJsonDocument::fromJson(QByteArray::fromStdString(out.str())).array();
    };
    const QJsonArray history = ask({"history", "K2-000042"});
    QCOMPARE(history.size(), 2);
    struct Expected {
      const char* verdict;
      std::string failed_limits;
    };
    // The first test, then the retest.
    const Expected tests[] = {{"FAIL", failed}, {"PASS", ""}};
    // The fake clock starts every test at one time: the retest mark tells them apart.
    for (int k = 0; k < 2; ++k) {
      const QJsonObject row = history[k].toObject();
      const Expected& test = tests[row["retest"].toInt()];
      QCOMPARE(row["serial"].toString(), QString("K2-000042"));
      QCOMPARE(row["model"].toString(), QString("Kestrel K2"));
      QCOMPARE(row["operator"].toString(), QString("Ana Ferreira (badge 17)"));
      QCOMPARE(row["station"].toString(), QString("line-3"));
      QCOMPARE(row["limits_version"].toString().toStdString(), version);
      QCOMPARE(row["production_verdict"].toString(), QString(test.verdict));
      QCOMPARE(row["failed_limits"].toString().toStdString(), test.failed_limits);
    }
    QVERIFY(!failed.empty());

    const QJsonArray yield = ask({"yield", "--by", "model"});
    QCOMPARE(yield.size(), 1);
    const QJsonObject model = yield[0].toObject();
    QCOMPARE(model["group"].toString(), QString("Kestrel K2"));
    QCOMPARE(model["tests"].toInt(), 3);
    QCOMPARE(model["units"].toInt(), 2);
    QCOMPARE(model["retests"].toInt(), 1);
    QCOMPARE(model["first_pass"].toInt(), 1);
    QCOMPARE(model["final_pass"].toInt(), 2);
  }

  // The mode is the operator's consent: a unit without the capture filter
  // gets it with no question and no box saying it went on, and its test runs.
  void TheFilterGoesOnWithoutAQuestion() {
    LineStation s;
    const std::string inf = "/station/Driver\\MFilter.inf";
    s.device_files.files[inf] = InfOfLength(40);
    s.ListMice({{kUnit, "Kestrel K2 Optical Mouse"}});
    // The listing tool finds the unit bound once the filter went on.
    s.runner.on_start = [&s](const std::string& command) {
      if (command.find("GetList") != std::string::npos && !s.driver_setup.calls.empty()) {
        s.ListMice({{kUnit, std::string(kUsbFilterDescription)}});
      }
    };
    s.Start();
    QTest::keyClicks(Ui(s.main).ed_Serial, "K2-000042");
    QTest::keyClick(Ui(s.main).ed_Serial, Qt::Key_Return);
    QVERIFY(s.step_clock.AdvanceUntil([&] { return !Ui(s.main).TimerFilterStep->isActive(); },
                                      std::chrono::seconds(60)));
    QVERIFY(WaitUntil(
        [&] { return s.main->Station().Settled() && Ui(s.main).tb_Record->isEnabled(); }));
    QCOMPARE(s.driver_setup.calls,
             std::vector<std::string>{"cmdUpdate " + inf + " HID\\VID_F0A1&PID_C077"});
    QCOMPARE(s.device_files.files[inf].size(), std::size_t{41});
    QVERIFY(s.prompter.messages.empty());
    QCOMPARE(s.LastLogLine()[kSerial], std::string("K2-000042"));
  }

  // A scan that cannot start a unit's test says why in the verdict area,
  // starts nothing and leaves the serial chosen for the next scan.
  void ScansThatStartNoTest_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("mouse");  // the device list's only mouse; "" none
    QTest::addColumn<bool>("operator_given");
    QTest::addRow("no operator") << "K2-000042"
                                 << "ScanNoOperator" << QString::fromStdString(kUnit) << false;
    // An Enter with nothing scanned does nothing: the area stays ready.
    QTest::addRow("empty") << "  "
                           << "VerdictReady" << QString::fromStdString(kUnit) << true;
    QTest::addRow("another label")
        << "4006381333931"
        << "4006381333931 is no Kestrel K2" << QString::fromStdString(kUnit) << true;
    QTest::addRow("no mouse") << "K2-000042"
                              << "MsgValidDev"
                              << "" << true;
    QTest::addRow("another model's mouse")
        << "K2-000042"
        << "VID_F0B2&PID_0084 is no Kestrel K2 (VID_F0A1&PID_C077)"
        << QString::fromStdString(kOtherModel) << true;
  }
  void ScansThatStartNoTest() {
    QFETCH(QString, typed);
    QFETCH(QString, said);
    QFETCH(QString, mouse);
    QFETCH(bool, operator_given);
    LineStation s;
    if (!operator_given) s.prompter.input_answers.clear();
    std::vector<std::pair<std::string, std::string>> mice;
    if (!mouse.isEmpty()) mice.emplace_back(mouse.toStdString(), "USB_MOUSE_Quality_Test");
    mice.emplace_back(kSimulatedInstanceId, "USB_MOUSE_Quality_Test");
    s.ListMice(mice);
    s.Start();
    QVERIFY(s.Scan(typed));
    QCOMPARE(Ui(s.main).lb_FailedLimits->text(), said);
    QVERIFY(s.main->Station().Test() == nullptr);
    QVERIFY(s.evidence_store.log_lines.empty());
    QVERIFY(s.prompter.messages.empty());
    QVERIFY(Ui(s.main).tb_Record->isEnabled());
  }

  // A barcode scanner types into whatever has the focus: a scan made while
  // the device list's field has it goes to the serial field all the same,
  // and the device list keeps its mouse; during the test the next scan is
  // refused aloud and the test goes on with its own serial.
  void AScanGoesToTheSerialFieldWhereverTheFocusIs() {
    LineStation s;
    s.hand.sensor_noise_counts = 0.5;
    s.Start();
    s.main->show();
    QVERIFY(QTest::qWaitForWindowActive(s.main.get()));
    const QString mouse = Ui(s.main).cb_Adapter->currentText();
    Ui(s.main).cb_Adapter->setFocus();
    // The scanner's keys, each to whatever has the focus as it comes.
    const auto scan = [](const QString& serial) {
      for (const QChar c : serial) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    scan("K2-000051");
    QVERIFY(s.main->Station().Test() != nullptr);
    QCOMPARE(s.main->Station().Test()->settings().unit->serial, std::string("K2-000051"));
    QCOMPARE(Ui(s.main).cb_Adapter->currentText(), mouse);
    QCOMPARE(Ui(s.main).ed_Serial->text(), QString());
    scan("K2-000052");
    QCOMPARE(Ui(s.main).lb_FailedLimits->text(), QString("ScanDuringTest"));
    QVERIFY(WaitUntil([&] { return s.main->Station().Settled(); }));
    QCOMPARE(s.LastLogLine()[kSerial], std::string("K2-000051"));
    QCOMPARE(s.evidence_store.log_lines.size(), std::size_t{2});
    // The window's keyboard goes to the field for the next scan.
    QCOMPARE(s.main->focusWidget(), static_cast<QWidget*>(Ui(s.main).ed_Serial));
  }

  // A scan while the device list is rebuilt after a mouse came waits for the
  // list, then tests the mouse just plugged in.
  void AScanWhileTheListIsRebuiltWaitsForIt() {
    LineStation s;
    s.Start();
    const std::string next = "HID\\VID_F0A1&PID_C077\\USB-0000_00_14.0-4";
    s.ListMice(
        {{kUnit, std::string(kUsbFilterDescription)}, {next, std::string(kUsbFilterDescription)}});
    QCoreApplication::postEvent(s.main.get(), new DeviceChangeEvent);
    QCoreApplication::sendPostedEvents();
    QVERIFY(Ui(s.main).TimerAdapter->isActive());
    QTest::keyClicks(Ui(s.main).ed_Serial, "K2-000044");
    QTest::keyClick(Ui(s.main).ed_Serial, Qt::Key_Return);
    QCOMPARE(Ui(s.main).lb_FailedLimits->text(), QString("ScanWaitingForList"));
    QVERIFY(s.main->Station().Test() == nullptr);
    QVERIFY(s.step_clock.AdvanceUntil([&] { return s.main->Station().Test() != nullptr; },
                                      std::chrono::seconds(5)));
    QVERIFY(WaitUntil([&] { return s.main->Station().Settled(); }));
    QCOMPARE(s.main->Station().Test()->settings().mouse, next);
    QCOMPARE(s.LastLogLine()[kSerial], std::string("K2-000044"));
  }

  // With two models and none chosen, the scan asks for the model; once it
  // is chosen in the tool bar the setting keeps it.
  void TheModelIsChosenInTheToolBar() {
    LineStation s(kModels + "Corvid Glider 3: lowest-score=80\n");
    s.Start();
    QVERIFY(s.main->Station().Production()->model() == nullptr);
    QVERIFY(s.Scan("K2-000042"));
    QCOMPARE(Ui(s.main).lb_FailedLimits->text(), QString("ScanNoModel"));
    QCOMPARE(Ui(s.main).cb_Model->count(), 2);
    Ui(s.main).cb_Model->setCurrentIndex(0);
    emit Ui(s.main).cb_Model->activated(0);
    QCOMPARE(s.settings.values[std::string(kSettingProductionModel)], std::string("Kestrel K2"));
    QVERIFY(s.Scan("K2-000042"));
    QVERIFY(s.main->Station().Test() != nullptr);
  }

  // A bad model file is refused with file, line and reason; the station
  // stays in its normal mode and tests as before.
  void ABadModelFileIsRefusedAndTheStationStaysUsable() {
    LineStation s(kModels + "Corvid Glider 3: lowest-score=eighty\n");
    s.Start();
    QVERIFY(s.main->Station().Production() == nullptr);
    QCOMPARE(s.prompter.Texts(),
             std::vector<std::string>{
                 "model file refused:\n" + kModelsPath +
                 ":3: lowest-score must be a whole number from 0 to 98, not \"eighty\""});
    QVERIFY(Ui(s.main).pn_Production->isHidden());
    QCOMPARE(Ui(s.main).Notebook2->currentIndex(), 0);
    // The simulated mouse is offered again, and F9 tests it as ever.
    QCOMPARE(s.Items().size(), 2);
    Ui(s.main).cb_Adapter->setCurrentIndex(1);
    Ui(s.main).tb_Record->click();
    QVERIFY(WaitUntil([&] { return s.main->Station().Settled(); }));
    QVERIFY(s.main->Station().Test()->result()->Recorded());
    QCOMPARE(s.LastLogLine()[kSerial], std::string());
  }

  // Only Expert mode shows the switch; switched off, the window is the
  // ordinary one again and the setting says so.
  void ExpertModeSwitchesTheMode() {
    for (const bool expert : {false, true}) {
      LineStation s;
      if (expert) s.settings.values[std::string(kSettingUser)] = "Expert";
      s.Start();
      QCOMPARE(Ui(s.main).mm_Production->isVisible(), expert);
      QVERIFY(Ui(s.main).mm_Production->isChecked());
    }
    LineStation s;
    s.settings.values[std::string(kSettingUser)] = "Expert";
    s.Start();
    Ui(s.main).mm_Production->trigger();
    QVERIFY(s.main->Station().Production() == nullptr);
    QVERIFY(!Ui(s.main).mm_Production->isChecked());
    QCOMPARE(s.settings.values[std::string(kSettingProduction)], std::string("0"));
    QVERIFY(Ui(s.main).pn_Production->isHidden());
    QCOMPARE(s.Items().size(), 2);
    s.prompter.input_answers = {std::string("Bo (badge 9)")};
    Ui(s.main).mm_Production->trigger();
    QCOMPARE(s.main->Station().Production()->operator_name(), std::string("Bo (badge 9)"));
    QCOMPARE(s.settings.values[std::string(kSettingProduction)], std::string("1"));
  }

  // The station as the operator sees it after a passing and a failing unit,
  // in the shipped texts of two languages and the real pictures, written to
  // tests/output/production/ for a look.
  void VerdictAreaPictures_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<double>("noise");
    for (const char* language : {"English", "German"}) {
      QTest::addRow("%s pass", language) << QString(language) << 0.5;
      QTest::addRow("%s fail", language) << QString(language) << 6.0;
    }
  }
  void VerdictAreaPictures() {
    QFETCH(QString, language);
    QFETCH(double, noise);
    LineStation s;
    s.settings.values["Language"] = language.toStdString();
    s.context.open_language_file = [](const std::string& path, const std::string& section) {
      return OpenLanguageFile(path, section);
    };
    // ".\Lng\..." from the sources, the rest beside the built program.
    s.context.expand_path = [](const std::string& path) {
      if (path.rfind(".\\", 0) != 0) return path;
      std::string rest = path.substr(2);
      std::replace(rest.begin(), rest.end(), '\\', '/');
      return (rest.rfind("Lng/", 0) == 0 ? std::string(MQT_ASSETS_DIR) : std::string(MQT_BIN_DIR)) +
             "/" + rest;
    };
    s.context.lookup = [](const std::string& key) { return LanguageLookup(key); };
    s.context.res_folder = MQT_BIN_DIR "/res";
    s.context.load_picture = LoadPictureFile;
    s.hand.sensor_noise_counts = noise;
    s.Create();
    s.main->resize(1280, 1000);
    s.main->show();
    s.Ready();
    QVERIFY(s.Scan("K2-000042"));
    QVERIFY(s.Scan("K2-000042"));  // a retest, so the day's count shows one
    const bool passed = s.main->Station().Test()->result()->judgement->Passed();
    QCOMPARE(passed, noise < 1);
    QCOMPARE(Ui(s.main).lb_Verdict->text().toStdString(),
             LanguageLookup(passed ? "VerdictPass" : "VerdictFail"));
    QDir().mkpath(MQT_PRODUCTION_OUTPUT_DIR);
    const QString picture =
        QString(MQT_PRODUCTION_OUTPUT_DIR "/%1-%2.png").arg(language, passed ? "pass" : "fail");
    QVERIFY(s.main->grab().save(picture));
  }

  // Save Result offers serial, date and score in the data folder.
  void SaveResultOffersTheUnitsName() {
    LineStation s;
    s.save_dialog.answer.reset();
    s.Start();
    QVERIFY(s.Scan("K2-000042"));
    Ui(s.main).sb_SaveAs->click();
    const std::string score = std::to_string(*s.main->Station().Test()->result()->outcome.score);
    QCOMPARE(s.save_dialog.offered_path, "/data/K2-000042_2026-12-11_14-03-22_" + score + ".bmp");
  }
};

QTEST_MAIN(ProductionWindowTest)
#include "production_window_test.moc"
