// Window tests of the main window without a capture: construction, settings,
// control states, commands, hidden functions and device changes.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <fstream>
#include <memory>
#include <optional>

#include "platform/device_change_event.h"
#include "shell/active_language.h"
#include "shell/disk_space_notice.h"
#include "shell/expert_console.h"
#include "shell/form_controls.h"
#include "shell/main_window.h"
#include "shell/progress_banner.h"
#include "support/main_window_ui.h"
#include "support/test_station.h"

namespace mqt {
namespace {

using Station = testing::TestStation;

}  // namespace

// Qt Test fixture: each private slot is run as one test, and each slot ending in _data fills the
// rows for the slot of the same name. Every test builds its own Station, so no window, setting or
// prompter state carries over from one test to the next.
class MainWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void controlsMenuAndTimersAsCreated();
  void settingsChooseLanguageRealtimeAndMode_data();
  void settingsChooseLanguageRealtimeAndMode();
  void languageFileThatGivesNoTextsFallsBackToEnglish();
  void fullDiskIsToldAtStart();
  void interruptedDumpIsKeptAndToldAtStart();
  void toolbarFlowsAndWidensAt120Dpi();
  void realtimeDisplayToggleIsRemembered();
  void busyAndIdleControlStates();
  void hiddenFunctions_data();
  void hiddenFunctions();
  void peakValueNotAWholeNumberKeepsTheOldValue();
  void hiddenKeysReachInvisibleItems();
  void recordRefusesAnUnlistedDevice_data();
  void recordRefusesAnUnlistedDevice();
  void recordBeforeStartUpTimersDoesNothing();
  void helpDocumentsAndWebLinks();
  void logoOpensConsoleInExpertModeOnly();
  void deviceChangeBurstRunsScriptOnceAndRebuildsOnce();
  void deviceChangeWaitsForDriverCheck();
};

