// The main window's device steps on its own controls and timers: the device
// list from the listing tool's file, the capture driver check, the filter
// offered before a test, its removal and device-change bursts, with scripted
// answers and a scripted driver set-up library.

#include <QAction>
#include <QComboBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <map>
#include <set>

#include "base/driver_setup_library.h"
#include "platform/device_change_event.h"
#include "shell/main_window.h"
#include "shell/progress_banner.h"
#include "support/main_window_ui.h"
#include "support/test_station.h"

namespace mqt::testing {
namespace {

using namespace std::chrono_literals;

using Lines = std::vector<std::string>;

const std::string kListFile = "c:\\DevList.txt";
const std::string kUsbInf = "/station/Driver\\MFilter.inf";
const std::string kPs2Inf = "/station/Driver\\PS2MouseMonitor.inf";
const std::string kPs2Mouse = "HIDX\\VID_0000&PID_0003\\PS2";
const std::string kSimulated = "HID\\VID_0000&PID_0001\\SIMULATED";
const std::string kOther = "HID\\VID_F0A1&PID_C077\\7&1A2B&0&0000";
const std::string kTouchPad = "HID\\VID_F0C3&PID_0001\\5&2C3D&0&0000";

// A station whose device steps run on the scripted library and files; the
// listing script writes `next_list` when it runs.
struct DeviceStation : TestStation {
  std::vector<std::pair<std::string, std::string>> next_list;

  DeviceStation() {
    texts = {{"MsgMouDriverA", "Install the filter?"},
             {"MsgMouInstallOK", "Install ok"},
             {"MsgMouInstallFail", "Install failed"},
             {"MsgMouInstallFailCause", "Install failed because:"},
             {"MsgCaptureDriverFail", "No capture driver because:"},
             {"MsgRemoveMouDev", "Removing"},
             {"MsgMouRemoveOK", "Removed"},
             {"Msgplay", "Move the mouse"}};
    // Not yet bound: a test start offers the filter.
    device_files.files[kListFile] = DeviceListFile({{kSimulated, "Simulated mouse"}});
  }
  int ListingRuns() const {
    return static_cast<int>(
        std::count_if(runner.started.begin(), runner.started.end(),
                      [](const auto& s) { return s.first.find("GetList") != std::string::npos; }));
  }
  // What the listing tool finds on its next run.
  void ListOnNextRun(std::vector<std::pair<std::string, std::string>> mice) {
    next_list = std::move(mice);
  }
  void Choose(const std::string& instance_id) {
    for (int i = 0; i < Ui(main).cb_Adapter->count(); ++i) {
      if (Ui(main).cb_Adapter->itemText(i).startsWith(QString::fromStdString(instance_id))) {
        Ui(main).cb_Adapter->setCurrentIndex(i);
        return;
      }
    }
    QFAIL("mouse not listed");
  }
  int MessagesWith(const std::string& text) const {
    return static_cast<int>(std::count_if(prompter.messages.begin(), prompter.messages.end(),
                                          [&](const auto& m) { return m.text == text; }));
  }
  // Moves the step clock through the waits between a test start's filter
  // steps; false when they have not ended within a minute.
  bool RunFilterSteps() {
    return step_clock.AdvanceUntil([&] { return !Ui(main).TimerFilterStep->isActive(); }, 60s);
  }
};

// The runner stands for the listing tool: it writes the list it was given.
class ListingRunner : public FakeProgramRunner {
 public:
  DeviceStation* station = nullptr;
  bool Start(const std::string& command_line, bool hidden) override {
    FakeProgramRunner::Start(command_line, hidden);
    if (station && command_line.find("GetList") != std::string::npos &&
        !station->next_list.empty()) {
      station->device_files.files[kListFile] = DeviceListFile(station->next_list);
    }
    return true;
  }
};

struct ListingStation : DeviceStation {
  ListingRunner listing;
  ListingStation() {
    listing.station = this;
    context.runner = &listing;
  }
  int ListingRuns() const {
    return static_cast<int>(
        std::count_if(listing.started.begin(), listing.started.end(),
                      [](const auto& s) { return s.first.find("GetList") != std::string::npos; }));
  }
};

}  // namespace

class DeviceWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void DeviceListFromTheListingFileHonoursNbMode() {
    ListingStation s;
    s.device_files.files[kListFile] =
        DeviceListFile({{kTouchPad, "Palmrest TouchPad"}, {kSimulated, "Simulated mouse"}});
    s.Create();
    s.main->RefreshDeviceList();
    QCOMPARE(Ui(s.main).cb_Adapter->count(), 1);
    QVERIFY(Ui(s.main).cb_Adapter->itemText(0).startsWith(QString::fromStdString(kSimulated)));
    // The hidden NB function, with its password.
    s.prompter.input_answers = {std::string("392")};
    emit Ui(s.main).nb_key->activated();
    QCOMPARE(s.main->NBModeValue(), 1);
    s.main->RefreshDeviceList();
    QCOMPARE(Ui(s.main).cb_Adapter->count(), 2);
  }

