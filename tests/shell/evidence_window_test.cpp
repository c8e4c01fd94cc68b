// The evidence a test on the main window leaves: its recording, reopened in
// another window and graded by mouse-quality-analyze as the test showed it;
// the results log; a recording that cannot be shown; reopening while a test
// runs; saving switched off and a folder that cannot be written.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "base/capture_recording.h"
#include "platform/host_evidence_store.h"
#include "shell/form_controls.h"
#include "support/csv_fields.h"
#include "support/main_window_ui.h"
#include "support/swing_recording.h"
#include "support/test_station.h"

namespace mqt {

namespace {

using testing::ReplayProvider;
using testing::TestStation;
using testing::WaitUntil;

const std::string kFixtures = std::string(MQT_FIXTURES_DIR) + "/analysis/";

// A station whose evidence goes to a folder of its own, on a clock that
// moves a second per test.
struct EvidenceStation : TestStation {
  std::unique_ptr<HostEvidenceStore> store;
  ReplayProvider replay;
  int seconds = 0;

  explicit EvidenceStation(const std::string& data_folder) {
    store = std::make_unique<HostEvidenceStore>(data_folder);
    context.evidence_store = store.get();
    context.local_time = [this] { return LocalDateTime{2026, 12, 11, 14, 3, seconds++}; };
    for (const char* key :
         {"MsgFailScore", "MsgFewPeak", "MsgTooSlow", "Score95To100", "Score90To94", "Score85To89",
          "Score80To84", "Score75To79", "Score70To74", "Score60To69", "Score00To59",
          "MsgNotARecording", "MsgRecordingNotSaved", "MsgResultsNotLogged"}) {
      texts[key] = key;
    }
    texts["PaintDifference"] = "D = ";
    texts["MainForm->Caption"] = "Station";
    texts["RecordingShown"] = "Reopened:";
    texts["MsgReportsCombined"] = "%1 Hz, combined";
  }
  void UseRecording(const std::string& path) {
    CaptureRecording recording;
    QCOMPARE(LoadCaptureRecording(path, recording), std::string());
    replay.reports = recording.reports;
    sources = &replay;
  }
  void Start() {
    Create();
    Ready();
    main->show();
  }
  void Reopen(const std::string& path) {
    open_dialog.answer = path;
    Ui(main).mm_OpenRecording->trigger();
  }
};

// What the operator sees of a result.
struct Shown {
  QString score;
  QString grade;
  QString advice;
  float difference = 0;
  std::vector<std::string> messages;
  QImage picture;
  std::unique_ptr<SampleTimeline> timeline;