// Checks the window right after Create, before Ready is called: menu shortcuts and states, toolbar
// states, the layout in pixels, the timer intervals and the default values of the hidden modes.
void MainWindowTest::controlsMenuAndTimersAsCreated() {
  Station s;
  s.settings.values["Language"] = "ChineseT";  // keeps the Manual item
  s.Create();
  TMainForm& m = *s.main;

  // Expected state of one menu action. An empty QKeySequence means that the action must have no
  // shortcut at all.
  struct Item {
    QAction* action;
    QKeySequence key;
    bool enabled;
    bool visible;
  };
  const Item items[] = {
      {Ui(m).mm_SaveAs, QKeySequence(Qt::Key_F2), true, true},
      {Ui(m).mm_Close, QKeySequence(), true, true},
      {Ui(m).mm_ZoomIn, QKeySequence(Qt::Key_Z), false, true},
      {Ui(m).mm_ZoomOut, QKeySequence(Qt::SHIFT | Qt::Key_Z), false, true},
      {Ui(m).mm_FitToScreen, QKeySequence(Qt::SHIFT | Qt::Key_F), false, true},
      {Ui(m).mm_Record, QKeySequence(Qt::Key_F9), false, true},
      {Ui(m).mm_Stop, QKeySequence(Qt::Key_F10), false, true},
      {Ui(m).mm_RealtimeDisplay, QKeySequence(), true, true},
      {Ui(m).mm_RemoveAdapter, QKeySequence(Qt::Key_F11), true, true},
      {Ui(m).mm_AppHelp, QKeySequence(), true, true},
      {Ui(m).mm_About, QKeySequence(), true, true},
      {Ui(m).mm_NB, QKeySequence(Qt::Key_F4), true, false},
      {Ui(m).mm_Advance, QKeySequence(Qt::Key_F5), true, false},
      {Ui(m).mm_Normal, QKeySequence(Qt::Key_F6), true, false},
  };
  // The null check comes first, so a missing action fails with a message instead of crashing on
  // the calls after it.
  for (const Item& item : items) {
    QVERIFY2(item.action != nullptr, "menu item missing");
    QCOMPARE(item.action->shortcut(), item.key);
    QCOMPARE(item.action->isVisible(), item.visible);
    // Qt reports an invisible item as disabled; its keys are tested on their own.
    if (item.visible) QCOMPARE(item.action->isEnabled(), item.enabled);
  }
  // No RealDisplay value is stored in this test, so the item starts checked by default.
  QVERIFY(Ui(m).mm_RealtimeDisplay->isChecked());
  QCOMPARE(Ui(m).MainMenu->actions().size(), 4);

  // Record and Stop both stay disabled until later start-up steps have run; Create alone enables
  // neither of them.
  QVERIFY(!Ui(m).tb_Record->isEnabled());
  QVERIFY(!Ui(m).tb_Stop->isEnabled());
  // The tooltip carries the key name, which must match the F10 shortcut of mm_Stop checked above.
  QCOMPARE(Ui(m).tb_Stop->toolTip(), QString("Stop (F10)"));
  QVERIFY(!Ui(m).sb_ZoomIn->isEnabled() && !Ui(m).sb_Fit->isEnabled() &&
          !Ui(m).sb_ZoomOut->isEnabled());
  QVERIFY(Ui(m).sb_SaveAs->isEnabled());
  // The rate panel starts hidden; busyAndIdleControlStates shows that SetIdleControls is what
  // shows it.
  QVERIFY(Ui(m).pn_MouseRate->isHidden());
  QVERIFY(Ui(m).HScrollBarXY->isHidden());
  QVERIFY(Ui(m).lb_WebSite->isHidden());
  QCOMPARE(Ui(m).lb_Score->text(), QString("---"));
  QCOMPARE(Ui(m).ed_ReportRate->text(), QString("0"));

  // Client area 1014 x 648: toolbar 29 on top, result panel 87 at the bottom,
  // the gauge 17 at the bottom of the plot, the picture filling the rest.
  QCOMPARE(m.centralWidget()->size(), QSize(1014, 648));
  QCOMPARE(Ui(m).ToolBar1->geometry(), QRect(0, 0, 1014, 29));
  // Worked numbers: the result panel starts at 648 - 87 = 561, the back panel fills 29..561
  // (height 532), and the gauge sits at 532 - 17 = 515 inside it, leaving 515 for the picture.
  QCOMPARE(Ui(m).CommPanel->geometry(), QRect(0, 561, 1014, 87));
  QCOMPARE(Ui(m).BackPanel->geometry(), QRect(0, 29, 1014, 532));
  QCOMPARE(Ui(m).CGauge->geometry(), QRect(0, 515, 1014, 17));
  // ImageXY is placed relative to BackPanel, which is why it starts at 0,0 and not at y = 29.
  QCOMPARE(Ui(m).ImageXY->geometry(), QRect(0, 0, 1014, 515));
  QCOMPARE(Ui(m).cb_Adapter->width(), 505);

  // Pairs each timer with the interval it must have when the window is created.
  struct TimerSpec {
    StepTimer* timer;
    int interval;
  };
  for (const TimerSpec& t :
       {TimerSpec{Ui(m).TimerMouCap, 1000}, TimerSpec{Ui(m).TimerAdapter, 1500},
        TimerSpec{Ui(m).TimerRemoveDriver, 2000}, TimerSpec{Ui(m).TimerAlarm, 500},
        TimerSpec{Ui(m).tm_MainFormOK, 1000}}) {
    QCOMPARE(t.timer->interval(), t.interval);
    // Creating the window only sets the intervals; none of the timers is running yet.
    QVERIFY(!t.timer->isActive());
  }
  QCOMPARE(m.NBModeValue(), 0);
  QVERIFY(!m.EnterConfirmedValue());
  QVERIFY(!m.DriverCheckBusy());
  // 10 is the peak value that the hidden Advance function shows as "Now is 10" and keeps when the
  // input is cancelled or refused.
  QCOMPARE(m.PeakThresholdValue(), 10);
}

// Each row gives the stored Language, RealDisplay and User texts, where an empty cell means that
// the key is not stored. It also gives the language the station must choose and whether the
// realtime item must be checked.
void MainWindowTest::settingsChooseLanguageRealtimeAndMode_data() {
  QTest::addColumn<QString>("language");
  QTest::addColumn<QString>("real_display");
  QTest::addColumn<QString>("user");
  QTest::addColumn<QString>("active");
  QTest::addColumn<bool>("checked");

  QTest::newRow("nothing stored") << ""
                                  << ""
                                  << ""
                                  << "English" << true;
  // A language made only of blanks counts as no language, so the station chooses English.
  QTest::newRow("blanks only") << "   "
                               << "1"
                               << ""
                               << "English" << true;
  QTest::newRow("leading blank kept") << " English"
                                      << "0"
                                      << "Expert"
                                      << " English" << false;
  // "off" is not "0", so the realtime item stays checked. The mode text is passed on as stored,
  // lower case included.
  QTest::newRow("German, other text") << "German"
                                      << "off"
                                      << "expert"
                                      << "German" << true;
  // "0 " with a trailing blank is not "0", so the item stays checked. " Expert" keeps its leading
  // blank as the mode text.
  QTest::newRow("zero with blank") << "Russia"
                                   << "0 "
                                   << " Expert"
                                   << "Russia" << true;
}