  // Enter starts TimerAlarm and TimerMouCap: the list comes at 500 ms, Record
  // only after the capture driver check at 1000 ms, which installs the
  // missing driver and asks for the restart the installation needs.
  void RecordWaitsForTheCaptureDriverCheck_data() {
    QTest::addColumn<bool>("needs_restart");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("restarts");
    QTest::newRow("no restart needed") << false << int(MsgResult::Ok) << 0;
    QTest::newRow("restart: Yes") << true << int(MsgResult::Yes) << 1;
    QTest::newRow("restart: No") << true << int(MsgResult::No) << 0;
  }
  void RecordWaitsForTheCaptureDriverCheck() {
    QFETCH(bool, needs_restart);
    QFETCH(int, answer);
    QFETCH(int, restarts);
    ListingStation s;
    s.driver_setup.present.clear();
    s.driver_setup.install_needs_restart = needs_restart;
    if (needs_restart) s.prompter.message_answers.push_back(MsgResult(answer));
    s.Create();
    Ui(s.main).tb_Record->setEnabled(false);
    Ui(s.main).mm_Record->setEnabled(false);
    s.main->Entered();

    QVERIFY(s.step_clock.AdvanceUntil([&] { return Ui(s.main).cb_Adapter->count() == 1; }, 2000ms));
    QVERIFY(!Ui(s.main).tb_Record->isEnabled());
    QVERIFY(s.step_clock.AdvanceUntil([&] { return Ui(s.main).tb_Record->isEnabled(); }, 3000ms));
    QVERIFY(Ui(s.main).mm_Record->isEnabled());
    QCOMPARE(s.driver_setup.calls.size(), std::size_t{1});
    QVERIFY(s.driver_setup.calls[0].starts_with("InstallDriver *Vorel\\MouseCapture "));
    QCOMPARE(s.MessagesWith("Restart PC now?"), needs_restart ? 1 : 0);
    QCOMPARE(s.restarter.restarts, restarts);
    // One stray Enter must not restart the computer: No is the default.
    if (needs_restart) QVERIFY(s.prompter.messages[0].buttons == MsgButtons::YesNoDefaultNo);
  }

  // A capture driver that cannot be installed is said at start-up with its
  // cause (here the settings folder's state file), not first at F9.
  void CaptureDriverFailureIsToldAtStartUpWithItsCause() {
    ListingStation s;
    s.driver_setup.present.clear();
    s.driver_setup.install_fails = true;
    s.driver_setup.last_error =
        "/home/op/.config/mouse-quality-test/driver_setup.state: is a directory";
    s.Create();
    Fire(Ui(s.main).TimerMouCap);
    QCOMPARE(s.MessagesWith("No capture driver because:\n" + s.driver_setup.last_error), 1);
    QVERIFY(Ui(s.main).tb_Record->isEnabled());
  }

  // The filter update failing for a reason the library names shows that
  // reason, not the advice to replug the mouse.
  void FilterFailureNamesItsCause() {
    ListingStation s;
    s.device_files.files[kUsbInf] = InfOfLength(40);
    s.driver_setup.update_result = kCmdUpdateFailed;
    s.driver_setup.install_fails = true;
    s.driver_setup.last_error =
        "/home/op/.config/mouse-quality-test/driver_setup.state: Read-only file system";
    s.prompter.message_answers.push_back(MsgResult::Yes);
    s.Create();
    s.Ready();
    s.Choose(kSimulated);
    Ui(s.main).mm_Record->trigger();
    QVERIFY(s.RunFilterSteps());
    QCOMPARE(s.MessagesWith("Install failed because:\n" + s.driver_setup.last_error), 1);
    QCOMPARE(s.MessagesWith("Install failed"), 0);
    if (s.main->Station().CaptureRunning()) {
      Ui(s.main).mm_Stop->trigger();
      QVERIFY(WaitUntil([&] { return s.main->Station().Settled(); }));
    }
  }

