// A station with the capture filter on the simulated mouse and on two
// recordings: a test and a continuous capture read only the mouse chosen in
// the device list, so a recording scores what the analyser gives for that
// file alone and its dump is that file's own. And what a capture lost is
// told to the operator.
#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/capture_recording.h"
#include "base/device_entry.h"
#include "base/driver_setup_library.h"
#include "capture/continue_dump.h"
#include "capture/loss_report.h"
#include "platform/capture_driver/bound_mice_provider.h"
#include "platform/capture_driver/evdev_source.h"
#include "platform/device_ids.h"
#include "platform/driver_setup/bound_mice.h"
#include "shell/form_controls.h"
#include "support/event_feed.h"
#include "support/main_window_ui.h"
#include "support/station_mice.h"

namespace mqt {

namespace {

using testing::Analyse;
using testing::Event;
using testing::EventFeed;
using testing::FedMouse;
using testing::TestStation;
using testing::WaitUntil;

const std::string kFixtures = std::string(MQT_FIXTURES_DIR) + "/analysis/";

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// What the continuous capture's dump file holds for these reports alone.
std::string DumpOf(const std::vector<RecordedReport>& reports) {
  SlotCarry carry;
  RecordDump dump(carry, 8, nullptr);
  std::string bytes;
  for (const RecordedReport& r : reports) {
    const std::optional<DumpEntry> entry = dump.Dump({r.frequency, r.timestamp, "", r.dx, r.dy});
    if (!entry) continue;
    for (std::int64_t i = 0; i < entry->naks; ++i) bytes += "Nak\r\n";
    bytes += entry->line + "\r\n";
  }
  return bytes;
}

// The reports of a recording; none when it cannot be read.
std::vector<RecordedReport> ReportsOf(const std::string& path) {
  CaptureRecording recording;
  if (!LoadCaptureRecording(path, recording).empty()) return {};
  return recording.reports;
}

// Two recordings in the station's recordings folder, bound like the
// simulated mouse. Everything is read as fast as the capture reads, the
// simulated mouse too: a capture that took in a mouse it was not asked for
// would be flooded with it.
struct BoundStation : testing::RecordingsStation {
  BoundStation()
      : RecordingsStation({{"bench-a", ReportsOf(kFixtures + "smooth-sensor.csv")},
                           {"bench-b", ReportsOf(kFixtures + "jittery-sensor.csv")}},
                          Pacing::AsFastAsRead) {}
};

// A real mouse's event stream of `frames` frames, 1 ms apart; with `dropped`
// the kernel's buffer overflows inside frame 20: it is cut, and the next
// frame lost its beginning.
std::vector<input_event> MouseEvents(int frames, bool dropped) {
  std::vector<input_event> events;
  std::int64_t t = 1'000'000;
  for (int i = 0; i < frames; ++i, t += 1000) {
    events.push_back(Event(t, EV_REL, REL_X, i % 2 ? 30 : -30));
    if (dropped && i == 20) {
      events.push_back(Event(t, EV_SYN, SYN_DROPPED, 0));
      continue;
    }
    events.push_back(Event(t, EV_SYN, SYN_REPORT, 0));
  }
  return events;
}

// The texts of what was lost, each naming its counts.
void LossTexts(TestStation& s) {
  s.texts = {{std::string(kMsgLostReports), "lost %1"},
             {std::string(kMsgLostBySystem), "system %1"},
             {std::string(kMsgLostQueueFull), "queue %1"},
             {std::string(kMsgLostMalformed), "unreadable %1"},
             {std::string(kExpertLostReports), "Lost %1: %2 %3 %4"}};
}

}  // namespace

class ChosenMouseTest : public QObject {
  Q_OBJECT
 private slots:
  void testOfOneRecordingScoresAsThatFileAlone_data();
  void testOfOneRecordingScoresAsThatFileAlone();
  void continuousCaptureOfOneRecordingDumpsThatFileAlone();
  void unboundMouseGivesNoReports();
  void recordingShorterThanTheTimelineEndsItsTest_data();
  void recordingShorterThanTheTimelineEndsItsTest();
  void mouseGoneSinceTheListWasMadeIsSaidAtOnce();
  void lostReportsAreToldWithTheResult_data();
  void lostReportsAreToldWithTheResult();
  void continuousCaptureTellsWhatItLost();
};

void ChosenMouseTest::testOfOneRecordingScoresAsThatFileAlone_data() {
  QTest::addColumn<QString>("stem");
  QTest::newRow("bench-a") << "bench-a";
  QTest::newRow("bench-b") << "bench-b";
}

void ChosenMouseTest::testOfOneRecordingScoresAsThatFileAlone() {
  QFETCH(QString, stem);
  BoundStation s;
  s.Choose(RecordingInstanceId(stem.toStdString()));
  Ui(s.main).tb_Record->click();
  QVERIFY(WaitUntil([&] { return s.main->Station().Settled(); }));

  const QJsonObject json =
      Analyse(s.Recording(stem.toStdString()), Ui(s.main).ImageXY->width() - 50);
  QVERIFY2(!json.isEmpty(), "the analyser gave no result");
  QCOMPARE(s.context.timeline.sample_count, json["sample_count"].toInt());
  if (json["verdict"].toString() == "scored") {
    QCOMPARE(Ui(s.main).lb_Score->text(), json["score_caption"].toString());
    QCOMPARE(Ui(s.main).lb_ScoreA->text(), json["grade"].toString());
    QCOMPARE(static_cast<double>(s.main->Difference()), json["difference_value"].toDouble());
    QVERIFY(s.prompter.messages.empty());
  } else {
    QCOMPARE(Ui(s.main).lb_Score->text(), QString("---"));
    QCOMPARE(s.prompter.messages.size(), std::size_t{1});
  }
}

void ChosenMouseTest::continuousCaptureOfOneRecordingDumpsThatFileAlone() {
  BoundStation s;
  s.Choose(RecordingInstanceId("bench-b"));
  const std::vector<RecordedReport> reports = ReportsOf(s.Recording("bench-b"));
  QVERIFY(reports.size() > 3);
  s.expert->Button1->click();
  QPointer<TContinueCapture> capture = s.expert->ContinueCapture();
  QVERIFY(capture);
  // Every record after the first three writes an interval line.
  const int lines = static_cast<int>(reports.size()) - 3;
  QVERIFY(WaitUntil([&] { return s.expert->AlgmAMemo->blockCount() >= lines; }));
  s.expert->Button2->click();
  QVERIFY(WaitUntil([&] { return capture.isNull(); }));
  QCOMPARE(s.expert->AlgmAMemo->blockCount(), lines);
  QCOMPARE(ReadBytes(s.dir.filePath("MouseData.txt").toStdString()), DumpOf(reports));
  QVERIFY(s.prompter.messages.empty());
}

// A mouse without the filter sends the capture nothing, as on the system it
// stands in for; the other bound mice send it nothing either.
void ChosenMouseTest::unboundMouseGivesNoReports() {
  BoundStation s;
  s.store.Update([](DriverSetupState& state) {
    std::erase_if(state.filters, [](const InstalledDriver& f) {
      return f.hardware_id == RecordingHardwareId("bench-a");
    });
  });
  s.Choose(RecordingInstanceId("bench-a"));
  Ui(s.main).tb_Record->click();
  QTest::qWait(300);
  QCOMPARE(s.context.timeline.sample_count, 0);
  Ui(s.main).tb_Stop->click();
  QVERIFY(WaitUntil([&] { return s.main->Station().Settled(); }));
  QCOMPARE(s.context.timeline.sample_count, 0);
}

void ChosenMouseTest::recordingShorterThanTheTimelineEndsItsTest_data() {
  QTest::addColumn<int>("reports");
  // The scored range ends a few entries before the timeline does.
  QTest::newRow("to the end of the scored range: scored") << 968;
  QTest::newRow("a few swings: refused by the analysis") << 150;
}

// A recording listed as a mouse that runs out before the timeline is full
// ends its test as F10 would: analysed with what it placed (scored if it can
// be, as the analyser scores that file) and kept as a stopped test.
void ChosenMouseTest::recordingShorterThanTheTimelineEndsItsTest() {
  QFETCH(int, reports);
  std::vector<RecordedReport> swing = ReportsOf(kFixtures + "smooth-sensor.csv");
  QVERIFY(static_cast<int>(swing.size()) > reports);
  swing.resize(static_cast<std::size_t>(reports));
  testing::RecordingsStation s({{"short", swing}}, Pacing::AsFastAsRead);
  s.Choose(RecordingInstanceId("short"));
  Ui(s.main).tb_Record->click();
  QVERIFY(WaitUntil([&] { return s.main->Station().Settled(); }, 10000));
  QVERIFY(Ui(s.main).tb_Record->isEnabled());

  const QJsonObject json = Analyse(s.Recording("short"), Ui(s.main).ImageXY->width() - 50);
  QVERIFY2(!json.isEmpty(), "the analyser gave no result");
  QCOMPARE(s.context.timeline.sample_count, json["sample_count"].toInt());
  QVERIFY(s.context.timeline.sample_count < Ui(s.main).ImageXY->width() - 50);
  if (json["verdict"].toString() == "scored") {
    QCOMPARE(Ui(s.main).lb_Score->text(), json["score_caption"].toString());
  } else {
    QCOMPARE(Ui(s.main).lb_Score->text(), QString("---"));
    QCOMPARE(s.prompter.messages.size(), std::size_t{1});
  }
  QCOMPARE(QString("scored") == json["verdict"].toString(), reports == 968);
  QCOMPARE(s.evidence_store.recordings.size(), std::size_t{1});
  QVERIFY(s.evidence_store.recordings[0].second.find("# capture-end: stopped\n") !=
          std::string::npos);
}

// A recording removed (or a mouse unplugged) after the list was made: F9
// says so at once instead of waiting for reports that never come.
void ChosenMouseTest::mouseGoneSinceTheListWasMadeIsSaidAtOnce() {
  BoundStation s;
  s.Choose(RecordingInstanceId("bench-a"));
  std::filesystem::remove(s.Recording("bench-a"));
  Ui(s.main).tb_Record->click();
  QVERIFY(WaitUntil([&] { return s.main->Station().Settled(); }, 5000));
  QVERIFY(Ui(s.main).tb_Record->isEnabled());
  const bool said =
      std::any_of(s.prompter.messages.begin(), s.prompter.messages.end(), [](const auto& message) {
        return message.text == RecordingInstanceId("bench-a") +
                                   ": is not attached any more (unplugged, or its recording "
                                   "removed from the recordings folder)";
      });
  QVERIFY(said);
}

void ChosenMouseTest::lostReportsAreToldWithTheResult_data() {
  QTest::addColumn<bool>("overflow");
  QTest::newRow("the system dropped frames") << false;
  QTest::newRow("the capture queue overflowed") << true;
}

// A real mouse's event stream with a SYN_DROPPED, or a mouse that sends far
// more than the queue holds while the window is busy: the count reaches the
// expert console and a message names it and its likely cause.
void ChosenMouseTest::lostReportsAreToldWithTheResult() {
  QFETCH(bool, overflow);
  FedMouse real_mouse;  // outlives the station's driver
  EventFeed& feed = real_mouse.feed;
  TestStation s;
  LossTexts(s);
  const int frames = overflow ? 400 : 40;
  const std::vector<input_event> events = MouseEvents(frames, !overflow);
  s.sources = &real_mouse;
  if (overflow) s.queue_capacity = 16;
  s.settings.values["User"] = "Expert";
  s.Create();
  s.Ready();
  Ui(s.main).mm_Record->trigger();
  QPointer<MouWaveThread> thread = s.main->Station().Test()->capture();
  // Past the drain, the stream arrives while the window is busy: the capture
  // thread waits in its first hand-over, and the queue behind it fills.
  QTest::qSleep(200);
  feed.WriteAllThenClose(events);
  QTest::qSleep(overflow ? 300 : 0);
  // Expert mode stores every record from the third on.
  const int stored = overflow ? 10 : frames - 2 - 2;
  QVERIFY(WaitUntil([&] { return s.main->Station().PlacedPosition() >= stored; }));
  QTest::qWait(50);
  Ui(s.main).tb_Stop->click();
  QVERIFY(WaitUntil([&] { return thread.isNull(); }));

  QVERIFY(!s.prompter.messages.empty());
  const testing::FakePrompter::Message& told = s.prompter.messages.back();
  QCOMPARE(told.icon, MsgIcon::Warning);
  const QString console = s.expert->AxisMemo->document()->lastBlock().text();
  if (overflow) {
    // What the queue could not hold: most of the stream.
    const QStringList counts = console.split(QRegularExpression("[^0-9]+"), Qt::SkipEmptyParts);
    QCOMPARE(counts.size(), 4);
    const std::string lost = counts[0].toStdString();
    QVERIFY2(counts[0].toInt() > 300, qPrintable(console));
    QCOMPARE(console, QString("Lost %1: 0 %1 0").arg(counts[0]));
    QCOMPARE(told.text, "lost " + lost + "\n\nqueue " + lost);
  } else {
    QCOMPARE(told.text, std::string("lost 2\n\nsystem 2"));
    QCOMPARE(console, QString("Lost 2: 2 0 0"));
  }
}

// The continuous capture tells its losses the same way, on its own page.
void ChosenMouseTest::continuousCaptureTellsWhatItLost() {
  QTemporaryDir dir;
  FedMouse real_mouse;
  TestStation s;
  LossTexts(s);
  s.sources = &real_mouse;
  s.context.continue_dump_paths = {dir.filePath("MouseData.txt").toStdString()};
  s.Create();
  s.Ready();
  real_mouse.feed.WriteAllThenClose(MouseEvents(40, true));
  s.expert->Button1->click();
  QPointer<TContinueCapture> capture = s.expert->ContinueCapture();
  QVERIFY(capture);
  // 38 records reach the capture; the first three write no interval line.
  QVERIFY(WaitUntil([&] { return s.expert->AlgmAMemo->blockCount() >= 35; }));
  s.expert->Button2->click();
  QVERIFY(WaitUntil([&] { return capture.isNull(); }));
  QCOMPARE(s.expert->AlgmAMemo->document()->lastBlock().text(), QString("Lost 2: 2 0 0"));
  QCOMPARE(s.prompter.messages.size(), std::size_t{1});
  QCOMPARE(s.prompter.messages[0].text, std::string("lost 2\n\nsystem 2"));
}

}  // namespace mqt

QTEST_MAIN(mqt::ChosenMouseTest)
#include "chosen_mouse_test.moc"