void MainWindowTest::settingsChooseLanguageRealtimeAndMode() {
  QFETCH(QString, language);
  QFETCH(QString, real_display);
  QFETCH(QString, user);
  QFETCH(QString, active);
  QFETCH(bool, checked);
  Station s;
  // Values are stored only when the cell is not empty, so an empty cell tests a missing key rather
  // than an empty stored value.
  if (!language.isEmpty()) s.settings.values["Language"] = language.toStdString();
  if (!real_display.isEmpty()) s.settings.values["RealDisplay"] = real_display.toStdString();
  if (!user.isEmpty()) s.settings.values["User"] = user.toStdString();
  // The Form caption text from the language file becomes the window title.
  s.texts["MainForm->Caption"] = "Mouse test";
  s.Create();

  QCOMPARE(QString::fromStdString(s.context.active_language), active);
  QCOMPARE(Ui(s.main).mm_RealtimeDisplay->isChecked(), checked);
  QCOMPARE(QString::fromStdString(s.main->OperatorModeText()), user);
  // Exactly one file is opened when it loads. Its path is built from the chosen language, for
  // example German gives "/station/Lng\German.lng", and it is read for the "Form" section.
  QCOMPARE(s.opened_language_files.size(), std::size_t{1});
  QCOMPARE(QString::fromStdString(s.opened_language_files[0].first),
           "/station/Lng\\" + active + ".lng");
  QCOMPARE(s.opened_language_files[0].second, std::string("Form"));
  QCOMPARE(s.main->windowTitle(), QString("Mouse test"));
  // Reading the settings and falling back to defaults never writes anything back.
  QVERIFY(s.settings.writes.empty());
}

// The operator is told before anything else, in English, and the station
// runs in English: its captions, its layout and every later window.
void MainWindowTest::languageFileThatGivesNoTextsFallsBackToEnglish() {
  // Each case gives the stored language, the error the station gets when it opens that file, and
  // the start of the warning the operator must see.
  const struct {
    const char* setting;
    const char* problem;
    const char* told;
  } cases[] = {
      {"German", "/station/Lng\\German.lng: is a binary file, not a language file",
       "The language file cannot be used: /station/Lng\\German.lng: is a binary file, not a "
       "language file.\nThe station shows its texts in English."},
      {"Klingon", "/station/Lng\\Klingon.lng: No such file or directory",
       "The setting \"Language\" (Software\\Tessarin) is wrong: \"Klingon\" is none of"},
  };
  for (const auto& c : cases) {
    Station s;
    s.settings.values["Language"] = c.setting;
    // Keyed by the full path, this makes the opening of exactly that file fail with the given
    // text.
    s.language_file_problems[std::string("/station/Lng\\") + c.setting + ".lng"] = c.problem;
    s.Create();
    QCOMPARE(s.context.active_language, std::string("English"));
    QCOMPARE(ActiveLanguage(), std::string("English"));
    // The first file fails, so English is opened as a second file, at index 1.
    QCOMPARE(s.opened_language_files.size(), std::size_t{2});
    QCOMPARE(s.opened_language_files[1].first, std::string("/station/Lng\\English.lng"));
    QVERIFY(!s.prompter.messages.empty());
    // Only the start of the message is compared, so the text after "is none of" does not matter to
    // this test.
    QVERIFY2(s.prompter.messages[0].text.starts_with(c.told), s.prompter.messages[0].text.c_str());
    QCOMPARE(s.prompter.messages[0].icon, MsgIcon::Warning);
    QCOMPARE(s.settings.values["Language"], std::string(c.setting));  // left for the operator
    QVERIFY(s.settings.writes.empty());
  }
}

// Said on screen before any file is written, with the folder and the room left.
void MainWindowTest::fullDiskIsToldAtStart() {
  // available is what the folder probe returns; std::nullopt means that the probe cannot tell.
  const struct {
    std::optional<std::uint64_t> available;
    const char* told;  // nullptr: nothing
  } cases[] = {
      {0, "Disk full\n/home/op/.local/share/mouse-quality-test/: 0 KiB"},
      {kDiskFullBytes - 1024, "Disk full\n/home/op/.local/share/mouse-quality-test/: 8191 KiB"},
      {kDiskFullBytes, nullptr},
      {std::nullopt, nullptr},
  };
  for (const auto& c : cases) {
    Station s;
    s.texts["MsgDiskFull"] = "Disk full";
    s.context.data_folder = "/home/op/.local/share/mouse-quality-test/";
    // The probe captures the current case by reference and is read during Create.
    s.context.data_folder_available_bytes = [&] { return c.available; };
    s.Create();
    if (c.told == nullptr) {
      QVERIFY(s.prompter.messages.empty());
    } else {
      QCOMPARE(s.prompter.messages.size(), std::size_t{1});
      QCOMPARE(s.prompter.messages[0].text, std::string(c.told));
    }
  }
}