  // PS/2: the device console tool is waited for. Only after it succeeded
  // comes the restart question, with No as its default; a failed tool is
  // told and nothing is asked.
  void Ps2RestartQuestionOnlyAfterTheToolSucceeded_data() {
    QTest::addColumn<int>("tool_exit");
    QTest::addColumn<int>("answer");
    QTest::newRow("tool ends well, answer No") << 0 << int(MsgResult::No);
    QTest::newRow("tool ends well, answer Yes") << 0 << int(MsgResult::Yes);
    QTest::newRow("tool fails") << 2 << int(MsgResult::Yes);
  }
  void Ps2RestartQuestionOnlyAfterTheToolSucceeded() {
    QFETCH(int, tool_exit);
    QFETCH(int, answer);
    ListingStation s;
    s.device_files.files[kListFile] = DeviceListFile({{kPs2Mouse, "PS/2 mouse"}});
    s.device_files.files[kPs2Inf] = InfOfLength(30);
    s.listing.exit_code = tool_exit;
    s.prompter.message_answers = {MsgResult::Yes, MsgResult(answer)};
    s.Create();
    s.Ready();
    Ui(s.main).mm_Record->trigger();
    QVERIFY(s.RunFilterSteps());

    QCOMPARE(s.device_files.files[kPs2Inf].size(), std::size_t{31});
    const std::string question = "Install ok\nYou must restart the PC. Now?";
    if (tool_exit == 0) {
      QCOMPARE(s.MessagesWith(question), 1);
      const auto asked = std::find_if(s.prompter.messages.begin(), s.prompter.messages.end(),
                                      [&](const auto& m) { return m.text == question; });
      QVERIFY(asked->buttons == MsgButtons::YesNoDefaultNo);
      QCOMPARE(s.restarter.restarts, MsgResult(answer) == MsgResult::Yes ? 1 : 0);
    } else {
      QCOMPARE(s.MessagesWith(question), 0);
      QCOMPARE(s.MessagesWith("Install failed because:\n/station/Tool\\devcon.exe: ended with "
                              "exit code 2"),
               1);
      QCOMPARE(s.restarter.restarts, 0);
    }
    if (s.main->Station().CaptureRunning()) {
      Ui(s.main).mm_Stop->trigger();
      QVERIFY(WaitUntil([&] { return s.main->Station().Settled(); }));
    }
    QVERIFY(WaitUntil([&] { return Ui(s.main).tb_Record->isEnabled(); }));
  }

  // Lines of the settings file the reader did not understand are told once,
  // in the operator's language, when the main window is built.
  void SettingsProblemIsToldOnce() {
    ListingStation s;
    s.texts["MsgSettingsProblem"] = "Some settings were not read:";
    s.texts["MsgSettingsLines"] = "Lines:";
    const std::string file = "/home/op/.config/mouse-quality-test/Software/Tessarin.conf";
    s.settings.read_problem = {file, {3}, ""};
    s.Create();
    QCOMPARE(s.MessagesWith("Some settings were not read:\n" + file + "\nLines: 3"), 1);
    s.Ready();
    QCOMPARE(static_cast<int>(
                 std::count_if(s.prompter.messages.begin(), s.prompter.messages.end(),
                               [](const auto& m) { return m.text.starts_with("Some settings"); })),
             1);
  }

  // Two changes within 1500 ms run the listing script once and rebuild the
  // list once, after the last change.
  void DeviceChangeBurstRunsTheScriptOnce() {
    ListingStation s;
    s.Create();
    s.Ready();
    s.ListOnNextRun({{kOther, "USB Mouse"}, {kSimulated, "Simulated mouse"}});
    QCoreApplication::postEvent(s.main.get(), new DeviceChangeEvent);
    s.step_clock.Advance(300ms);
    QCoreApplication::postEvent(s.main.get(), new DeviceChangeEvent);
    QVERIFY(s.step_clock.AdvanceUntil([&] { return Ui(s.main).cb_Adapter->count() == 2; }, 4000ms));
    s.step_clock.Advance(1700ms);
    QCOMPARE(s.ListingRuns(), 1);
    QVERIFY(!Ui(s.main).TimerAdapter->isActive());
  }

