// The test on show in the main window: View > Report timing shows how evenly
// its mouse reported, with the figures scripts/report-timing.py works out on
// its own from the same file; File > Export recording writes it as an evemu
// recording that reopens to the same test; the timing window's picture is
// saved as PNG.
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "base/capture_recording.h"
#include "display/timing_plot.h"
#include "platform/host_evidence_store.h"
#include "shell/report_timing_window.h"
#include "support/main_window_ui.h"
#include "support/test_station.h"
#include "support/usb_mouse_recording.h"

namespace mqt {

namespace {

using testing::ReplayProvider;
using testing::TestStation;
using testing::WaitUntil;

const std::string kFixtures = std::string(MQT_FIXTURES_DIR);

struct TimingStation : TestStation {
  std::unique_ptr<HostEvidenceStore> store;
  ReplayProvider replay;

  explicit TimingStation(const std::string& data_folder) {
    store = std::make_unique<HostEvidenceStore>(data_folder);
    context.evidence_store = store.get();
    texts["RecordingShown"] = "Reopened:";
    texts["TimingLiveTest"] = "Test of %1";
    texts["TimingReportsPerSecond"] = "%1 reports/s";
    texts["TimingGapsValue"] = "%1 longer than %2 (longest %3)";
    texts["TimingNothingShown"] = "No test";
    texts["MsgExportFailed"] = "Not exported:";
    texts["MsgTimingSaveFailed"] = "Not saved:";
    sources = &replay;
    Create();
    Ready();
    main->show();
  }
  // Reopens the recording; what its verdict says is passed over.
  void Reopen(const std::string& path) {
    open_dialog.answer = path;
    Ui(main).mm_OpenRecording->trigger();
    prompter.messages.clear();
  }
  TReportTimingForm& Timing() {
    Ui(main).mm_ReportTiming->trigger();
    return *main->ReportTimingForm();
  }
};

// The script's figures of `path`; empty when python3 with yaml is missing.
QJsonObject ScriptFigures(const std::string& path) {
  QProcess script;
  script.start("python3", {QString(MQT_ASSETS_DIR) + "/../scripts/report-timing.py",
                           QString::fromStdString(path)});
  if (!script.waitForFinished(60000) || script.exitCode() != 0) return {};
  return QJsonDocument::fromJson(script.readAllStandardOutput())
      .object()["report_timing"]
      .toObject();
}

std::string Whole(const QJsonValue& v) { return std::to_string(v.toInteger()); }

}  // namespace

class ShownTestWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void timingWindowShowsTheScriptsFigures_data();
  void timingWindowShowsTheScriptsFigures();
  void finishedTestIsShownExportedAndReopensTheSame();
  void exportWaitsForATestAndRefusesAChangedFile();
  void timingPictureIsSavedAsPng();
};

void ShownTestWindowTest::timingWindowShowsTheScriptsFigures_data() {
  QTest::addColumn<int>("rate");
  QTest::newRow("125 Hz") << 125;
  QTest::newRow("1000 Hz") << 1000;
  QTest::newRow("8000 Hz") << 8000;
}

// Each figure on the window is the script's, as the window writes it.
void ShownTestWindowTest::timingWindowShowsTheScriptsFigures() {
  QFETCH(int, rate);
  if (std::system("python3 -c 'import yaml' 2>/dev/null") != 0)
    QSKIP("python3 with yaml is not installed");
  QTemporaryDir data;
  const std::string path = data.filePath("usb.events").toStdString();
  std::ofstream(path) << testing::UsbMouseEvemu(rate, 3.0);
  const QJsonObject script = ScriptFigures(path);
  QVERIFY(!script.isEmpty());

  TimingStation station(data.path().toStdString());
  station.Reopen(path);
  TReportTimingForm& window = station.Timing();
  QVERIFY(window.isVisible());
  QCOMPARE(window.lb_Shown->text(), QString("Reopened: usb.events"));
  QCOMPARE(window.lb_ReportsValue->text().toStdString(), Whole(script["reports"]));
  QCOMPARE(window.lb_RateValue->text().toStdString(),
           FixedText(script["measured_rate_hz"].toDouble(), 1) + " reports/s");
  QCOMPARE(window.lb_TypicalValue->text().toStdString(),
           TimeText(script["typical_interval_us"].toInteger()) + " (" +
               FixedText(1e6 / script["typical_interval_us"].toDouble(), 0) + " Hz)");
  QCOMPARE(window.lb_JitterValue->text().toStdString(),
           FixedText(script["jitter"].toDouble() * 100, 2) + " %");
  QCOMPARE(window.lb_StillValue->text().toStdString(),
           FixedText(script["still_share"].toDouble() * 100, 2) + " % (" +
               Whole(script["still_reports"]) + ")");
  QCOMPARE(window.lb_GapsValue->text().toStdString(),
           Whole(script["gaps"]) + " longer than " +
               TimeText(script["gap_threshold_us"].toInteger()) + " (longest " +
               TimeText(script["longest_gap_us"].toInteger()) + ")");
  QCOMPARE(window.lb_LostValue->text().toStdString(), Whole(script["lost_reports"]));
  QCOMPARE(window.lb_BackwardValue->text().toStdString(), Whole(script["backward_steps"]));
  QCOMPARE(window.lb_DurationValue->text().toStdString(),
           SecondsText(script["duration_us"].toInteger()));
  // The mouse's own rate, its missed polls and pause as gaps, its overflow lost.
  QVERIFY(std::abs(script["typical_interval_us"].toInteger() - 1'000'000 / rate) <=
          1'000'000 / rate / 20);
  QVERIFY(script["gaps"].toInteger() >= 1);
  QCOMPARE(script["lost_reports"].toInteger(), 2);
}