// What a continuous capture wrote before a crash is kept under a dated name
// before anything could start another capture, and the operator told where.
void MainWindowTest::interruptedDumpIsKeptAndToldAtStart() {
  QTemporaryDir dir;
  const std::string dump = dir.filePath("MouseData.txt").toStdString();
  { std::ofstream(dump + ".part", std::ios::binary) << "X=1\tY=1\tT=0ms\t2\r\n"; }
  Station s;
  s.texts["MsgDumpPartKept"] = "Kept:";
  // Only the dumps listed here are checked for a ".part" file at start.
  s.context.continue_dump_paths = {dump};
  s.Create();
  // The ".part" file is moved and not copied: it is gone, and exactly one file named
  // MouseData-interrupted-*.txt is left in the same folder.
  QVERIFY(!QFile::exists(QString::fromStdString(dump + ".part")));
  const QStringList kept = QDir(dir.path()).entryList({"MouseData-interrupted-*.txt"});
  QCOMPARE(kept.size(), 1);
  QCOMPARE(s.prompter.messages.size(), std::size_t{1});
  // The message is the "MsgDumpPartKept" text, a line break and the full path of the kept file.
  QCOMPARE(s.prompter.messages[0].text, "Kept:\n" + dir.filePath(kept[0]).toStdString());

  // Told once: the next start finds nothing left.
  Station again;
  again.context.continue_dump_paths = {dump};
  again.Create();
  QVERIFY(again.prompter.messages.empty());
}

// Toolbar buttons are laid out left to right, at y = 2 with a height of 25 inside the 29-pixel
// toolbar, and CoolBar1 follows the last of them.
void MainWindowTest::toolbarFlowsAndWidensAt120Dpi() {
  for (int dpi : {96, 120, 144}) {
    Station s;
    s.settings.values["Language"] = "ChineseT";  // keeps the form's widths
    s.context.logical_dpi = dpi;
    s.Create();
    // Only 120 dpi adds 10 pixels to each button. The widths add up to 465, so CoolBar1 starts at
    // x = 465 at 96 and 144 dpi and at 525 at 120 dpi.
    const int extra = dpi == 120 ? 10 : 0;
    const int widths[] = {105, 88, 56, 64, 56, 96};
    QToolButton* buttons[] = {Ui(s.main).tb_Record, Ui(s.main).tb_Stop,    Ui(s.main).sb_ZoomIn,
                              Ui(s.main).sb_Fit,    Ui(s.main).sb_ZoomOut, Ui(s.main).sb_SaveAs};
    int left = 0;
    for (int i = 0; i < 6; ++i) {
      QCOMPARE(buttons[i]->geometry(), QRect(left, 2, widths[i] + extra, 25));
      left += widths[i] + extra;
    }
    QCOMPARE(Ui(s.main).CoolBar1->x(), left);
  }
}

// The realtime item starts checked. Each toggle stores "0" or "1" at once, one write per toggle.
void MainWindowTest::realtimeDisplayToggleIsRemembered() {
  Station s;
  s.Create();
  QAction* item = Ui(s.main).mm_RealtimeDisplay;
  Ui(s.main).mm_RealtimeDisplay->trigger();
  QVERIFY(!item->isChecked());
  QCOMPARE(s.settings.values["RealDisplay"], std::string("0"));
  // Through the menu as the operator does it.
  item->trigger();
  QVERIFY(item->isChecked());
  QCOMPARE(s.settings.values["RealDisplay"], std::string("1"));
  QCOMPARE(s.settings.writes.size(), std::size_t{2});

  // The next start reads it back.
  Station again;
  again.settings.values["RealDisplay"] = "0";
  again.Create();
  QVERIFY(!Ui(again.main).mm_RealtimeDisplay->isChecked());

  // A setting that cannot be stored is said, and the choice holds for this run.
  again.settings.fail_writes = true;
  Ui(again.main).mm_RealtimeDisplay->trigger();
  QVERIFY(Ui(again.main).mm_RealtimeDisplay->isChecked());
  QCOMPARE(again.prompter.messages.size(), std::size_t{1});
  QCOMPARE(again.prompter.messages[0].text,
           std::string("The setting \"RealDisplay\" could not be saved. Cause:\n"
                       "/config/Tessarin.conf: No space left on device"));
}