  // The filter is offered before a test on a mouse without it; Yes binds it
  // (one more model line in the INF per install), the list is rebuilt and the
  // same mouse chosen again by its instance ID though it moved in the list.
  // No starts no test: it could never receive a report.
  void FilterInstalledBeforeATest_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("update_result");
    QTest::addColumn<QString>("message");
    QTest::newRow("No: no test") << int(MsgResult::No) << 0 << QString();
    QTest::newRow("Yes, cmdUpdate 0") << int(MsgResult::Yes) << 0 << "Install ok";
    QTest::newRow("Yes, cmdUpdate 2") << int(MsgResult::Yes) << 2 << "Install failed";
    QTest::newRow("Yes, cmdUpdate 5") << int(MsgResult::Yes) << 5 << QString();
  }
  void FilterInstalledBeforeATest() {
    QFETCH(int, answer);
    QFETCH(int, update_result);
    QFETCH(QString, message);
    ListingStation s;
    s.device_files.files[kUsbInf] = InfOfLength(40);
    s.driver_setup.update_result = update_result;
    s.prompter.message_answers.push_back(MsgResult(answer));
    s.Create();
    s.Ready();
    s.Choose(kSimulated);
    s.ListOnNextRun({{kOther, "USB Mouse"}, {kSimulated, "USB_MOUSE_Quality_Test"}});

    Ui(s.main).mm_Record->trigger();
    // The test starts once the filter steps have run, after their waits.
    QVERIFY(s.RunFilterSteps());
    QVERIFY(!s.prompter.messages.empty());
    QCOMPARE(s.prompter.messages[0].text, std::string("Install the filter?"));
    const bool yes = MsgResult(answer) == MsgResult::Yes;
    QCOMPARE(s.device_files.files[kUsbInf].size(), yes ? std::size_t{41} : std::size_t{40});
    QCOMPARE(s.driver_setup.calls.size(), yes ? std::size_t{1} : std::size_t{0});
    if (!message.isEmpty()) QCOMPARE(s.MessagesWith(message.toStdString()), 1);
    if (yes) {
      QCOMPARE(s.driver_setup.calls[0], "cmdUpdate " + kUsbInf + " HID\\VID_0000&PID_0001");
      QCOMPARE(Ui(s.main).cb_Adapter->currentText().toStdString(),
               kSimulated + "  :  USB_MOUSE_Quality_Test");
    }
    if (!yes) {
      QVERIFY(s.main->Station().Settled());
      QVERIFY(!s.banner->isVisible());
      QVERIFY(Ui(s.main).tb_Record->isEnabled());
      QVERIFY(!Ui(s.main).tb_Stop->isEnabled());
      QCOMPARE(s.prompter.messages.size(), std::size_t{1});
      QVERIFY(s.evidence_store.recordings.empty());
      return;
    }
    // The test runs on the chosen mouse whatever the installation said.
    QVERIFY(s.main->Station().CaptureRunning());
    Ui(s.main).mm_Stop->trigger();
    QVERIFY(WaitUntil([&] { return s.main->Station().Settled(); }));
    QVERIFY(Ui(s.main).tb_Record->isEnabled());
  }

  // "Remove Adapter": busy with the animated banner, the filter removed from
  // the chosen mouse, the list rebuilt, then the banner gone and idle.
  void RemoveAdapterShowsTheBannerAndEndsIdle() {
    ListingStation s;
    s.device_files.files[kListFile] = DeviceListFile({{kSimulated, "USB_MOUSE_Quality_Test"}});
    s.Create();
    s.Ready();
    s.Choose(kSimulated);
    s.ListOnNextRun({{kSimulated, "Simulated mouse"}});

    Ui(s.main).mm_RemoveAdapter->trigger();
    QVERIFY(s.banner->isVisible());
    QCOMPARE(s.banner->Animated, 1);
    QCOMPARE(s.banner->Message, std::string("Removing"));
    QVERIFY(!Ui(s.main).tb_Record->isEnabled());
    QVERIFY(Ui(s.main).TimerRemoveDriver->isActive());

    QVERIFY(s.step_clock.AdvanceUntil([&] { return s.MessagesWith("Removed") == 1; }, 6000ms));
    QCOMPARE(s.driver_setup.calls, std::vector<std::string>{"RemoveDriver HID\\VID_0000&PID_0001"});
    QVERIFY(!s.banner->isVisible());
    QVERIFY(Ui(s.main).tb_Record->isEnabled());
    QVERIFY(!Ui(s.main).tb_Stop->isEnabled());
    QVERIFY(Ui(s.main).cb_Adapter->itemText(0).endsWith("Simulated mouse"));
  }
};

}  // namespace mqt::testing

QTEST_MAIN(mqt::testing::DeviceWindowTest)
#include "device_window_test.moc"
