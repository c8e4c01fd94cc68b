// The report-rate monitor on the main window and the continuous capture from
// the expert console, on the station's fakes.
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <fstream>
#include <iterator>

#include "base/device_entry.h"
#include "platform/capture_driver/replay_source.h"
#include "platform/device_change_event.h"
#include "support/main_window_ui.h"
#include "support/test_station.h"

namespace mqt {

using testing::TestStation;
using testing::WaitUntil;

namespace {

// A hook the test drives: its source, and how often it was told of plugged mice.
class FakeHook : public MouseHook {
 public:
  FakeHook(bool& removed, RateSource& source, int& mice_changes)
      : removed_(removed), source_(source), mice_changes_(mice_changes) {}
  ~FakeHook() override { removed_ = true; }
  RateSource Source() const override { return source_; }
  void MiceChanged() override { ++mice_changes_; }

 private:
  bool& removed_;
  RateSource& source_;
  int& mice_changes_;
};

// What the station gave the hook it installed.
struct InstalledHook {
  int installs = 0;
  bool removed = false;
  int mice_changes = 0;
  RateSource source{RateSource::Kind::kXInput, 0};
  std::function<void(std::int64_t)> move;
  std::function<void()> source_changed;

  void InstallInto(TestStation& s) {
    s.context.install_mouse_hook = [this](std::function<void(std::int64_t)> on_move,
                                          std::function<void()> changed) {
      ++installs;
      move = std::move(on_move);
      source_changed = std::move(changed);
      return std::make_unique<FakeHook>(removed, source, mice_changes);
    };
  }
};

// A mouse that makes 60 reports 8 ms apart, as fast as read, then keeps still,
// so a stop takes effect.
FunctionSourceProvider ShortReplay() {
  return FunctionSourceProvider{
      [] { return true; },
      [] {
        std::vector<RecordedReport> reports;
        for (int i = 0; i < 60; ++i) reports.push_back({1000, 8 * i, i % 7 - 3, 1});
        std::vector<BoundReportSource> bound;
        bound.push_back({"REPLAY", std::make_unique<ReplaySource>(
                                       reports, MakeReportClock(Pacing::AsFastAsRead))});
        return bound;
      }};
}

// The station with the simulated 1000 Hz mouse in real time, ready to start
// a continuous capture that dumps into `dir`.
struct ContinuousStation : TestStation {
  explicit ContinuousStation(const QTemporaryDir& dir) {
    simulated = SimulatedMouseProvider({.report_rate_hz = 1000}, Pacing::RealTime);
    context.continue_dump_paths = {dir.filePath("MouseData.txt").toStdString()};
    Create();
    Ready();
  }
};

std::string ReadBytes(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

class RateAndContinueTest : public QObject {
  Q_OBJECT
 private slots:
  void hookInstalledOnceByTheTimerAndRemovedWithTheWindow();
  void panelTellsWhereTheRateComesFrom();
  void continuousCaptureStartStopAndDump();
  void continuousCaptureStopsDuringSteadyMovement();
  void f10EndsAContinuousCapture();
  void closingTheConsoleEndsTheContinuousCapture();
  void stopTouchesNoThreadBeforeStartOrAfterTheEnd();
  void intervalThatIsNoNumberStartsNothing();
  void continuousCaptureNeedsAMouseWithTheFilter();
  void startWhileACaptureRunsDoesNothing();
  void closingTheStationFinishesEveryCapture();
  void captureThatReceivesNothingKeepsTheOldDump();
};

void RateAndContinueTest::hookInstalledOnceByTheTimerAndRemovedWithTheWindow() {
  TestStation s;
  InstalledHook hook;
  hook.InstallInto(s);
  s.Create();
  QCOMPARE(hook.installs, 0);
  Fire(Ui(s.main).tm_MainFormOK);
  Fire(Ui(s.main).tm_MainFormOK);
  QCOMPARE(hook.installs, 1);
  QVERIFY(s.main->mouse_hook() != nullptr);

  // 125 moves per second, each with the counter (nanoseconds) of its report:
  // "0 hz" before the first measurement, then 125.
  for (std::int64_t i = 0; i <= 32; ++i) hook.move(i * 8'000'000);
  QCOMPARE(Ui(s.main).ed_ReportRate->text(), QString("125hz"));
  // The list's lines are appended together once the moves in hand are done.
  QCoreApplication::processEvents();
  QCOMPARE(Ui(s.main).mm_ReportRate->toPlainText(), QString("0 hz\n125 hz"));
  // Show unticked: the rate still changes, the list does not.
  Ui(s.main).cb_ShowReport->setChecked(false);
  for (std::int64_t i = 33; i <= 64; ++i) hook.move(32 * 8'000'000 + (i - 32) * 4'000'000);
  QCOMPARE(Ui(s.main).ed_ReportRate->text(), QString("250hz"));
  QCoreApplication::processEvents();
  QCOMPARE(Ui(s.main).mm_ReportRate->toPlainText(), QString("0 hz\n125 hz"));

  s.expert.reset();
  s.main.reset();
  QVERIFY(hook.removed);
}

// The panel tells where the rate comes from, in its tooltip and, while the
// list is empty, in the list; with no source it names the udev rule instead
// of showing a silent 0. A mouse plugged in or out reaches the hook.
void RateAndContinueTest::panelTellsWhereTheRateComesFrom() {
  TestStation s;
  s.texts["RateSourceEvdev"] = "the mice themselves, %1 read";
  s.texts["RateSourceXInput"] = "desktop motion; rule %1";
  s.texts["RateSourceNone"] = "nothing to read: install %1";
  InstalledHook hook;
  hook.source = {RateSource::Kind::kNone, 0};
  hook.InstallInto(s);
  s.Create();
  Fire(Ui(s.main).tm_MainFormOK);
  const QString none = "nothing to read: install udev/70-mouse-quality-test.rules";
  QCOMPARE(Ui(s.main).pn_MouseRate->toolTip(), none);
  QCOMPARE(Ui(s.main).mm_ReportRate->placeholderText(), none);
  QCOMPARE(Ui(s.main).ed_ReportRate->text(), QString("0"));

  struct Case {
    RateSource source;
    QString text;
  };
  const Case cases[] = {
      {{RateSource::Kind::kEvdev, 2}, "the mice themselves, 2 read"},
      {{RateSource::Kind::kXInput, 0}, "desktop motion; rule udev/70-mouse-quality-test.rules"},
      {{RateSource::Kind::kNone, 0}, none},
  };
  for (const Case& c : cases) {
    hook.source = c.source;
    hook.source_changed();
    QCOMPARE(Ui(s.main).pn_MouseRate->toolTip(), c.text);
    QCOMPARE(Ui(s.main).mm_ReportRate->placeholderText(), c.text);
  }

  DeviceChangeEvent change;
  QCoreApplication::sendEvent(s.main.get(), &change);
  QCOMPARE(hook.mice_changes, 1);
}

void RateAndContinueTest::continuousCaptureStartStopAndDump() {
  QTemporaryDir dir;
  FunctionSourceProvider replay = ShortReplay();
  TestStation s;
  s.sources = &replay;
  s.context.continue_dump_paths = {dir.filePath("MouseData.txt").toStdString()};
  s.Create();
  s.Ready();
  s.expert->Button1->click();
  QPointer<TContinueCapture> capture = s.expert->ContinueCapture();
  QVERIFY(capture);
  QVERIFY(WaitUntil([&] { return s.expert->AlgmAMemo->blockCount() > 50; }));
  s.expert->Button2->click();
  QVERIFY(WaitUntil([&] { return capture.isNull(); }));
  QVERIFY(s.expert->ContinueCapture().isNull());

  const std::string dump = ReadBytes(dir.filePath("MouseData.txt"));
  QVERIFY(dump.rfind("X=", 0) == 0);
  QVERIFY(dump.find("\tT=0ms\t2\r\n") != std::string::npos);
  QVERIFY(dump.size() >= 2 && dump.substr(dump.size() - 2) == "\r\n");
  QVERIFY(s.prompter.messages.empty());
}

// The simulated mouse never stops moving: Stop alone ends the capture, at
// F10 ends a continuous capture as it ends a test: pressed on the main
// window (where Stop is disabled while no test runs) or on the console, and
// on the main window during a test too, which it stops as well.
void RateAndContinueTest::f10EndsAContinuousCapture() {
  enum class Where { kMainWindow, kConsole, kMainWindowDuringATest };
  for (const Where where : {Where::kMainWindow, Where::kConsole, Where::kMainWindowDuringATest}) {
    QTemporaryDir dir;
    ContinuousStation s(dir);
    s.expert->Button1->click();
    QPointer<TContinueCapture> capture = s.expert->ContinueCapture();
    QVERIFY(capture);
    QWidget* window = where == Where::kConsole ? static_cast<QWidget*>(s.expert.get())
                                               : static_cast<QWidget*>(s.main.get());
    if (where == Where::kMainWindowDuringATest) {
      Ui(s.main).tb_Record->click();
      QVERIFY(s.main->Station().CaptureRunning());
    }
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    // A capture that has received nothing keeps the old dump (here none):
    // F10 once reports are dumped, so there is a dump to write.
    QVERIFY(WaitUntil([&] { return s.expert->AlgmAMemo->blockCount() > 2; }));
    QTest::keyClick(window, Qt::Key_F10);
    QVERIFY(WaitUntil([&] { return capture.isNull(); }, 5000));
    QVERIFY(WaitUntil([&] { return s.main->Station().Settled(); }, 5000));
    QVERIFY(QFile::exists(dir.filePath("MouseData.txt")));
  }
}

// once, and its dump holds a line for every record it dumped.
void RateAndContinueTest::continuousCaptureStopsDuringSteadyMovement() {
  QTemporaryDir dir;
  ContinuousStation s(dir);
  s.expert->Button1->click();
  QPointer<TContinueCapture> capture = s.expert->ContinueCapture();
  QVERIFY(capture);
  QVERIFY(WaitUntil([&] { return s.expert->AlgmAMemo->blockCount() > 100; }));
  QElapsedTimer since_stop;
  since_stop.start();
  s.expert->Button2->click();
  QVERIFY(WaitUntil([&] { return capture.isNull(); }, 5000));
  const qint64 took = since_stop.elapsed();
  qInfo("continuous capture ended %lld ms after Stop", static_cast<long long>(took));
  QVERIFY2(took < 1000, qPrintable(QString::number(took)));

  const std::string dump = ReadBytes(dir.filePath("MouseData.txt"));
  std::size_t lines = 0;
  for (std::size_t at = dump.find("X="); at != std::string::npos; at = dump.find("\r\nX=", at + 1))
    ++lines;
  // Every record after the first dumped one also wrote its interval line.
  QCOMPARE(static_cast<int>(lines), s.expert->AlgmAMemo->blockCount() + 1);
  QVERIFY(!QFile::exists(dir.filePath("MouseData.txt.part")));
  QVERIFY(s.prompter.messages.empty());
}

// Closing the console ends the continuous capture still running, the one a
// second Start left alone too: it may not go on writing its interval lines
// into a console that is gone. The dump is still saved.
void RateAndContinueTest::closingTheConsoleEndsTheContinuousCapture() {
  QTemporaryDir dir;
  ContinuousStation s(dir);
  s.expert->Button1->click();
  QPointer<TContinueCapture> capture = s.expert->ContinueCapture();
  s.expert->Button1Click();
  QVERIFY(capture && s.expert->ContinueCapture() == capture);
  QVERIFY(WaitUntil([&] { return s.expert->AlgmAMemo->blockCount() > 50; }));
  s.expert.reset();
  QVERIFY(WaitUntil([&] { return capture.isNull(); }, 5000));
  QVERIFY(QFile::exists(dir.filePath("MouseData.txt")));
}

void RateAndContinueTest::stopTouchesNoThreadBeforeStartOrAfterTheEnd() {
  QTemporaryDir dir;
  FunctionSourceProvider replay = ShortReplay();
  TestStation s;
  s.sources = &replay;
  s.context.continue_dump_paths = {dir.filePath("MouseData.txt").toStdString()};
  s.Create();
  s.Ready();
  s.expert->Button2Click();
  QVERIFY(s.expert->ContinueCapture().isNull());
  s.expert->Button1Click();
  s.expert->Button2Click();
  QVERIFY(WaitUntil([&] { return s.expert->ContinueCapture().isNull(); }));
  s.expert->Button2Click();
  s.expert->Button2Click();
  // Stopped before a record came, the capture says only that it kept the old dump.
  for (const auto& message : s.prompter.messages) {
    QVERIFY(message.text.starts_with("The continuous capture received no report"));
  }
}

void RateAndContinueTest::intervalThatIsNoNumberStartsNothing() {
  TestStation s;
  s.Create();
  s.Ready();
  for (const char* text : {"abc", "0"}) {
    s.expert->le_Interval->setText(text);
    s.expert->Button1Click();
    QVERIFY(s.expert->ContinueCapture().isNull());
  }
  QCOMPARE(s.prompter.messages.size(), std::size_t{2});
  QCOMPARE(s.prompter.messages[0].text, std::string("'abc' is not a valid integer value"));
}

// Only a mouse that carries the capture filter can be captured; for any
// other nothing starts, the operator is told why and the old dump stands.
void RateAndContinueTest::continuousCaptureNeedsAMouseWithTheFilter() {
  const std::string plain_mouse =
      FormatDeviceEntry("HID\\VID_F0A1&PID_0001\\7&1A2B&0&0000", "USB Optical Mouse");
  const struct {
    const char* what;
    std::vector<std::string> list;
    std::string told;
  } cases[] = {
      {"no mouse in the list", {}, "Choose a mouse"},
      {"a mouse without the filter",
       testing::DeviceListFile({{"HID\\VID_F0A1&PID_0001\\7&1A2B&0&0000", "USB Optical Mouse"}}),
       "No filter on " + plain_mouse},
  };
  for (const auto& c : cases) {
    QTemporaryDir dir;
    const QString dump = dir.filePath("MouseData.txt");
    QFile old(dump);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old\r\n");
    old.close();
    TestStation s;
    s.texts["MsgValidDev"] = "Choose a mouse";
    s.texts["MsgContinueNoFilter"] = "No filter on %1";
    s.device_files.files[std::string(kDeviceListFile)] = c.list;
    s.context.continue_dump_paths = {dump.toStdString()};
    s.Create();
    s.Ready();
    s.expert->Button1->click();
    QVERIFY2(s.expert->ContinueCapture().isNull(), c.what);
    QCOMPARE(s.prompter.messages.size(), std::size_t{1});
    QCOMPARE(s.prompter.messages[0].text, c.told);
    QVERIFY(s.expert->Button1->isEnabled());
    QCOMPARE(ReadBytes(dump), std::string("old\r\n"));
    QVERIFY(!QFile::exists(dump + ".part"));
  }
}

// Start while a capture runs starts no second one (the button is disabled
// meanwhile), so Stop always reaches the one that runs and no part file is
// left behind.
void RateAndContinueTest::startWhileACaptureRunsDoesNothing() {
  QTemporaryDir dir;
  ContinuousStation s(dir);
  s.expert->Button1->click();
  QPointer<TContinueCapture> capture = s.expert->ContinueCapture();
  QVERIFY(capture);
  QVERIFY(!s.expert->Button1->isEnabled());
  s.expert->Button1Click();  // F-key or script: the click handler itself
  QCOMPARE(s.expert->ContinueCapture(), capture);
  QCOMPARE(static_cast<int>(s.expert->findChildren<ContinueSession*>().size()), 1);
  QVERIFY(WaitUntil([&] { return s.expert->AlgmAMemo->blockCount() > 20; }));
  s.expert->Button2->click();
  QVERIFY(WaitUntil([&] { return capture.isNull(); }, 5000));
  QVERIFY(s.expert->Button1->isEnabled());
  QVERIFY(ReadBytes(dir.filePath("MouseData.txt")).starts_with("X="));
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"MouseData.txt"});
  QVERIFY(s.prompter.messages.empty());