// After Ready, the test fakes what an analysis leaves behind, then checks what SetBusyControls and
// SetIdleControls each change and what they leave alone.
void MainWindowTest::busyAndIdleControlStates() {
  Station s;
  s.Create();
  TMainForm& m = *s.main;
  s.Ready();
  // What the analysis leaves behind: zoom enabled, zoomed in, scroll bar shown.
  for (QAction* a : {Ui(m).mm_ZoomIn, Ui(m).mm_ZoomOut, Ui(m).mm_FitToScreen}) a->setEnabled(true);
  for (QToolButton* b : {Ui(m).sb_ZoomIn, Ui(m).sb_ZoomOut, Ui(m).sb_Fit}) b->setEnabled(true);
  // Gives the timeline 900 samples so that a zoom-in click has something to zoom into.
  s.context.timeline.sample_count = 900;
  Ui(m).mm_ZoomIn->trigger();
  // With the zoom-in tool chosen from the menu, a left click on the picture applies the zoom, so
  // the factor rises above 1.
  QTest::mouseClick(Ui(m).ImageXY, Qt::LeftButton, {}, QPoint(500, 50));
  QVERIFY(m.Zoom().zoom_factor() > 1);
  Ui(m).ImageXY->setCursor(Qt::CrossCursor);
  Ui(m).HScrollBarXY->show();
  Ui(m).ed_ReportRate->setText("125hz");
  Ui(m).mm_ReportRate->appendPlainText("125 hz");

  // Busy state: every way of starting, saving, choosing a device or zooming is disabled and only
  // Stop stays enabled. The rate fields are cleared and zoom, cursor and scroll bar go back to
  // their plain state.
  m.SetBusyControls();
  for (QAction* a : {Ui(m).mm_Record, Ui(m).mm_RealtimeDisplay, Ui(m).mm_RemoveAdapter,
                     Ui(m).mm_ZoomIn, Ui(m).mm_ZoomOut, Ui(m).mm_FitToScreen}) {
    QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
  }
  for (QWidget* w :
       std::initializer_list<QWidget*>{Ui(m).tb_Record, Ui(m).sb_SaveAs, Ui(m).cb_Adapter,
                                       Ui(m).sb_ZoomIn, Ui(m).sb_ZoomOut, Ui(m).sb_Fit}) {
    QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
  }
  QVERIFY(Ui(m).tb_Stop->isEnabled() && Ui(m).mm_Stop->isEnabled());
  QVERIFY(Ui(m).pn_MouseRate->isHidden());
  QVERIFY(Ui(m).ed_ReportRate->text().isEmpty());
  QVERIFY(Ui(m).mm_ReportRate->toPlainText().isEmpty());
  QVERIFY(Ui(m).HScrollBarXY->isHidden());
  QCOMPARE(m.Zoom().zoom_factor(), 1);
  QCOMPARE(m.Zoom().tool(), ZoomTool::kNone);
  QCOMPARE(Ui(m).ImageXY->cursor().shape(), Qt::ArrowCursor);

  // Idle state brings back Record, the realtime item, adapter removal, Save As and the device box,
  // disables Stop and shows the rate panel.
  m.SetIdleControls();
  for (QAction* a : {Ui(m).mm_Record, Ui(m).mm_RealtimeDisplay, Ui(m).mm_RemoveAdapter}) {
    QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
  }
  for (QWidget* w :
       std::initializer_list<QWidget*>{Ui(m).tb_Record, Ui(m).sb_SaveAs, Ui(m).cb_Adapter}) {
    QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
  }
  QVERIFY(!Ui(m).tb_Stop->isEnabled() && !Ui(m).mm_Stop->isEnabled());
  QVERIFY(!Ui(m).pn_MouseRate->isHidden());
  // Left as they are: the analysis enables zoom again when it has a result.
  QVERIFY(!Ui(m).mm_ZoomIn->isEnabled() && !Ui(m).sb_ZoomIn->isEnabled());
  QVERIFY(Ui(m).HScrollBarXY->isHidden());
}

