// Program start: the seven windows in their order, the exception display
// while they are created and during the run, and the second copy.
#include <QDir>
#include <QFrame>
#include <QTest>
#include <stdexcept>

#include "platform/single_instance.h"
#include "shell/expert_console.h"
#include "shell/form_controls.h"
#include "shell/main_window.h"
#include "shell/picture_file.h"
#include "shell/progress_banner.h"
#include "shell/splash_window.h"
#include "shell/station_start.h"
#include "support/main_window_ui.h"
#include "support/station_fakes.h"

namespace mqt {

namespace {

// An object whose event handler throws, as a platform call may.
struct Thrower : QObject {
  // Throws a std::runtime_error on a User event and a plain int on User + 1, and passes any other
  // event on to QObject, so the run-time test can check that both kinds of thrown object reach the
  // exception display.
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User) throw std::runtime_error("Cannot open c:\\DevList.txt");
    if (e->type() == QEvent::User + 1) throw 42;
    return QObject::event(e);
  }
};

}  // namespace

// Each slot builds its own fake station or prompter; only the run-time exception slot uses the
// StationApplication that main creates.
class StationStartTest : public QObject {
  Q_OBJECT
 private slots:
  void sevenWindowsInOrderThenTheLoop();
  void exceptionWhileCreatingEndsWithoutTheLoop_data();
  void exceptionWhileCreatingEndsWithoutTheLoop();
  void exceptionDuringTheRunIsShownAndTheRunGoesOn();
  void secondCopyIsRefused();
};

// The loop returns 3, yet StartStation is expected to return 0, so the checked result does not
// come from the loop's value; a loop count of 1 shows it ran exactly once after all seven windows
// existed.
void StationStartTest::sevenWindowsInOrderThenTheLoop() {
  testing::FakeStation s;
  std::vector<std::string> looked_up;
  // Records every key in the order asked and answers with an empty text, so the first recorded key
  // shows which window looked a text up first.
  s.context.lookup = [&](const std::string& key) {
    looked_up.push_back(key);
    return std::string();
  };
  StationWindowSet windows;
  int loops = 0;
  const int code = StartStation(s.context, windows, [&] {
    ++loops;
    return 3;
  });
  QCOMPARE(code, 0);
  QCOMPARE(loops, 1);
  const StationWindows& w = s.context.windows;
  QVERIFY(w.MainForm && w.FirstForm && w.AboutBox && w.ProgressForm && w.AlarmForm && w.Expert &&
          w.EnlargeForm);
  // Each pointer is the window its owner holds.
  QVERIFY(w == windows.Pointers());
  QVERIFY(windows.MainForm->isVisible());
  QVERIFY(windows.MainForm->windowState() & Qt::WindowMaximized);
  // The main window opened the language file before any window looked a text up.
  QCOMPARE(s.opened_language_files.size(), std::size_t{1});
  QVERIFY(!looked_up.empty());
  QCOMPARE(looked_up.front(), std::string("MainForm->Caption"));
  // The range list drives the main window.
  windows.Expert->cb_WaveRangeChange();
  QVERIFY(!Ui(windows.MainForm).pn_MouseRate->isHidden());
}

void StationStartTest::exceptionWhileCreatingEndsWithoutTheLoop_data() {
  QTest::addColumn<bool>("standard");
  QTest::newRow("platform error") << true;
  QTest::newRow("any other thrown object") << false;
}

void StationStartTest::exceptionWhileCreatingEndsWithoutTheLoop() {
  QFETCH(bool, standard);
  testing::FakeStation s;
  s.context.application_title = "Korvel MOUSE Moving Quality Test Program";
  // The splash window's background picture cannot be opened.
  s.context.load_picture = [&](const QString& path) -> QPixmap {
    if (path.endsWith("Main.bmp")) {
      if (standard) throw PictureFileError(path);
      throw 42;
    }
    return QPixmap(8, 8);
  };
  StationWindowSet windows;
  int loops = 0;
  // The loop would count its calls, so a count of 0 shows the start ended before the loop ran,
  // while the code returned is still 0.
  QCOMPARE(StartStation(s.context, windows, [&] { return ++loops; }), 0);
  QCOMPARE(loops, 0);
  QCOMPARE(s.prompter.messages.size(), std::size_t{1});
  if (standard) {
    QCOMPARE(s.prompter.messages[0].text,
             std::string(PictureFileError("/station/res/English/Main.bmp").what()));
  } else {
    // The int thrown here carries no message, so the box shows empty text but keeps the
    // application title as caption and the error icon.
    QCOMPARE(s.prompter.messages[0].text, std::string());
  }
  QCOMPARE(s.prompter.messages[0].caption, s.context.application_title);
  QCOMPARE(s.prompter.messages[0].icon, MsgIcon::Error);
  QVERIFY(!windows.MainForm->isVisible());
}

void StationStartTest::exceptionDuringTheRunIsShownAndTheRunGoesOn() {
  // The cast holds only because main builds a StationApplication before qExec runs the slots.
  auto* app = static_cast<StationApplication*>(QCoreApplication::instance());
  std::vector<std::string> shown;
  app->SetExceptionDisplay([&](const std::string& message) { shown.push_back(message); });
  Thrower thrower;
  QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
  QCoreApplication::postEvent(&thrower, new QEvent(QEvent::Type(QEvent::User + 1)));
  // Both posted events are delivered in posting order, so the display must receive the first
  // throw's text and then an empty text for the int, with the second event still delivered after
  // the first throw.
  QCoreApplication::sendPostedEvents(&thrower);
  QCOMPARE(shown, (std::vector<std::string>{"Cannot open c:\\DevList.txt", ""}));
  // The display lambda refers to the local vector, which goes away when this slot returns.
  app->SetExceptionDisplay(nullptr);
}

void StationStartTest::secondCopyIsRefused() {
  // The process id in the folder name keeps separate runs of this test from sharing one lock
  // folder.
  const QByteArray folder = QDir::tempPath().toUtf8() + "/mqt-start-test-" +
                            QByteArray::number(QCoreApplication::applicationPid()) + "/";
  QDir().mkpath(QString::fromUtf8(folder));
  SingleInstance first(kStationMutexName, folder.toStdString());
  QVERIFY(!first.already_exists());
  // A second holder of the same name and folder in the same process must see the first one.
  SingleInstance second(kStationMutexName, folder.toStdString());
  QVERIFY(second.already_exists());

  testing::FakePrompter prompter;
  QCOMPARE(RefuseSecondCopy(prompter), -1);
  QCOMPARE(prompter.messages.size(), std::size_t{1});
  QCOMPARE(prompter.messages[0].text, std::string("Program had been start"));
  QCOMPARE(prompter.messages[0].caption, std::string("Verify"));
  QCOMPARE(prompter.messages[0].icon, MsgIcon::Error);
  QCOMPARE(prompter.messages[0].buttons, MsgButtons::Ok);
  QDir(QString::fromUtf8(folder)).removeRecursively();
}

}  // namespace mqt

int main(int argc, char** argv) {
  // Created before qExec so that QCoreApplication::instance() is a StationApplication for every
  // slot.
  mqt::StationApplication app(argc, argv);
  mqt::StationStartTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "station_start_test.moc"
