// Window tests of a whole test on the main window: start on the simulated
// mouse or a replayed recording, busy and idle states, gauge, banner, interval
// lines, realtime display, stop, and the starts that cannot go ahead.
#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>

#include "capture/capture_loop.h"
#include "platform/capture_driver/evdev_open.h"
#include "platform/capture_driver/replay_source.h"
#include "shell/form_controls.h"
#include "support/main_window_ui.h"
#include "support/test_station.h"

namespace mqt {

namespace {

using testing::TestStation;
using testing::WaitUntil;

// Pixels in which two pictures of the same size differ.
int DifferentPixels(const QImage& a, const QImage& b) {
  int count = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) count += a.pixel(x, y) != b.pixel(x, y);
  }
  return count;
}

bool Busy(const TMainForm& m) {
  return !Ui(m).tb_Record->isEnabled() && !Ui(m).mm_Record->isEnabled() &&
         !Ui(m).cb_Adapter->isEnabled() && !Ui(m).sb_SaveAs->isEnabled() &&
         Ui(m).pn_MouseRate->isHidden();
}

bool Idle(const TMainForm& m) {
  return Ui(m).tb_Record->isEnabled() && Ui(m).mm_Record->isEnabled() &&
         Ui(m).cb_Adapter->isEnabled() && Ui(m).sb_SaveAs->isEnabled() &&
         !Ui(m).tb_Stop->isEnabled() && !Ui(m).mm_Stop->isEnabled() &&
         !Ui(m).pn_MouseRate->isHidden();
}

// A replayed recording as the one mouse behind the driver.
struct ReplayProvider : CaptureSourceProvider {
  std::vector<RecordedReport> reports;
  Pacing pacing = Pacing::AsFastAsRead;
  bool present = true;
  bool CaptureInterfacePresent() override { return present; }
  // Whatever mouse is chosen.
  std::vector<BoundReportSource> OpenSourcesOf(std::string_view) override {
    std::vector<BoundReportSource> sources;
    sources.push_back({"replay", std::make_unique<ReplaySource>(reports, MakeReportClock(pacing))});
    return sources;
  }
};

// A device whose start request fails.
class StartFailsChannel : public CaptureDeviceChannel {
 public:
  bool StartRecord() override { return false; }
  ReadStatus Read(std::span<std::uint8_t>) override { return ReadStatus::Failed; }
  bool WaitForRead(std::chrono::milliseconds) override { return false; }
  bool QueryCompletion() override { return false; }
  void CancelIo() override {}
  void Close() override {}
  std::string FailureDetail() override { return {}; }
};

// Watches the banner: was it closed while the window was still busy, and how
// did the picture look then.
struct BannerWatch : QObject {
  TestStation& s;
  int closed_while_busy = 0;
  QImage picture_at_first_close;
  explicit BannerWatch(TestStation& station) : s(station) { s.banner->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Hide && Ui(s.main).tb_Stop->isEnabled()) {
      if (closed_while_busy++ == 0) {
        picture_at_first_close = Ui(s.main).ImageXY->Picture();
      }
    }
    return false;
  }
};

}  // namespace

class TestControlTest : public QObject {
  Q_OBJECT
 private slots:
  void wholeTestOnTheSimulatedMouse_data();
  void wholeTestOnTheSimulatedMouse();
  void rangeAndIntervalReachTheCapture();
  void stopDuringSteadyMovementEndsTheTestAtOnce();
  void noCaptureDeviceReturnsToIdle();
  void intervalRefusedReturnsToIdle_data();
  void intervalRefusedReturnsToIdle();
  void failedStartRequestDrawsAndAnalysesNothing();
  void unreadableMouseSaysWhichNodeAndHowToGetAccess();
  void stopWithoutARunningTestTouchesNoThread();
  void closingDuringATestKeepsItsEvidenceAsF10Does();
  void destroyingTheWindowDuringATestEndsTheCapture();
  void closingFromACompletionMessageDoesNotWaitForIt();
};

void TestControlTest::wholeTestOnTheSimulatedMouse_data() {
  QTest::addColumn<bool>("realtime");
  QTest::newRow("realtime display on") << true;
  QTest::newRow("realtime display off") << false;
}