// A finished test is the one shown: the timing window follows it, and its
// export reopens to the test it was.
void ShownTestWindowTest::finishedTestIsShownExportedAndReopensTheSame() {
  QTemporaryDir data;
  TimingStation station(data.path().toStdString());
  CaptureRecording smooth;
  QCOMPARE(LoadCaptureRecording(kFixtures + "/analysis/smooth-sensor.csv", smooth), std::string());
  station.replay.reports = smooth.reports;
  TReportTimingForm& window = station.Timing();
  QCOMPARE(window.lb_Shown->text(), QString("No test"));
  QVERIFY(!Ui(station.main).mm_ExportRecording->isEnabled());

  QVERIFY(station.RunOneTest());
  const QString score = Ui(station.main).lb_Score->text();
  QCOMPARE(score, QString("92"));
  QVERIFY(window.lb_Shown->text().startsWith("Test of HID\\VID_0000&PID_0001"));
  // The test read every report of the recording up to the one that filled it.
  QVERIFY(window.lb_ReportsValue->text().toInt() > 900);
  QCOMPARE(window.lb_RateValue->text(), QString("125.0 reports/s"));

  QVERIFY(Ui(station.main).mm_ExportRecording->isEnabled());
  const std::string exported = data.filePath("test.events").toStdString();
  station.save_dialog.answer = exported;
  Ui(station.main).mm_ExportRecording->trigger();
  QCOMPARE(station.save_dialog.default_suffix, std::string("events"));
  QVERIFY(station.prompter.messages.empty());

  station.Reopen(exported);
  QCOMPARE(Ui(station.main).lb_Score->text(), score);
  QCOMPARE(window.lb_Shown->text(), QString("Reopened: test.events"));
}

// Export waits for the running test, and a reopened file that changed since
// it was shown is not exported; the operator is told why.
void ShownTestWindowTest::exportWaitsForATestAndRefusesAChangedFile() {
  QTemporaryDir data;
  TimingStation station(data.path().toStdString());
  const std::string source = data.filePath("touch.yml").toStdString();
  std::filesystem::copy_file(kFixtures + "/evdev/slimline-touch-mouse.yml", source);
  station.Reopen(source);
  QVERIFY(Ui(station.main).mm_ExportRecording->isEnabled());

  station.main->SetBusyControls();
  QVERIFY(!Ui(station.main).mm_ExportRecording->isEnabled());
  station.main->SetIdleControls();
  QVERIFY(Ui(station.main).mm_ExportRecording->isEnabled());

  std::ofstream(source, std::ios::app) << "# touched\n";
  station.save_dialog.answer = data.filePath("touch.events").toStdString();
  Ui(station.main).mm_ExportRecording->trigger();
  QCOMPARE(station.prompter.messages.size(), std::size_t{1});
  QVERIFY(station.prompter.messages[0].text.starts_with("Not exported:\n"));
  QVERIFY(station.prompter.messages[0].text.find("changed or gone") != std::string::npos);
  QVERIFY(!QFile::exists(data.filePath("touch.events")));
}

void ShownTestWindowTest::timingPictureIsSavedAsPng() {
  QTemporaryDir data;
  TimingStation station(data.path().toStdString());
  station.Reopen(kFixtures + "/evdev/slimline-touch-mouse.events");
  TReportTimingForm& window = station.Timing();

  station.save_dialog.answer = data.filePath("timing.png").toStdString();
  window.bt_Save->click();
  QCOMPARE(station.save_dialog.filter, std::string("|*.png"));
  QImage saved(data.filePath("timing.png"), "PNG");
  QVERIFY(!saved.isNull());
  QCOMPARE(saved.size(), window.Picture().size());

  station.save_dialog.answer = std::nullopt;
  window.bt_Save->click();
  QVERIFY(station.prompter.messages.empty());

  // A folder where the picture would go: nothing is replaced, the operator is told.
  QDir(data.path()).mkdir("taken.png");
  station.save_dialog.answer = data.filePath("taken.png").toStdString();
  window.bt_Save->click();
  QCOMPARE(station.prompter.messages.size(), std::size_t{1});
  QVERIFY(station.prompter.messages[0].text.starts_with("Not saved:\n"));
  QVERIFY(QFileInfo(data.filePath("taken.png")).isDir());
}

}  // namespace mqt

QTEST_MAIN(mqt::ShownTestWindowTest)
#include "shown_test_window_test.moc"