  // And it starts again once the first has ended.
  s.expert->Button1->click();
  QVERIFY(s.expert->ContinueCapture());
  s.expert->Button2->click();
  QVERIFY(WaitUntil([&] { return s.expert->ContinueCapture().isNull(); }, 5000));
}

// The station closed while a continuous capture runs: the capture ends and
// its dump is written; no part file is left.
void RateAndContinueTest::closingTheStationFinishesEveryCapture() {
  QTemporaryDir dir;
  {
    ContinuousStation s(dir);
    s.expert->Button1->click();
    QVERIFY(s.expert->ContinueCapture());
    QVERIFY(WaitUntil([&] { return s.expert->AlgmAMemo->blockCount() > 20; }));
  }
  QVERIFY(ReadBytes(dir.filePath("MouseData.txt")).starts_with("X="));
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"MouseData.txt"});
}

// A filtered mouse that sends nothing: Stop leaves the old dump, and says so.
void RateAndContinueTest::captureThatReceivesNothingKeepsTheOldDump() {
  QTemporaryDir dir;
  const QString dump = dir.filePath("MouseData.txt");
  QFile old(dump);
  QVERIFY(old.open(QIODevice::WriteOnly));
  old.write("old\r\n");
  old.close();
  FunctionSourceProvider silent{[] { return true; },
                                [] { return std::vector<BoundReportSource>{}; }};
  TestStation s;
  s.sources = &silent;
  s.context.continue_dump_paths = {dump.toStdString()};
  s.Create();
  s.Ready();
  s.expert->Button1->click();
  QPointer<TContinueCapture> capture = s.expert->ContinueCapture();
  QVERIFY(capture);
  s.expert->Button2->click();
  QVERIFY(WaitUntil([&] { return capture.isNull(); }, 5000));
  QCOMPARE(ReadBytes(dump), std::string("old\r\n"));
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"MouseData.txt"});
  QCOMPARE(s.prompter.messages.size(), std::size_t{1});
  QVERIFY(s.prompter.messages[0].text.starts_with(
      "The continuous capture received no report from the mouse"));
}

}  // namespace mqt

QTEST_MAIN(mqt::RateAndContinueTest)
#include "rate_and_continue_test.moc"