// Answers are handed out in order, one per input dialog. nb_mode and peak are the values expected
// afterwards, and inputs is how many dialogs were opened.
void MainWindowTest::hiddenFunctions_data() {
  QTest::addColumn<QString>("function");
  QTest::addColumn<QStringList>("answers");  // "<cancel>" stands for Cancel
  QTest::addColumn<int>("nb_mode");
  QTest::addColumn<int>("peak");
  QTest::addColumn<int>("inputs");

  QTest::newRow("NB right password") << "NB" << QStringList{"392"} << 1 << 10 << 1;
  QTest::newRow("NB wrong password") << "NB" << QStringList{"393"} << 0 << 10 << 1;
  // A trailing blank makes the password wrong; it is not trimmed.
  QTest::newRow("NB password with blank") << "NB" << QStringList{"392 "} << 0 << 10 << 1;
  QTest::newRow("NB cancelled") << "NB" << QStringList{"<cancel>"} << 0 << 10 << 1;
  // Advance asks for the password and then the new value. Only then are two dialogs opened, while
  // a refused password stops after one.
  QTest::newRow("Advance sets 25") << "Advance" << QStringList{"392", "25"} << 0 << 25 << 2;
  // A negative whole number is taken as it is.
  QTest::newRow("Advance negative") << "Advance" << QStringList{"392", "-4"} << 0 << -4 << 2;
  QTest::newRow("Advance wrong password") << "Advance" << QStringList{"123"} << 0 << 10 << 1;
  QTest::newRow("Advance cancelled value")
      << "Advance" << QStringList{"392", "<cancel>"} << 0 << 10 << 2;
}

void MainWindowTest::hiddenFunctions() {
  QFETCH(QString, function);
  QFETCH(QStringList, answers);
  QFETCH(int, nb_mode);
  QFETCH(int, peak);
  QFETCH(int, inputs);
  Station s;
  s.Create();
  for (const QString& a : answers) {
    // "<cancel>" becomes std::nullopt, which the prompter treats as pressing Cancel.
    s.prompter.input_answers.push_back(a == "<cancel>" ? std::nullopt
                                                       : std::optional(a.toStdString()));
  }
  // Emitting activated directly runs the hidden function without the window needing focus or a key
  // press.
  if (function == "NB") emit Ui(s.main).nb_key->activated();
  if (function == "Advance") emit Ui(s.main).advance_key->activated();

  QCOMPARE(s.main->NBModeValue(), nb_mode);
  QCOMPARE(s.main->PeakThresholdValue(), peak);
  QCOMPARE(static_cast<int>(s.prompter.inputs.size()), inputs);
  // A wrong password or a cancel gives no message at all.
  QVERIFY(s.prompter.messages.empty());
  const auto& first = s.prompter.inputs[0];
  QCOMPARE(first.caption, std::string(function == "NB" ? "NB Test" : "Advance test"));
  QCOMPARE(first.prompt, std::string("Password"));
  // The password dialog always opens empty.
  QCOMPARE(first.initial, std::string());
  if (inputs == 2) {
    QCOMPARE(s.prompter.inputs[1].caption, std::string("peak value"));
    // The value prompt shows the current peak value, still 10 here.
    QCOMPARE(s.prompter.inputs[1].prompt, std::string("Now is 10"));
  }
}

void MainWindowTest::peakValueNotAWholeNumberKeepsTheOldValue() {
  Station s;
  s.Create();
  // Eight answers for four Advance runs, two per run: 25, then "2.5", then an empty answer, then
  // 30.
  s.prompter.input_answers = {"392", "25", "392", "2.5", "392", "", "392", "30"};
  emit Ui(s.main).advance_key->activated();
  emit Ui(s.main).advance_key->activated();
  QCOMPARE(s.main->PeakThresholdValue(), 25);
  // inputs[3] is the value prompt of the second run, so it already shows the 25 set by the first
  // run.
  QCOMPARE(s.prompter.inputs[3].prompt, std::string("Now is 25"));
  QCOMPARE(s.prompter.messages.size(), std::size_t{1});
  // "2.5" is refused with a message, and the value set before stays.
  QCOMPARE(s.prompter.messages[0].text,
           std::string("\"2.5\" is not a whole number. The peak value stays 25."));
  emit Ui(s.main).advance_key->activated();  // an empty answer is no number either
  QCOMPARE(s.main->PeakThresholdValue(), 25);
  // The empty answer is refused the same way, which adds a second message.
  QCOMPARE(s.prompter.messages.size(), std::size_t{2});
  emit Ui(s.main).advance_key->activated();
  QCOMPARE(s.main->PeakThresholdValue(), 30);

  // A second NB changes nothing: NB mode stays on.
  s.prompter.input_answers = {"392", "0"};
  emit Ui(s.main).nb_key->activated();
  emit Ui(s.main).nb_key->activated();
  QCOMPARE(s.main->NBModeValue(), 1);
}