  explicit Shown(const EvidenceStation& s)
      : score(Ui(s.main).lb_Score->text()),
        grade(Ui(s.main).lb_ScoreA->text()),
        advice(Ui(s.main).lb_Suggest->text()),
        difference(s.main->Difference()),
        picture(Ui(s.main).ImageXY->Picture()),
        timeline(std::make_unique<SampleTimeline>(s.context.timeline)) {
    for (const auto& m : s.prompter.messages) messages.push_back(m.text);
  }
};

// Same entries in use, same records in them; what an unused entry holds
// from an earlier test does not count.
bool SameTimeline(const SampleTimeline& a, const SampleTimeline& b) {
  if (a.sample_count != b.sample_count || a.time_base != b.time_base) return false;
  for (int i = 0; i < a.sample_count; ++i) {
    const SampleSlot& x = a.entries[static_cast<std::size_t>(i)];
    const SampleSlot& y = b.entries[static_cast<std::size_t>(i)];
    if (x.valid != y.valid) return false;
    if (x.valid == 1 && (x.dx != y.dx || x.dy != y.dy || x.interval_ms != y.interval_ms ||
                         x.elapsed_ms != y.elapsed_ms)) {
      return false;
    }
  }
  return true;
}

QJsonObject Analyse(const std::string& recording) {
  QProcess analyzer;
  analyzer.start(QString(MQT_BIN_DIR) + "/mouse-quality-analyze",
                 {QString::fromStdString(recording)});
  if (!analyzer.waitForFinished(20000) || analyzer.exitCode() != 0) return {};
  return QJsonDocument::fromJson(analyzer.readAllStandardOutput()).object();
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  if (!std::filesystem::is_directory(folder)) return names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

using testing::CsvFields;

}  // namespace

class EvidenceWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void savedTestShowsAndGradesAsTheTestDid_data();
  void savedTestShowsAndGradesAsTheTestDid();
  void recordingThatCannotBeShownChangesNothing_data();
  void recordingThatCannotBeShownChangesNothing();
  void reopeningWaitsForTheRunningTest();
  void missingLinesTakeTheWindowsSettings();
  void threeTestsLogThreeLines();
  void folderThatCannotBeWrittenIsToldOnce();
};

void EvidenceWindowTest::savedTestShowsAndGradesAsTheTestDid_data() {
  QTest::addColumn<QString>("fixture");  // empty: the simulated mouse
  QTest::addColumn<QString>("mode");
  QTest::newRow("simulated mouse") << QString() << QString();
  QTest::newRow("simulated mouse, Expert") << QString() << QString("Expert");
  QTest::newRow("jittery sensor") << QString("jittery-sensor") << QString();
  QTest::newRow("too slow") << QString("too-slow") << QString();
  QTest::newRow("gap") << QString("gap") << QString();
  // A long gap after the first stored report: the slot carry an earlier
  // test left set takes a position back.
  QTest::newRow("slot carry left set") << QString("<carry>") << QString();
  // Its reports combined per millisecond by the test; kept as the mouse sent them.
  QTest::newRow("8000 Hz mouse") << QString("<8000 Hz>") << QString();
}

namespace {

// Even swings 8 ms apart, with 16 ms between the first two stored reports.
std::string WriteCarryRecording(const std::string& folder) {
  CaptureRecording recording;
  std::int64_t t = 1'000'000;
  recording.reports.push_back({1'000'000, t, 0, 0});
  for (int i = 0; i < 1200; ++i) {
    t += i == 2 ? 16'000 : 8'000;
    const double phase = 2 * 3.14159265358979 * i / 50.0;
    recording.reports.push_back(
        {1'000'000, t, i == 0 ? 30 : static_cast<std::int32_t>(std::lround(60 * std::sin(phase))),
         0});
  }
  const std::string path = folder + "/carry.csv";
  return SaveCaptureRecording(path, recording).empty() ? path : std::string();
}

}  // namespace

void EvidenceWindowTest::savedTestShowsAndGradesAsTheTestDid() {
  QFETCH(QString, fixture);
  QFETCH(QString, mode);
  QTemporaryDir data;
  EvidenceStation tested(data.path().toStdString());
  QTemporaryDir made;
  if (fixture == "<carry>") {
    tested.UseRecording(WriteCarryRecording(made.path().toStdString()));
  } else if (fixture == "<8000 Hz>") {
    const std::string path = made.path().toStdString() + "/swing-8000.csv";
    QCOMPARE(SaveCaptureRecording(
                 path, {{}, testing::SwingRecording({.report_rate_hz = 8000, .jitter_us = 20})}),
             std::string());
    tested.UseRecording(path);
  } else if (!fixture.isEmpty()) {
    tested.UseRecording(kFixtures + fixture.toStdString() + ".csv");
  }
  // Drawn at the end, as a reopened test is: the pictures can be compared.
  tested.settings.values["RealDisplay"] = "0";
  tested.settings.values["User"] = mode.toStdString();
  tested.Start();
  tested.context.test_slot_carry.value = 1;  // as an earlier test may leave it
  QVERIFY(tested.RunOneTest());
  const Shown test(tested);

  const std::string folder = data.path().toStdString() + "/tests/";
  const std::vector<std::string> files = FilesIn(folder);
  QCOMPARE(files.size(), std::size_t{1});
  // Named by the start and the mouse chosen in the list (the replay stands
  // behind the simulated mouse's entry).
  const std::string name = "2026-12-11_14-03-00_HID-VID_0000-PID_0001.csv";
  QCOMPARE(files[0], name);

  // The command-line analyser, given nothing but the file.
  const QJsonObject json = Analyse(folder + name);
  QVERIFY2(!json.isEmpty(), "the analyser gave no result");
  QCOMPARE(json["sample_count"].toInt(), test.timeline->sample_count);
  const QJsonArray entries = json["timeline"].toArray();
  for (int i = 0; i < test.timeline->sample_count; ++i) {
    const SampleSlot& slot = test.timeline->entries[static_cast<std::size_t>(i)];
    const QJsonObject e = entries[i].toObject();
    QCOMPARE(e["valid"].toInt(), slot.valid);
    if (slot.valid == 1) {
      QCOMPARE(e["dx"].toInt(), slot.dx);
      QCOMPARE(e["interval_ms"].toInt(), slot.interval_ms);
    }
  }
  if (json["verdict"].toString() == "scored") {
    QCOMPARE(json["score_caption"].toString(), test.score);
    QCOMPARE(json["grade"].toString(), test.grade);
    QCOMPARE(static_cast<float>(json["difference_value"].toDouble()), test.difference);
  } else {
    QCOMPARE(test.messages, std::vector<std::string>{json["verdict"].toString().toStdString()});
  }

  // Another window, set up otherwise, shows it as the test did.
  QTemporaryDir other_data;
  EvidenceStation other(other_data.path().toStdString());
  other.context.screen_width = 1280;
  other.settings.values["User"] = mode.isEmpty() ? "Expert" : "";
  other.Start();
  // The hidden Advance function's peak value.
  other.prompter.input_answers = {std::string("392"), std::string("3")};
  emit Ui(other.main).advance_key->activated();
  QCOMPARE(other.main->PeakThresholdValue(), 3);
  other.expert->le_Interval->setText("9");
  other.expert->cb_WaveRange->setCurrentIndex(3);
  other.Reopen(folder + name);
  const Shown reopened(other);
  QCOMPARE(reopened.score, test.score);
  QCOMPARE(reopened.grade, test.grade);
  QCOMPARE(reopened.advice, test.advice);
  QCOMPARE(reopened.difference, test.difference);
  QCOMPARE(reopened.messages, test.messages);
  QVERIFY(SameTimeline(*reopened.timeline, *test.timeline));
  QCOMPARE(reopened.picture, test.picture);
  QCOMPARE(Ui(other.main).lb_ReportsCombined->isHidden(),
           Ui(tested.main).lb_ReportsCombined->isHidden());
  QCOMPARE(Ui(other.main).lb_ReportsCombined->text(), Ui(tested.main).lb_ReportsCombined->text());
  QCOMPARE(json.contains("reports_combined_per_ms"), fixture == "<8000 Hz>");
  QCOMPARE(Ui(other.main).lb_ReportsCombined->isHidden(), fixture != "<8000 Hz>");
  QCOMPARE(other.main->ShownRecording(), name);
  QCOMPARE(other.main->windowTitle(), QString::fromStdString("Station - Reopened: " + name));
  QCOMPARE(other.open_dialog.folder, other_data.path().toStdString() + "/tests/");
  // Reopening is no test: nothing is saved or logged for it.
  QVERIFY(FilesIn(other_data.path().toStdString()).empty());
  // Zooming works on it when it was scored, as after the test.
  QCOMPARE(Ui(other.main).sb_ZoomIn->isEnabled(), Ui(tested.main).sb_ZoomIn->isEnabled());

  // The next test is the window's own again.
  QVERIFY(other.RunOneTest());
  QVERIFY(other.main->ShownRecording().empty());
  QCOMPARE(other.main->windowTitle(), QString("Station"));
}

void EvidenceWindowTest::recordingThatCannotBeShownChangesNothing_data() {
  QTest::addColumn<QString>("content");  // "<folder>": a folder in the file's place
  QTest::addColumn<QString>("said");
  QTest::newRow("bad report") << QString(
                                     "# saved\nfrequency,timestamp,dx,dy\n1000,1,2,3\n1000,2,x,3\n")
                              << QString("bad.csv:4: dx is not a signed decimal integer: \"x\"");
  QTest::newRow("bad settings line")
      << QString("# wave-range: 9\nfrequency,timestamp,dx,dy\n1000,1,2,3\n")
      << QString("bad.csv:1: wave-range must lie between 0 and 5, not 9");
  QTest::newRow("no header") << QString("1000,1,2,3\n")
                             << QString("bad.csv:1: expected the header");
  QTest::newRow("empty") << QString() << QString("bad.csv:1: missing the header");
  QTest::newRow("a picture") << QString("BM\x01\x02") << QString("bad.csv:1: expected the header");
  QTest::newRow("a folder") << QString("<folder>") << QString("bad.csv: is a directory");
}

void EvidenceWindowTest::recordingThatCannotBeShownChangesNothing() {
  QFETCH(QString, content);
  QFETCH(QString, said);
  QTemporaryDir data;
  EvidenceStation s(data.path().toStdString());
  s.Start();
  QVERIFY(s.RunOneTest());
  const QString title = s.main->windowTitle();
  const Shown before(s);
  const std::string bad = data.path().toStdString() + "/bad.csv";
  if (content == "<folder>") {
    std::filesystem::create_directory(bad);
  } else {
    std::ofstream(bad, std::ios::binary) << content.toStdString();
  }

  s.Reopen(bad);
  QCOMPARE(s.prompter.messages.size(), before.messages.size() + 1);
  const std::string message = s.prompter.messages.back().text;
  QVERIFY2(message.starts_with("MsgNotARecording\n") &&
               message.find(said.toStdString()) != std::string::npos,
           message.c_str());
  const Shown after(s);
  QCOMPARE(after.score, before.score);
  QCOMPARE(after.difference, before.difference);
  QCOMPARE(after.picture, before.picture);
  QVERIFY(SameTimeline(*after.timeline, *before.timeline));
  QCOMPARE(s.main->windowTitle(), title);
  QVERIFY(s.main->ShownRecording().empty());
}

void EvidenceWindowTest::reopeningWaitsForTheRunningTest() {
  QTemporaryDir data;
  EvidenceStation s(data.path().toStdString());
  // An operator's hand: reports in real time, so the test is still running.
  s.simulated = SimulatedMouseProvider{SimulatedMouseOptions{}, Pacing::RealTime};
  s.Start();
  Ui(s.main).tb_Record->click();
  QVERIFY(WaitUntil([&] { return s.main->Station().PlacedPosition() >= 20; }));
  QVERIFY(!Ui(s.main).mm_OpenRecording->isEnabled());
  // The shortcut reaches the handler only through the item, but even so:
  s.Reopen(kFixtures + "smooth-sensor.csv");
  QCOMPARE(s.open_dialog.asked, 0);
  QVERIFY(s.main->ShownRecording().empty());

  Ui(s.main).tb_Stop->click();
  QVERIFY(WaitUntil([&] { return s.main->Station().Settled(); }));
  QVERIFY(Ui(s.main).mm_OpenRecording->isEnabled());
  // The stopped test left its evidence like any other.
  QCOMPARE(FilesIn(data.path().toStdString() + "/tests").size(), std::size_t{1});
  const std::vector<std::string> log = Lines(data.path().toStdString() + "/results.csv");
  QCOMPARE(log.size(), std::size_t{2});
  s.Reopen(kFixtures + "smooth-sensor.csv");
  QCOMPARE(s.open_dialog.asked, 1);
  QCOMPARE(s.main->ShownRecording(), std::string("smooth-sensor.csv"));

  // A test that starts while the dialog is open (the Continue box starts
  // one on its own) keeps the window: the file chosen is not shown.
  s.open_dialog.meanwhile = [&] { Ui(s.main).mm_Record->trigger(); };
  s.Reopen(kFixtures + "jittery-sensor.csv");
  QVERIFY(s.main->Station().CaptureRunning());
  QVERIFY(s.main->ShownRecording().empty());
  QVERIFY(WaitUntil([&] { return s.main->Station().PlacedPosition() >= 20; }));
  Ui(s.main).tb_Stop->click();
  QVERIFY(WaitUntil([&] { return s.main->Station().Settled(); }));
  QCOMPARE(FilesIn(data.path().toStdString() + "/tests").size(), std::size_t{2});
}

void EvidenceWindowTest::missingLinesTakeTheWindowsSettings() {
  // A recording without settings lines, graded by what the window says.
  const struct {
    std::string mode;
    QString score;
    std::vector<std::string> messages;
  } cases[] = {
      {"", "---", {"MsgTooSlow"}},
      {"Expert", "", {}},
  };
  for (const auto& c : cases) {
    QTemporaryDir data;
    EvidenceStation s(data.path().toStdString());
    s.settings.values["User"] = c.mode;
    s.Start();
    // Grading a recording is no test: the Continue box starts none after it.
    s.expert->cb_Continue->setChecked(true);
    s.Reopen(kFixtures + "too-slow.csv");
    std::vector<std::string> messages;
    for (const auto& m : s.prompter.messages) messages.push_back(m.text);
    QCOMPARE(messages, c.messages);
    if (c.score.isEmpty()) {
      QVERIFY(Ui(s.main).lb_Score->text() != "---");
    } else {
      QCOMPARE(Ui(s.main).lb_Score->text(), c.score);
    }
    QTest::qWait(50);
    QVERIFY(s.main->Station().Settled());
    QCOMPARE(s.main->ShownRecording(), std::string("too-slow.csv"));
  }
}

void EvidenceWindowTest::threeTestsLogThreeLines() {
  QTemporaryDir data;
  EvidenceStation s(data.path().toStdString());
  s.Start();
  for (int k = 0; k < 3; ++k) QVERIFY(s.RunOneTest());
  // Saving switched off: the fourth test is logged without a recording.
  s.settings.values["SaveRecordings"] = "0";
  QVERIFY(s.RunOneTest());

  const std::string folder = data.path().toStdString();
  const std::vector<std::string> files = FilesIn(folder + "/tests");
  QCOMPARE(files.size(), std::size_t{3});
  const std::vector<std::string> log = Lines(folder + "/results.csv");
  QCOMPARE(log.size(), std::size_t{5});
  // Production mode's columns follow the first eight, which keep their order;
  // outside production mode they stay empty.
  QCOMPARE(CsvFields(log[0]),
           (std::vector<std::string>{"date_time", "mouse_entry", "verdict", "score", "grade",
                                     "d_value", "lost_reports", "recording", "serial", "model",
                                     "operator", "station", "limits_version", "production_verdict",
                                     "failed_limits", "retest", "uuid", "started_at"}));
  for (int k = 1; k <= 4; ++k) {
    const std::vector<std::string> fields = CsvFields(log[static_cast<std::size_t>(k)]);
    QCOMPARE(fields.size(), std::size_t{18});
    QVERIFY(std::all_of(fields.begin() + 8, fields.begin() + 16,
                        [](const std::string& field) { return field.empty(); }));
    // Each test its own identity.
    QCOMPARE(fields[16].size(), std::size_t{36});
    QVERIFY(k == 1 || fields[16] != CsvFields(log[static_cast<std::size_t>(k - 1)])[16]);
    QCOMPARE(fields[0], "2026-12-11 14:03:0" + std::to_string(k - 1));
    QCOMPARE(fields[1], Ui(s.main).cb_Adapter->currentText().toStdString());
    QCOMPARE(fields[2], std::string("scored"));
    QCOMPARE(fields[6], std::string("0"));
    QCOMPARE(fields[7], k <= 3 ? files[static_cast<std::size_t>(k - 1)] : std::string());
  }
  QCOMPARE(QString::fromStdString(CsvFields(log[4])[3]), Ui(s.main).lb_Score->text());
}

void EvidenceWindowTest::folderThatCannotBeWrittenIsToldOnce() {
  QTemporaryDir data;
  // A file where the recordings folder should be.
  std::ofstream(data.path().toStdString() + "/tests") << "in the way";
  EvidenceStation s(data.path().toStdString());
  s.Start();
  for (int k = 0; k < 2; ++k) {
    QVERIFY(s.RunOneTest());
    // The result shows all the same.
    QVERIFY(Ui(s.main).lb_Score->text() != "---");
  }
  QCOMPARE(s.prompter.messages.size(), std::size_t{1});
  QVERIFY(s.prompter.messages[0].text.starts_with("MsgRecordingNotSaved\n" +
                                                  data.path().toStdString() + "/tests/"));
  QCOMPARE(Lines(data.path().toStdString() + "/results.csv").size(), std::size_t{3});
}

}  // namespace mqt

QTEST_MAIN(mqt::EvidenceWindowTest)
#include "evidence_window_test.moc"