void TestControlTest::wholeTestOnTheSimulatedMouse() {
  QFETCH(bool, realtime);
  TestStation s;
  s.settings.values["RealDisplay"] = realtime ? "1" : "0";
  s.texts["Msgplay"] = "Move the mouse left and right";
  s.Create();
  s.Ready();
  TMainForm& m = *s.main;
  Ui(m).lb_Score->setText("87");
  Ui(m).lb_ScoreA->setText("B");
  Ui(m).lb_Suggest->setText("old advice");
  BannerWatch watch(s);

  Ui(m).tb_Record->click();
  // Busy at once, before the first record has been placed.
  QVERIFY(Busy(m));
  QVERIFY(Ui(m).tb_Stop->isEnabled() && Ui(m).mm_Stop->isEnabled());
  QVERIFY(!Ui(m).mm_RealtimeDisplay->isEnabled());
  QVERIFY(m.Station().CaptureRunning());
  QVERIFY(s.banner->isVisible());
  QCOMPARE(s.banner->Message, std::string("Move the mouse left and right"));
  QCOMPARE(s.banner->Animated, 0);
  QCOMPARE(Ui(m).lb_Score->text(), QString("---"));
  QVERIFY(Ui(m).lb_ScoreA->text().isEmpty() && Ui(m).lb_Suggest->text().isEmpty());
  const int image_width = Ui(m).ImageXY->width();
  QCOMPARE(Ui(m).CGauge->MinValue(), 0);
  QCOMPARE(Ui(m).CGauge->MaxValue(), image_width - 90);
  QCOMPARE(Ui(m).CGauge->Progress(), 40);
  // The empty frame at the image's size.
  const QImage frame = Ui(m).ImageXY->Picture();
  QCOMPARE(frame.size(), Ui(m).ImageXY->size());
  QVERIFY(!Ui(m).lb_WebSite->isHidden());

  QVERIFY(WaitUntil([&] { return m.Station().Settled(); }));
  QVERIFY(Idle(m));
  QCOMPARE(Ui(m).CGauge->Progress(), image_width - 90);
  QVERIFY(s.banner->isHidden());
  // The movement closed the banner during the capture, not only the completion.
  QVERIFY(watch.closed_while_busy >= 1);
  // Realtime display off: no bars while the test runs.
  if (!realtime) QVERIFY(watch.picture_at_first_close == frame);

  // A full timeline: every record after the first stored one gave an interval line.
  const int last_position = image_width - 50;
  QVERIFY(s.context.timeline.sample_count > last_position - 5);
  QVERIFY(s.context.timeline.sample_count <= last_position);
  const int lines = s.expert->AlgmAMemo->blockCount();
  QVERIFY2(lines >= s.context.timeline.sample_count - 1, qPrintable(QString::number(lines)));
  QCOMPARE(s.expert->AlgmAMemo->document()->findBlockByNumber(0).text(), QString("8"));

  // Bars in the columns of the stored entries (drawn as they came, or all at
  // the end), nothing left of the first one's column 41.
  const QImage picture = Ui(m).ImageXY->Picture();
  QVERIFY(DifferentPixels(picture, frame) > 10000);
  QCOMPARE(DifferentPixels(picture.copy(0, 0, 41, picture.height()),
                           frame.copy(0, 0, 41, frame.height())),
           0);
  QVERIFY(s.prompter.messages.empty());
}

void TestControlTest::rangeAndIntervalReachTheCapture() {
  TestStation s;
  s.Create();
  s.Ready();
  s.expert->cb_WaveRange->setCurrentIndex(2);
  s.expert->le_Interval->setText("8");
  Ui(s.main).mm_Record->trigger();
  QVERIFY(s.main->Station().CaptureRunning());
  const PlacementSettings settings = PlacementOf(s.main->Station().Test()->settings());
  QCOMPARE(settings.bit_width, 10);
  QCOMPARE(settings.slot_length, 8);
  QCOMPARE(settings.last_position, Ui(s.main).ImageXY->width() - 50);
  QVERIFY(WaitUntil([&] { return Idle(*s.main); }));
}