// Drives the hidden functions through real key presses. That needs an active window, because the
// items are invisible and have no menu entry to click.
void MainWindowTest::hiddenKeysReachInvisibleItems() {
  Station s;
  s.Create();
  s.main->show();
  s.main->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(s.main.get()));
  // The interval is set to 12 first, so that the change F6 makes can be seen.
  s.expert->le_Interval->setText("12");
  QVERIFY(s.expert->isHidden());

  s.prompter.input_answers = {"392"};
  QTest::keyClick(s.main.get(), Qt::Key_F4);
  QCOMPARE(s.main->NBModeValue(), 1);
  QTest::keyClick(s.main.get(), Qt::Key_F5);  // no answer scripted: cancelled
  // F4 and F5 each open one password dialog: two in all, the second one Advance's.
  QCOMPARE(s.prompter.inputs.size(), std::size_t{2});
  QCOMPARE(s.prompter.inputs[1].caption, std::string("Advance test"));
  // F6 while the console is hidden.
  QTest::keyClick(s.main.get(), Qt::Key_F6);
  // F6 sets the console's interval field to 8, although the console is never shown.
  QCOMPARE(s.expert->le_Interval->text(), QString("8"));
}

// Each row gives the device list and the text typed into the box. In no row does the text equal a
// list entry exactly.
void MainWindowTest::recordRefusesAnUnlistedDevice_data() {
  QTest::addColumn<QStringList>("entries");
  QTest::addColumn<QString>("typed");
  QTest::newRow("empty list") << QStringList{} << "";
  QTest::newRow("empty list, typed") << QStringList{} << "HID\\VID_0000&PID_0001\\SIMULATED";
  QTest::newRow("typed text not an entry")
      << QStringList{"HID\\VID_0000&PID_0001\\SIMULATED  :  Simulated mouse"} << "mouse";
  // One trailing blank is enough to make the text differ from the entry.
  QTest::newRow("entry with a trailing blank")
      << QStringList{"HID\\VID_0000&PID_0001\\SIMULATED  :  Simulated mouse"}
      << "HID\\VID_0000&PID_0001\\SIMULATED  :  Simulated mouse ";
}

void MainWindowTest::recordRefusesAnUnlistedDevice() {
  QFETCH(QStringList, entries);
  QFETCH(QString, typed);
  Station s;
  s.texts["MsgValidDev"] = "Choose a mouse from the list first.";
  s.Create();
  // Ready is called so that Record is enabled; only then can the refusal be told apart from a
  // disabled Record.
  s.Ready();
  Ui(s.main).cb_Adapter->clear();
  Ui(s.main).cb_Adapter->addItems(entries);
  Ui(s.main).cb_Adapter->setEditText(typed);

  // The refusal shows the "MsgValidDev" text with no icon and starts nothing.
  Ui(s.main).mm_Record->trigger();
  QCOMPARE(s.prompter.messages.size(), std::size_t{1});
  QCOMPARE(s.prompter.messages[0].text, std::string("Choose a mouse from the list first."));
  QCOMPARE(s.prompter.messages[0].icon, MsgIcon::None);
  // Every state unchanged: still idle, no banner.
  QVERIFY(Ui(s.main).tb_Record->isEnabled());
  QVERIFY(!Ui(s.main).tb_Stop->isEnabled());
  QVERIFY(s.banner->isHidden());
}

// Ready is not called here. Even with a filled device list, F9 shows no message, shows no banner
// and enables no Stop.
void MainWindowTest::recordBeforeStartUpTimersDoesNothing() {
  Station s;
  s.Create();
  s.main->RefreshDeviceList();
  s.main->show();
  s.main->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(s.main.get()));
  QTest::keyClick(s.main.get(), Qt::Key_F9);
  QVERIFY(s.prompter.messages.empty());
  QVERIFY(s.banner->isHidden());
  QVERIFY(!Ui(s.main).tb_Stop->isEnabled());
}

void MainWindowTest::helpDocumentsAndWebLinks() {
  // The station uses the language as a file name prefix, for example
  // "/station/EnglishExample.pdf".
  for (const std::string language : {"ChineseT", "English"}) {
    Station s;
    s.settings.values["Language"] = language;
    s.texts["PaintWeb"] = "https://paint.example";
    s.texts["FullSpeedWeb"] = "https://speed.example";
    s.Create();
    // The Manual item is absent from the English menu: its click never comes.
    Ui(s.main).mm_AppHelp->trigger();
    Ui(s.main).mm_Example->trigger();
    Ui(s.main).mm_TestRules->trigger();
    // Of the seven actions, only the documents and the two web addresses show up in shell.opened,
    // in this order.
    emit Ui(s.main).lb_WebSite->Click();
    emit Ui(s.main).ImageLogo->Click();
    emit Ui(s.main).lb_TestResult->Click();
    emit Ui(s.main).lb_ScoreLable->Click();
    std::vector<std::string> expected = {"/station/" + language + "Example.pdf",
                                         "/station/" + language + "TestRule.pdf",
                                         "https://paint.example", "https://speed.example"};
    // Only the ChineseT run adds the Manual, and it comes first because mm_AppHelp is triggered
    // first.
    if (language == "ChineseT") expected.insert(expected.begin(), "/station/ChineseTMenual.pdf");
    QCOMPARE(s.shell.opened, expected);
    QCOMPARE(Ui(s.main).mm_AppHelp->isVisible(), language == "ChineseT");
    QVERIFY(s.prompter.messages.empty());
  }
}

