// Mice faster than 1000 reports per second at the station: a recording of
// an 8000 Hz mouse listed as a device and replayed in real time, a real
// 8000 Hz mouse through its event node, and Stop while one moves. Each test
// ends by itself, scores as the analyser scores the same reports, and the
// operator sees the rate and that the reports were combined.
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "capture/combining_report.h"
#include "platform/device_ids.h"
#include "shell/form_controls.h"
#include "support/hand_recording.h"
#include "support/main_window_ui.h"
#include "support/station_mice.h"
#include "support/swing_recording.h"

namespace mqt {

namespace {

using testing::Analyse;
using testing::FedMouse;
using testing::RecordingsStation;
using testing::SwingOptions;
using testing::SwingRecording;
using testing::TestStation;
using testing::WaitUntil;

// Texts that show their counts.
void CombiningTexts(TestStation& s) {
  s.texts[std::string(kMsgReportsCombined)] = "%1 Hz, combined";
  s.texts[std::string(kExpertReportsCombined)] = "Combined at %1 Hz: %2 in %3";
}

// "Combined at <rate> Hz: <reports> in <records>" as numbers; none if it is not that line.
std::vector<long long> ConsoleCounts(const QString& line) {
  static const std::regex form("Combined at ([0-9]+) Hz: ([0-9]+) in ([0-9]+)");
  std::smatch match;
  const std::string text = line.toStdString();
  if (!std::regex_match(text, match, form)) return {};
  return {std::stoll(match[1]), std::stoll(match[2]), std::stoll(match[3])};
}

}  // namespace

class FastMouseTest : public QObject {
  Q_OBJECT
 private slots:
  void recordingListedAsADeviceEndsByItselfAndIsScored();
  void slowStartScoresAsTheSameHandAt1000Hz();
  void realMouseThroughItsEventNodeScoresAsItsReports();
  void stopWhileTheMouseMovesScoresWhatWasRead();
  void continuousCaptureDumpsOneLineAMillisecond();
};

// The case the station failed: an 8000 Hz recording in the device list,
// replayed at its own pace. The test ends when the timeline is full.
void FastMouseTest::recordingListedAsADeviceEndsByItselfAndIsScored() {
  RecordingsStation s({{"swing-8000", SwingRecording({.report_rate_hz = 8000, .jitter_us = 20})}},
                      Pacing::RealTime);
  CombiningTexts(s);
  s.Choose(RecordingInstanceId("swing-8000"));
  Ui(s.main).tb_Record->click();
  QVERIFY(WaitUntil([&] { return s.main->Station().Settled(); }));

  const int last_position = Ui(s.main).ImageXY->width() - 50;
  QCOMPARE(s.context.timeline.sample_count, last_position);
  const QJsonObject json = Analyse(s.Recording("swing-8000"), last_position);
  QVERIFY2(!json.isEmpty(), "the analyser gave no result");
  QCOMPARE(json["verdict"].toString(), QString("scored"));
  QCOMPARE(Ui(s.main).lb_Score->text(), json["score_caption"].toString());
  QCOMPARE(Ui(s.main).lb_ScoreA->text(), json["grade"].toString());
  QVERIFY(s.prompter.messages.empty());

  const int rate = json["measured_report_rate_hz"].toInt();
  QVERIFY2(rate > 7900 && rate < 8100, qPrintable(QString::number(rate)));
  QVERIFY(!Ui(s.main).lb_ReportsCombined->isHidden());
  QCOMPARE(Ui(s.main).lb_ReportsCombined->text(), QString("%1 Hz, combined").arg(rate));
  const std::vector<long long> counts =
      ConsoleCounts(s.expert->AxisMemo->document()->lastBlock().text());
  QCOMPARE(counts, (std::vector<long long>{rate, json["reports_read"].toInt(),
                                           json["records_made"].toInt()}));

  // The next start takes the line away; a slow mouse's test brings none.
  s.Choose(std::string(kSimulatedInstanceId));
  Ui(s.main).tb_Record->click();
  QVERIFY(Ui(s.main).lb_ReportsCombined->isHidden());
  QTest::qWait(300);
  Ui(s.main).tb_Stop->click();
  QVERIFY(WaitUntil([&] { return s.main->Station().Settled(); }));
  QVERIFY(s.context.timeline.sample_count > 0);
  QVERIFY(Ui(s.main).lb_ReportsCombined->isHidden());
}

// A gaming mouse that starts slowly: at first it sends only a few of its
// 125 us slots. The station scores it as the analyser scores the same
// reports, and within the scores of the same hand on a 1000 Hz mouse polled
// at the eight phases of a slot.
void FastMouseTest::slowStartScoresAsTheSameHandAt1000Hz() {
  using testing::Hand;
  using testing::PolledRecording;
  const Hand hand = Hand::FromSeed(5, true);
  const double phase = 61.25;
  RecordingsStation s({{"hand-8000", PolledRecording(hand, {.rate_hz = 8000, .phase_us = phase})}},
                      Pacing::RealTime);
  CombiningTexts(s);
  s.Choose(RecordingInstanceId("hand-8000"));
  Ui(s.main).tb_Record->click();
  QVERIFY(WaitUntil([&] { return s.main->Station().Settled(); }));

  const int last_position = Ui(s.main).ImageXY->width() - 50;
  QCOMPARE(s.context.timeline.sample_count, last_position);
  const QJsonObject json = Analyse(s.Recording("hand-8000"), last_position);
  QCOMPARE(json["verdict"].toString(), QString("scored"));
  QCOMPARE(Ui(s.main).lb_Score->text(), json["score_caption"].toString());
  QCOMPARE(static_cast<double>(s.main->Difference()), json["difference_value"].toDouble());
  QVERIFY(s.prompter.messages.empty());

  int lowest = 100, highest = 0;
  for (int k = 0; k < 8; ++k) {
    const std::string path = s.dir.filePath("hand-1000.csv").toStdString();
    QCOMPARE(SaveCaptureRecording(
                 path, {{}, PolledRecording(hand, {.rate_hz = 1000, .phase_us = phase + 125 * k})}),
             std::string());
    const QJsonObject slow = Analyse(path, last_position);
    QCOMPARE(slow["verdict"].toString(), QString("scored"));
    QVERIFY(!slow.contains("reports_combined_per_ms"));
    lowest = std::min(lowest, slow["score"].toInt());
    highest = std::max(highest, slow["score"].toInt());
  }
  const int score = Ui(s.main).lb_Score->text().toInt();
  QVERIFY2(score >= lowest - 1 && score <= highest + 1,
           qPrintable(QString("%1 against %2-%3 at 1000 Hz").arg(score).arg(lowest).arg(highest)));
}

// A real mouse's frames, 8000 a second, read from its node as fast as they
// come: the kernel's timestamps decide the milliseconds.
void FastMouseTest::realMouseThroughItsEventNodeScoresAsItsReports() {
  const std::vector<RecordedReport> reports =
      SwingRecording({.report_rate_hz = 8000, .jitter_us = 30, .only_when_moved = true});
  std::vector<input_event> events;
  for (const RecordedReport& r : reports) {
    if (r.dx != 0) events.push_back(testing::Event(r.timestamp, EV_REL, REL_X, r.dx));
    if (r.dy != 0) events.push_back(testing::Event(r.timestamp, EV_REL, REL_Y, r.dy));
    events.push_back(testing::Event(r.timestamp, EV_SYN, SYN_REPORT, 0));
  }
  FedMouse real_mouse;  // outlives the station's driver
  QTemporaryDir dir;
  const std::string recording = dir.filePath("fed.csv").toStdString();
  QCOMPARE(SaveCaptureRecording(recording, {{}, reports}), std::string());
  TestStation s;
  CombiningTexts(s);
  s.sources = &real_mouse;
  s.Create();
  s.Ready();
  real_mouse.feed.WriteAllThenClose(events);
  Ui(s.main).tb_Record->click();
  QVERIFY(WaitUntil([&] { return s.main->Station().Settled(); }));

  const int last_position = Ui(s.main).ImageXY->width() - 50;
  const QJsonObject json = Analyse(recording, last_position);
  QCOMPARE(s.context.timeline.sample_count, json["sample_count"].toInt());
  QCOMPARE(Ui(s.main).lb_Score->text(), json["score_caption"].toString());
  QCOMPARE(static_cast<double>(s.main->Difference()), json["difference_value"].toDouble());
  QVERIFY(s.prompter.messages.empty());
  QCOMPARE(Ui(s.main).lb_ReportsCombined->text(),
           QString("%1 Hz, combined").arg(json["measured_report_rate_hz"].toInt()));
}

// Stop (F10) while the mouse keeps moving: the milliseconds read so far are
// placed, the one still open included, and analysed.
void FastMouseTest::stopWhileTheMouseMovesScoresWhatWasRead() {
  RecordingsStation s({{"swing-4000", SwingRecording({.report_rate_hz = 4000, .seconds = 6})}},
                      Pacing::RealTime, "Expert");
  CombiningTexts(s);
  s.Choose(RecordingInstanceId("swing-4000"));
  Ui(s.main).tb_Record->click();
  QVERIFY(WaitUntil([&] { return s.main->Station().PlacedPosition() >= 300; }));
  Ui(s.main).tb_Stop->click();
  QVERIFY(WaitUntil([&] { return s.main->Station().Settled(); }));

  const SampleTimeline& timeline = s.context.timeline;
  QVERIFY(timeline.sample_count < Ui(s.main).ImageXY->width() - 50);
  // One record a millisecond the mouse moved in, every entry filled.
  for (int i = 0; i < timeline.sample_count; ++i) {
    QCOMPARE(timeline.entries[static_cast<std::size_t>(i)].valid, 1);
    if (i > 0) QVERIFY(timeline.entries[static_cast<std::size_t>(i)].interval_ms >= 1);
  }
  // Too short a test to reach the end of the measured range: told so.
  QCOMPARE(s.prompter.messages.size(), std::size_t{1});
  const std::vector<long long> counts =
      ConsoleCounts(s.expert->AxisMemo->document()->lastBlock().text());
  QCOMPARE(counts.size(), std::size_t{3});
  QCOMPARE(counts[0], 4000LL);
}

// The expert console's continuous capture of the same kind of mouse: each
// dump line holds the reports of one millisecond and says how many.
void FastMouseTest::continuousCaptureDumpsOneLineAMillisecond() {
  const std::vector<RecordedReport> reports =
      SwingRecording({.report_rate_hz = 8000, .seconds = 0.5});
  RecordingsStation s({{"swing-8000", reports}}, Pacing::AsFastAsRead);
  CombiningTexts(s);
  s.Choose(RecordingInstanceId("swing-8000"));
  s.expert->Button1->click();
  QPointer<TContinueCapture> capture = s.expert->ContinueCapture();
  QVERIFY(capture);
  QVERIFY(WaitUntil(
      [&] { return static_cast<std::size_t>(capture->ReportsRead()) >= reports.size(); }));
  s.expert->Button2->click();
  QVERIFY(WaitUntil([&] { return capture.isNull(); }));

  std::ifstream dump(s.dir.filePath("MouseData.txt").toStdString(), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(dump)), {});
  static const std::regex line("X=-?[0-9]+\tY=-?[0-9]+\tT=[1-9][0-9]*ms\t[0-9]+\tR=([0-9]+)\r\n");
  long long lines = 0, in_lines = 0;
  for (std::sregex_iterator it(bytes.begin(), bytes.end(), line), end; it != end; ++it) {
    ++lines;
    in_lines += std::stoll((*it)[1]);
  }
  // Each millisecond holds eight reports; one whose movements cancel out
  // makes no record, as a 1000 Hz mouse would send nothing for it.
  long long moved = 0, in_moved = 0;
  for (std::size_t at = 0; at + 8 <= reports.size(); at += 8) {
    long long dx = 0, dy = 0;
    for (std::size_t i = at; i < at + 8; ++i) dx += reports[i].dx, dy += reports[i].dy;
    if (dx != 0 || dy != 0) ++moved, in_moved += 8;
  }
  QVERIFY(moved < static_cast<long long>(reports.size()) / 8);  // the swing turns
  // The first line is the dump's first record (0 ms); every other one is a
  // millisecond after the one before that the mouse moved in.
  const std::string first = bytes.substr(0, bytes.find("\r\n"));
  QVERIFY2(std::regex_match(first, std::regex("X=-?[0-9]+\tY=-?[0-9]+\tT=0ms\t2\tR=8")),
           first.c_str());
  QCOMPARE(lines, moved - 3);
  // The first two records only start the dump: 16 reports.
  QCOMPARE(in_lines + 8 + 16, in_moved);
  const std::vector<long long> counts =
      ConsoleCounts(s.expert->AlgmAMemo->document()->lastBlock().text());
  QCOMPARE(counts, (std::vector<long long>{8000, static_cast<long long>(reports.size()), moved}));
}

}  // namespace mqt

QTEST_MAIN(mqt::FastMouseTest)
#include "fast_mouse_test.moc"