// The simulated mouse never stops moving: Stop alone ends the test, at once,
// and the analysis runs on what was placed.
void TestControlTest::stopDuringSteadyMovementEndsTheTestAtOnce() {
  TestStation s;
  s.simulated = SimulatedMouseProvider({.report_rate_hz = 1000}, Pacing::RealTime);
  s.Create();
  s.Ready();
  TMainForm& m = *s.main;
  Ui(m).mm_Record->trigger();
  QVERIFY(WaitUntil([&] { return s.main->Station().PlacedPosition() > 20; }));
  QPointer<MouWaveThread> thread = m.Station().Test()->capture();
  QElapsedTimer since_stop;
  since_stop.start();
  Ui(m).mm_Stop->trigger();
  QVERIFY(!Ui(m).tb_Stop->isEnabled() && !Ui(m).mm_Stop->isEnabled());
  QVERIFY(WaitUntil([&] { return Idle(m) && thread.isNull(); }, 5000));
  const qint64 took = since_stop.elapsed();
  qInfo("test ended %lld ms after Stop", static_cast<long long>(took));
  QVERIFY2(took < 1000, qPrintable(QString::number(took)));
  // Partly filled, as far as the mouse got, and analysed.
  QVERIFY(s.context.timeline.sample_count < Ui(m).ImageXY->width() - 50);
  QCOMPARE(Ui(m).CGauge->Progress(), Ui(m).ImageXY->width() - 90);
  QVERIFY(s.banner->isHidden());
}

void TestControlTest::noCaptureDeviceReturnsToIdle() {
  ReplayProvider replay;
  replay.present = false;
  TestStation s;
  s.sources = &replay;
  s.Create();
  s.Ready();
  Ui(s.main).mm_Record->trigger();
  QVERIFY(Idle(*s.main));
  QVERIFY(s.banner->isHidden());
  QVERIFY(s.main->Station().Settled());
  QCOMPARE(s.prompter.messages.size(), std::size_t{1});
  QVERIFY(s.prompter.messages[0].text.find("capture device cannot be opened") != std::string::npos);
  QCOMPARE(s.prompter.messages[0].icon, MsgIcon::Error);
}

void TestControlTest::intervalRefusedReturnsToIdle_data() {
  QTest::addColumn<QString>("interval");
  for (const char* text : {"abc", "", "0", "-8", "8.5", "8ms"}) QTest::newRow(text) << text;
}

void TestControlTest::intervalRefusedReturnsToIdle() {
  QFETCH(QString, interval);
  TestStation s;
  s.Create();
  s.Ready();
  s.context.timeline.sample_count = 5;  // left by an earlier test
  s.expert->le_Interval->setText(interval);
  Ui(s.main).mm_Record->trigger();
  QVERIFY(Idle(*s.main));
  QVERIFY(s.banner->isHidden());
  QVERIFY(s.main->Station().Settled());
  QCOMPARE(s.prompter.messages.size(), std::size_t{1});
  QCOMPARE(s.prompter.messages[0].text, CheckPlacementSettings({0, 964, 8}));
  // Nothing was created, so the last test's timeline is still there.
  QCOMPARE(s.context.timeline.sample_count, 5);
}

void TestControlTest::failedStartRequestDrawsAndAnalysesNothing() {
  TestStation s;
  s.context.open_capture_device = [](const std::string&) {
    return std::make_unique<StartFailsChannel>();
  };
  s.Create();
  s.Ready();
  Ui(s.main).mm_Record->trigger();
  QVERIFY(WaitUntil([&] { return Idle(*s.main); }));
  QVERIFY(s.banner->isHidden());
  QCOMPARE(s.prompter.messages.size(), std::size_t{1});
  QCOMPARE(s.prompter.messages[0].text, std::string(kMsgStartRecordError));
  QCOMPARE(Ui(s.main).lb_Score->text(), QString("---"));
}

void TestControlTest::unreadableMouseSaysWhichNodeAndHowToGetAccess() {
  TestStation s;
  const std::string refusal = EvdevOpenFailure("/dev/input/event5", EACCES,
                                               "/opt/station/udev/70-mouse-quality-test.rules");
  FunctionSourceProvider unreadable([] { return true; },
                                    [&] {
                                      std::vector<BoundReportSource> sources;
                                      sources.push_back({"HID\\VID_0000&PID_0E5B\\USB-1-2",
                                                         std::make_unique<FailedSource>(refusal)});
                                      return sources;
                                    });
  s.sources = &unreadable;
  s.Create();
  s.Ready();
  Ui(s.main).mm_Record->trigger();
  QVERIFY(WaitUntil([&] { return Idle(*s.main) && s.main->Station().Settled(); }));
  QVERIFY(s.prompter.messages.size() >= 2);
  QCOMPARE(s.prompter.messages[0].text, std::string(kMsgGetOverlappedResultError));
  QCOMPARE(s.prompter.messages[1].text, "HID\\VID_0000&PID_0E5B\\USB-1-2: " + refusal);
  QCOMPARE(s.prompter.messages[1].icon, MsgIcon::Error);
}