// Only the exact text "Expert" makes the logo open the console. "expert" or an empty stored value
// makes it open one web address instead.
void MainWindowTest::logoOpensConsoleInExpertModeOnly() {
  for (const char* mode : {"Expert", "expert", ""}) {
    Station s;
    s.settings.values["User"] = mode;
    s.texts["FullSpeedWeb"] = "https://speed.example";
    s.Create();
    emit Ui(s.main).ImageLogo->Click();
    const bool expert = std::string(mode) == "Expert";
    QCOMPARE(s.expert->isVisible(), expert);
    QCOMPARE(s.shell.opened.size(), std::size_t{expert ? 0u : 1u});
  }
}

// A burst of device changes runs GetList.bat once and rebuilds the device list once, after one
// TimerAdapter period counted from the first change.
void MainWindowTest::deviceChangeBurstRunsScriptOnceAndRebuildsOnce() {
  Station s;
  s.Create();
  // A short period keeps the test fast; step_clock drives the timer, not real time.
  Ui(s.main).TimerAdapter->setInterval(200);
  int rebuilds = 0;
  // Counts the period's timeouts next to the window's own handler.
  QObject::connect(Ui(s.main).TimerAdapter, &StepTimer::timeout, [&] { ++rebuilds; });

  // The first change only starts the period and runs no script.
  QCoreApplication::postEvent(s.main.get(), new DeviceChangeEvent);
  QCoreApplication::sendPostedEvents(s.main.get());
  QVERIFY(Ui(s.main).TimerAdapter->isActive());
  QVERIFY(s.runner.started.empty());
  const int remaining = Ui(s.main).TimerAdapter->remainingTime();

  s.step_clock.Advance(std::chrono::milliseconds(50));
  // A second change within the period starts the script quoted, with its flag set.
  QCoreApplication::postEvent(s.main.get(), new DeviceChangeEvent);
  QCoreApplication::sendPostedEvents(s.main.get());
  QCOMPARE(s.runner.started.size(), std::size_t{1});
  QCOMPARE(s.runner.started[0].first, std::string("\"/station/Tool\\GetList.bat\""));
  QVERIFY(s.runner.started[0].second);
  // The period was not restarted by the second change.
  QVERIFY(Ui(s.main).TimerAdapter->remainingTime() < remaining);

  // Moves virtual time forward for at most 5000 ms, until the one timeout has come.
  s.step_clock.AdvanceUntil([&] { return rebuilds == 1; }, std::chrono::milliseconds(5000));
  QCOMPARE(rebuilds, 1);
  // The timer is stopped after it fires, so a further 250 ms, more than one 200 ms period, brings
  // no second rebuild.
  QVERIFY(!Ui(s.main).TimerAdapter->isActive());
  s.step_clock.Advance(std::chrono::milliseconds(250));
  QCOMPARE(rebuilds, 1);
  // The rebuild filled the device box.
  QVERIFY(Ui(s.main).cb_Adapter->count() > 0);
}

// While the capture driver is being installed, DriverCheckBusy is true. Device changes that arrive
// then neither start TimerAdapter nor run the script.
void MainWindowTest::deviceChangeWaitsForDriverCheck() {
  Station s;
  s.Create();
  // The changes arrive while the missing capture driver is being installed.
  s.driver_setup.present.clear();
  bool busy_seen = false;
  // The hook runs during the install. It records the busy flag and delivers two device changes
  // synchronously through sendPostedEvents.
  s.driver_setup.during_install = [&] {
    busy_seen = s.main->DriverCheckBusy();
    for (int i = 0; i < 2; ++i) {
      QCoreApplication::postEvent(s.main.get(), new DeviceChangeEvent);
      QCoreApplication::sendPostedEvents(s.main.get());
    }
  };
  Fire(Ui(s.main).TimerMouCap);
  QVERIFY(busy_seen);
  // The busy flag is cleared once the install has returned.
  QVERIFY(!s.main->DriverCheckBusy());
  QVERIFY(!Ui(s.main).TimerAdapter->isActive());
  QVERIFY(s.runner.started.empty());
}

}  // namespace mqt

// QTEST_MAIN creates the application and runs every test slot. The moc include supplies the
// meta-object code that Q_OBJECT needs for a class declared in a .cpp file.
QTEST_MAIN(mqt::MainWindowTest)
#include "main_window_test.moc"