void TestControlTest::stopWithoutARunningTestTouchesNoThread() {
  TestStation s;
  s.Create();
  s.Ready();
  // As during a filter removal: busy, with no capture at all.
  s.main->SetBusyControls();
  Ui(s.main).tb_Stop->click();
  QVERIFY(!Ui(s.main).tb_Stop->isEnabled() && !Ui(s.main).mm_Stop->isEnabled());
  s.main->SetIdleControls();

  // After a finished test whose thread has ended and gone.
  Ui(s.main).mm_Record->trigger();
  QVERIFY(WaitUntil([&] { return s.main->Station().Settled(); }));
  s.main->SetBusyControls();
  Ui(s.main).tb_Stop->click();
  QVERIFY(!Ui(s.main).tb_Stop->isEnabled());
}

// Closing the window in the middle of a test ends the capture and keeps the
// stopped test's recording and results-log line, as F10 would; no box waits
// for the operator, and nothing is handed over any more.
void TestControlTest::closingDuringATestKeepsItsEvidenceAsF10Does() {
  TestStation s;
  s.simulated = SimulatedMouseProvider(SimulatedMouseOptions{}, Pacing::RealTime);
  s.Create();
  s.Ready();
  s.main->show();
  Ui(s.main).mm_Record->trigger();
  QTest::qWait(300);
  QPointer<MouWaveThread> thread = s.main->Station().Test()->capture();
  QVERIFY(!thread.isNull());
  QVERIFY(s.main->close());
  QVERIFY(thread.isNull());
  QVERIFY(s.main->isHidden());
  const int count = s.context.timeline.sample_count;
  QVERIFY(count > 0);
  QTest::qWait(100);
  QCOMPARE(s.context.timeline.sample_count, count);

  QCOMPARE(s.evidence_store.recordings.size(), std::size_t{1});
  const std::string& recording = s.evidence_store.recordings[0].second;
  QVERIFY(recording.find("# capture-end: stopped") != std::string::npos);
  QCOMPARE(s.evidence_store.log_lines.size(), std::size_t{2});  // the header and the test
  QVERIFY(s.evidence_store.log_lines[1].find(s.evidence_store.recordings[0].first) !=
          std::string::npos);
  QVERIFY(s.prompter.messages.empty());
}

void TestControlTest::destroyingTheWindowDuringATestEndsTheCapture() {
  TestStation s;
  s.simulated = SimulatedMouseProvider(SimulatedMouseOptions{}, Pacing::RealTime);
  s.Create();
  s.Ready();
  Ui(s.main).mm_Record->trigger();
  QTest::qWait(200);
  QPointer<MouWaveThread> thread = s.main->Station().Test()->capture();
  QVERIFY(!thread.isNull());
  s.main.reset();
  QVERIFY(thread.isNull());
}

// The station closed from inside a message box of the test's completion (the
// box's event loop runs the close): the capture thread waits for that box,
// so the close cannot wait for the thread. It returns at once; the thread
// ends and frees itself once the box is answered.
void TestControlTest::closingFromACompletionMessageDoesNotWaitForIt() {
  TestStation s;
  s.simulated = SimulatedMouseProvider({.report_rate_hz = 1000}, Pacing::RealTime);
  s.Create();
  s.Ready();
  s.main->show();
  bool closed = false;
  s.prompter.on_message = [&] {
    const TestSession* session = s.main->Station().Test();
    if (!closed && session != nullptr && session->result()) closed = s.main->close();
  };
  Ui(s.main).mm_Record->trigger();
  QVERIFY(WaitUntil([&] { return s.main->Station().PlacedPosition() > 20; }));
  QPointer<MouWaveThread> thread = s.main->Station().Test()->capture();
  QVERIFY(!thread.isNull());
  // Stopped this early, the test cannot be scored and says so in a box.
  Ui(s.main).mm_Stop->trigger();
  QVERIFY(WaitUntil([&] { return closed && thread.isNull(); }));
  QVERIFY(s.main->isHidden());
}

}  // namespace mqt

QTEST_MAIN(mqt::TestControlTest)
#include "test_control_test.moc"
