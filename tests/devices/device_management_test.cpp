// The device and driver steps of the main window, run against a scripted
// window, operator, library, files and clock.

#include "devices/device_management.h"

#include <gtest/gtest.h>

#include <functional>

#include "base/device_entry.h"
#include "base/device_list_format.h"
#include "devices/device_list.h"
#include "devices/device_list_refresh.h"
#include "devices/inf_edit.h"
#include "support/device_fakes.h"
#include "support/device_files.h"

namespace mqt {
namespace {

using Lines = std::vector<std::string>;
using testing::DeviceListFile;
using testing::InfOfLength;
using testing::ScriptedStation;
using Outcome = FilterStep::Outcome;

// The list file that the listing script writes, and the filter INFs for the USB and PS/2 paths.
const std::string kListFile = "c:\\DevList.txt";
const std::string kUsbInf = ".\\Driver\\MFilter.inf";
const std::string kPs2Inf = ".\\Driver\\PS2MouseMonitor.inf";
const std::string kOtherMouse = "HID\\VID_F0A1&PID_C077\\7&1A2B&0&0000";
const std::string kChosenMouse = "HID\\VID_0000&PID_0001\\SIMULATED";
// The chosen mouse's ID without its instance part; driver commands and removals are expected to
// name this.
const std::string kChosenModel = "HID\\VID_0000&PID_0001";
// In these tests this mouse takes the PS/2 path: the device console tool and the PS/2 INF.
const std::string kPs2Mouse = "HIDX\\VID_0000&PID_0003\\PS2";

// Drives the device steps through the fakes in a ScriptedStation, whose journal records what the
// window, prompter, runner and driver library were asked to do.
class DeviceStepsTest : public ::testing::Test {
 protected:
  // Lists the mice and chooses the one at `index`, as the operator would.
  void ShowMice(const std::vector<std::pair<std::string, std::string>>& mice, std::size_t index) {
    s.files.files[kListFile] = DeviceListFile(mice);
    s.devices.RefreshDeviceList(false);
    ASSERT_LT(index, s.window.items.size());
    s.window.SelectDeviceItem(index);
    // Clearing the journal leaves only the entries of the step under test.
    s.journal.clear();
  }

  // The listing script writes this list when it runs.
  void ListAfterScript(const std::vector<std::pair<std::string, std::string>>& mice) {
    // Only a command containing "GetList" writes the new list, so a refresh after the script sees
    // the descriptions the install or removal produced.
    s.runner.on_start = [this, mice](const std::string& command) {
      if (command.find("GetList") != std::string::npos) {
        s.files.files[kListFile] = DeviceListFile(mice);
      }
    };
  }

  // Runs the filter steps the way the window's timer does, up to the end.
  FilterStep RunFilterSteps(FilterStep step) {
    // The guard allows nine continuations. A step that keeps waiting then leaves the loop still at
    // kWait and fails the outcome check instead of looping forever.
    int guard = 0;
    while (step.outcome == Outcome::kWait && ++guard < 10) {
      // Each wait that a step asks for is kept, so tests can check the order of the delays.
      delays.push_back(step.delay);
      step = s.devices.ContinueMouseFilter(false);
    }
    return step;
  }

  ScriptedStation s;
  // The delays the filter steps asked for, in order; tests clear this before each run.
  std::vector<std::chrono::milliseconds> delays;
};

TEST_F(DeviceStepsTest, MouseWithFilterStartsTheTestWithoutAQuestion) {
  // A description equal to either filter description means the filter is already there: no
  // question is asked and the test goes on at once.
  for (std::string_view description : {kUsbFilterDescription, kPs2FilterDescription}) {
    ShowMice({{kOtherMouse, "USB Mouse"}, {kChosenMouse, std::string(description)}}, 1);
    const FilterStep step = s.devices.PrepareMouseFilter();
    EXPECT_EQ(step.outcome, Outcome::kGoOn) << description;
    EXPECT_TRUE(s.journal.empty()) << description;
  }
}

// No means no test: nothing installed, nothing said, the window idle again.
TEST_F(DeviceStepsTest, AnswerNoChangesNothingAndStartsNoTest) {
  s.files.files[kUsbInf] = InfOfLength(40);
  ShowMice({{kChosenMouse, "Simulated mouse"}}, 0);
  s.prompter.message_answers = {MsgResult::No};
  EXPECT_EQ(s.devices.PrepareMouseFilter().outcome, Outcome::kCancelled);
  EXPECT_EQ(s.journal, (Lines{"question <MsgMouDriverA> | <MsgMouDriverB>", "idle"}));
  // The unchanged INF and a write count of 0 show that nothing is written before the answer is
  // known.
  EXPECT_EQ(s.files.files[kUsbInf], InfOfLength(40));
  EXPECT_EQ(s.files.writes, 0);
}

TEST_F(DeviceStepsTest, UsbInstallUpdatesRefreshesAndReselectsForEveryUpdateResult) {
  struct Case {
    std::int32_t update_result;
    const char* message;  // nullptr: no message
  };
  // Update results 0 and 2 each give a message, while 1 and 3 give none. In every case the list is
  // still refreshed and the mouse is selected again.
  const Case cases[] = {{0, "message <MsgMouInstallOK>"},
                        {2, "message <MsgMouInstallFail>"},
                        {1, nullptr},
                        {3, nullptr}};
  // (A failure whose cause the library names is told with it: see below.)
  for (const Case& c : cases) {
    SCOPED_TRACE(c.update_result);
    // The INF is reset to 40 lines each case, so the new model line always lands at index 32
    // instead of piling up.
    s.files.files[kUsbInf] = InfOfLength(40);
    ShowMice({{kOtherMouse, "USB Mouse"}, {kChosenMouse, "Simulated mouse"}}, 1);
    // After the install, the script lists the chosen mouse under the USB filter description.
    ListAfterScript({{kOtherMouse, "USB Mouse"}, {kChosenMouse, "USB_MOUSE_Quality_Test"}});
    s.driver_setup.update_result = c.update_result;
    s.prompter.message_answers = {MsgResult::Yes};
    delays.clear();

    const FilterStep end = RunFilterSteps(s.devices.PrepareMouseFilter());

    EXPECT_EQ(end.outcome, Outcome::kGoOn);
    // First the wait for the INF edit to settle, then the wait before the list is read after the
    // install.
    EXPECT_EQ(delays,
              (std::vector<std::chrono::milliseconds>{kInfSettleDelay, kListAfterInstallDelay}));
    // The model line goes in as the 33rd line, right after the first 32 lines of the INF.
    EXPECT_EQ(s.files.files[kUsbInf][32], UsbModelLine(kChosenModel)) << "line 33";
    Lines expected = {"question <MsgMouDriverA> | <MsgMouDriverB>",
                      "cmdUpdate " + kUsbInf + " " + kChosenModel};
    if (c.message != nullptr) expected.push_back(c.message);
    expected.push_back("start hidden \".\\Tool\\GetList.bat\"");
    expected.push_back("list rebuilt");
    EXPECT_EQ(s.journal, expected);
    // The rebuild selects the first item; the chosen mouse is selected again.
    EXPECT_EQ(s.window.text, FormatDeviceEntry(kChosenMouse, "USB_MOUSE_Quality_Test"));
    // A successful install never returns the window to idle; the test goes on.
    EXPECT_TRUE(s.Entries("idle").empty());
  }
}

// A state file that cannot be written is no matter of replugging the mouse:
// the library's cause is shown instead of the advice to unplug.
TEST_F(DeviceStepsTest, UsbInstallFailureWithACauseNamesIt) {
  s.files.files[kUsbInf] = InfOfLength(40);
  ShowMice({{kChosenMouse, "Simulated mouse"}}, 0);
  // A failed update with a cause from the library gives MsgMouInstallFailCause, followed by that
  // cause on a new line, as the only message.
  s.driver_setup.update_result = kCmdUpdateFailed;
  s.driver_setup.last_error =
      "/home/op/.config/mouse-quality-test/driver_setup.state: is a directory";
  s.prompter.message_answers = {MsgResult::Yes};
  RunFilterSteps(s.devices.PrepareMouseFilter());
  EXPECT_EQ(s.Entries("message"),
            Lines{"message <MsgMouInstallFailCause>\n" + s.driver_setup.last_error});
}

// The filter INF is written back in its own encoding and line ends: a UTF-16
// file and its CR LF twin stay what they were, with one more model line.
TEST_F(DeviceStepsTest, InstallKeepsTheInfsEncodingAndLineEnds) {
  // Builds UTF-16 LE bytes: the FF FE byte order mark, then each ASCII character followed by a
  // zero byte.
  auto utf16 = [](std::string_view ascii) {
    std::string out = "\xFF\xFE";
    for (char c : ascii) out += std::string{c, '\0'};
    return out;
  };
  std::string head;
  // 32 head lines and a 33rd tail line; the model line is expected between them, ending in CR LF
  // like the rest.
  for (int i = 1; i <= 32; ++i) head += "; inf line " + std::to_string(i) + "\r\n";
  const std::string tail = "; inf line 33\r\n";
  const std::string model = UsbModelLine(kChosenModel) + "\r\n";
  struct Case {
    const char* what;
    std::string before;
    std::string after;
  };
  const Case cases[] = {
      {"UTF-16 LE, CR LF", utf16(head + tail), utf16(head + model + tail)},
      {"8-bit, CR LF", head + tail, head + model + tail},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The INF is set as raw bytes, so the comparison checks the byte order mark, the character
    // width and the CR LF endings exactly.
    s.files.raw[kUsbInf] = c.before;
    ShowMice({{kChosenMouse, "Simulated mouse"}}, 0);
    s.prompter.message_answers = {MsgResult::Yes};
    EXPECT_EQ(RunFilterSteps(s.devices.PrepareMouseFilter()).outcome, Outcome::kGoOn);
    EXPECT_EQ(s.files.raw[kUsbInf], c.after);
  }
}

TEST_F(DeviceStepsTest, EveryInstallAddsOneMoreModelLine) {
  s.files.files[kUsbInf] = InfOfLength(40);
  // Three installs, the chosen model twice, turn 40 lines into 43. Every install adds a line, even
  // a repeat.
  for (const std::string& mouse : {kChosenMouse, kOtherMouse, kChosenMouse}) {
    ShowMice({{mouse, "Plain mouse"}}, 0);
    s.prompter.message_answers = {MsgResult::Yes};
    RunFilterSteps(s.devices.PrepareMouseFilter());
  }
  const Lines& inf = s.files.files[kUsbInf];
  ASSERT_EQ(inf.size(), 43u);
  EXPECT_EQ(inf[31], "; inf line 32");
  EXPECT_EQ(inf[32], UsbModelLine(kChosenModel));
  EXPECT_EQ(inf[33], UsbModelLine(HardwareIdOf(kOtherMouse)));
  EXPECT_EQ(inf[34], UsbModelLine(kChosenModel));
  EXPECT_EQ(inf[35], "; inf line 33");
}

TEST_F(DeviceStepsTest, Ps2InstallRunsTheDeviceConsoleToolAndOffersARestart) {
  for (MsgResult answer : {MsgResult::Yes, MsgResult::No}) {
    SCOPED_TRACE(answer == MsgResult::Yes ? "Yes" : "No");
    s.files.files[kPs2Inf] = InfOfLength(30);
    ShowMice({{kPs2Mouse, "PS/2 mouse"}}, 0);
    // The first answer accepts the driver question; the second answers the restart question.
    s.prompter.message_answers = {MsgResult::Yes, answer};

    EXPECT_EQ(RunFilterSteps(s.devices.PrepareMouseFilter()).outcome, Outcome::kGoOn);

    // The PS/2 INF gets its "%DDK_Ex% = moufiltr, <model>" line as the 28th line, at index 27.
    EXPECT_EQ(s.files.files[kPs2Inf][27], "%DDK_Ex% = moufiltr, HIDX\\VID_0000&PID_0003")
        << "line 28";
    Lines expected = {"question <MsgMouDriverA> | <MsgMouDriverB>",
                      "start \".\\Tool\\devcon.exe\" -r update \".\\Driver\\PS2MouseMonitor.inf\" "
                      "\"HIDX\\VID_0000&PID_0003\"",
                      "question Install ok\nYou must restart the PC. Now? | Message | default No"};
    // A restart follows only a Yes. The list is rebuilt after either answer.
    if (answer == MsgResult::Yes) expected.push_back("restart");
    expected.push_back("start hidden \".\\Tool\\GetList.bat\"");
    expected.push_back("list rebuilt");
    EXPECT_EQ(s.journal, expected);
    // The PS/2 path runs the device console tool through the runner and never calls the library's
    // update.
    EXPECT_TRUE(s.Entries("cmdUpdate").empty());
  }
}

// The device console tool is waited for: only a tool that ended well leads
// to the restart question; a failed one says so and asks nothing.
TEST_F(DeviceStepsTest, Ps2ToolThatFailsIsToldAndNoRestartIsOffered) {
  // Every failure message starts with MsgMouInstallFailCause and the tool's path, then gives the
  // reason.
  const std::string tool = "message <MsgMouInstallFailCause>\n.\\Tool\\devcon.exe: ";
  struct Case {
    const char* what;
    bool starts;
    int polls_until_exit;
    std::optional<int> exit_code;
    std::string message;
  };
  // A tool that does not start, one that exits with 2 at once or after 5 polls, one killed by a
  // signal (code -1), and one that never exits before the 30 s limit.
  const Case cases[] = {
      {"does not start", false, 0, 0, tool + "could not be started"},
      {"ends with 2 at once", true, 0, 2, tool + "ended with exit code 2"},
      {"ends with 2 later", true, 5, 2, tool + "ended with exit code 2"},
      {"killed by a signal", true, 0, -1, tool + "ended with exit code -1"},
      {"never ends", true, 1000, std::nullopt, tool + "has not finished after 30 s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh station per case, so runner settings and journal entries do not carry over.
    ScriptedStation station;
    station.files.files[kPs2Inf] = InfOfLength(30);
    station.files.files[kListFile] = DeviceListFile({{kPs2Mouse, "PS/2 mouse"}});
    station.devices.RefreshDeviceList(false);
    station.prompter.message_answers = {MsgResult::Yes};
    station.runner.start_succeeds = c.starts;
    station.runner.polls_until_exit = c.polls_until_exit;
    station.runner.exit_code = c.exit_code;
    FilterStep step = station.devices.PrepareMouseFilter();
    std::chrono::milliseconds waited{0};
    // This loop has no guard. It ends only because the steps stop waiting, and the total is
    // checked against the bound below.
    while (step.outcome == Outcome::kWait) {
      waited += step.delay;
      step = station.devices.ContinueMouseFilter(false);
    }
    EXPECT_EQ(step.outcome, Outcome::kGoOn);
    EXPECT_EQ(station.Entries("message"), Lines{c.message});
    EXPECT_TRUE(station.Entries("question Install ok").empty());
    EXPECT_TRUE(station.Entries("restart").empty());
    // Two rebuilds: one from the refresh above, which is not cleared from the journal, and one
    // after the failed install.
    EXPECT_EQ(station.Entries("list rebuilt").size(), 2u) << "the list is rebuilt all the same";
    EXPECT_LE(waited, kInfSettleDelay + kToolWaitLimit + kListAfterInstallDelay);
  }
}

TEST_F(DeviceStepsTest, UnusableInfEndsTheTestStartIdleAndLeavesTheFile) {
  struct Case {
    const char* what;
    std::string mouse;
    std::string inf;
    std::optional<std::size_t> inf_lines;  // nullopt: missing
    bool unreadable;
    bool write_fails;
    const char* message;
  };
  // Each case makes the INF unusable in one way: missing, shorter than the line to be edited,
  // unreadable, not writable, not a regular file, or in an encoding that cannot be kept.
  const Case cases[] = {
      {"USB INF missing", kChosenMouse, kUsbInf, std::nullopt, false, false, "Lost inf file"},
      {"PS/2 INF missing", kPs2Mouse, kPs2Inf, std::nullopt, false, false, "Lost inf file"},
      {"USB INF too short", kChosenMouse, kUsbInf, 31, false, false, "Damaged inf file"},
      {"PS/2 INF too short", kPs2Mouse, kPs2Inf, 26, false, false, "Damaged inf file"},
      {"USB INF unreadable", kChosenMouse, kUsbInf, 40, true, false, "Cannot read inf file"},
      {"USB INF not writable", kChosenMouse, kUsbInf, 40, false, true, "Cannot write inf file"},
      {"USB INF is a named pipe", kChosenMouse, kUsbInf, std::nullopt, false, false,
       "Cannot read inf file\n.\\Driver\\MFilter.inf: is a named pipe, not a file"},
      {"USB INF in UTF-32", kChosenMouse, kUsbInf, std::nullopt, false, false,
       "Cannot edit inf file\n.\\Driver\\MFilter.inf: its encoding cannot be kept (UTF-32 text)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedStation station;
    if (c.inf_lines) station.files.files[c.inf] = InfOfLength(*c.inf_lines);
    // The end of the case name picks the extra setup: the named-pipe case marks the path as not a
    // file, and the UTF-32 case stores raw bytes there.
    if (std::string(c.what).ends_with("named pipe")) station.files.not_files.insert(c.inf);
    const std::string utf32("\xFF\xFE\0\0;\0\0\0", 8);
    if (std::string(c.what).ends_with("UTF-32")) station.files.raw[c.inf] = utf32;
    if (c.unreadable) station.files.failing_reads[c.inf] = -1;
    station.files.writes_fail = c.write_fails;
    station.files.files[kListFile] = DeviceListFile({{c.mouse, "Plain mouse"}});
    station.devices.RefreshDeviceList(false);
    // Busy is set first, so the test shows that the cancelled start clears it.
    station.window.SetBusyControls();
    station.prompter.message_answers = {MsgResult::Yes};

    EXPECT_EQ(station.devices.PrepareMouseFilter().outcome, Outcome::kCancelled);

    const Lines messages = station.Entries("message");
    ASSERT_EQ(messages.size(), 1u);
    // rfind at position 0 is a prefix check; the message may go on with a reason after the
    // expected text.
    EXPECT_EQ(messages[0].rfind(std::string("message ") + c.message, 0), 0u) << messages[0];
    EXPECT_FALSE(station.window.busy);
    // The file keeps its lines or bytes: nothing is written when the steps cancel.
    if (c.inf_lines) {
      EXPECT_EQ(station.files.files[c.inf], InfOfLength(*c.inf_lines));
    }
    if (station.files.raw.count(c.inf)) {
      EXPECT_EQ(station.files.raw[c.inf], utf32) << "untouched";
    }
    // Nothing was run: no update command and no program start appear in the journal.
    EXPECT_TRUE(station.Entries("cmdUpdate").empty());
    EXPECT_TRUE(station.Entries("start").empty());
  }
}

TEST_F(DeviceStepsTest, TypedEntryInOtherCaseTakesTheUsbPath) {
  s.files.files[kUsbInf] = InfOfLength(40);
  ShowMice({{kChosenMouse, "Simulated mouse"}}, 0);
  // The typed text is all lower case, yet the update names the model in its listed case, and the
  // device console tool is not used.
  s.window.SetDeviceText("hid\\vid_0000&pid_0001\\simulated  :  simulated mouse");
  s.prompter.message_answers = {MsgResult::Yes};
  RunFilterSteps(s.devices.PrepareMouseFilter());
  EXPECT_EQ(s.Entries("cmdUpdate"), Lines{"cmdUpdate " + kUsbInf + " " + kChosenModel});
  EXPECT_TRUE(s.Entries("devcon").empty());
}

TEST_F(DeviceStepsTest, RemoveAdapterActsOnlyOnTheUsbFilterDescription) {
  // Only the exact description "USB_MOUSE_Quality_Test" leads to a removal. A PS/2 description,
  // another description, a lower-case one or an empty one returns false and leaves the journal
  // empty.
  for (const char* description :
       {"PS2_MOUSE_Quality_Test", "USB Mouse", "usb_mouse_quality_test", ""}) {
    ShowMice({{kChosenMouse, description}}, 0);
    EXPECT_FALSE(s.devices.mm_RemoveAdapterClick()) << description;
    EXPECT_TRUE(s.journal.empty()) << description;
  }
}

TEST_F(DeviceStepsTest, RemovalRunsWithAnimatedBannerAndEndsIdle) {
  ShowMice({{kOtherMouse, "USB Mouse"}, {kChosenMouse, "USB_MOUSE_Quality_Test"}}, 1);
  ListAfterScript({{kOtherMouse, "USB Mouse"}, {kChosenMouse, "Simulated mouse"}});

  // The click sets the window busy, shows an animated banner and returns the removal timer's
  // interval.
  EXPECT_EQ(s.devices.mm_RemoveAdapterClick(), kTimerRemoveDriverInterval);
  EXPECT_EQ(s.journal, (Lines{"busy", "banner <MsgRemoveMouDev> animated"}));
  s.journal.clear();

  // The first tick removes the driver for the model, runs "Reflash", starts the listing script and
  // asks for the delay before the list is read.
  EXPECT_EQ(s.devices.TimerRemoveDriverTimer(false), kListAfterRemovalDelay);
  EXPECT_EQ(s.journal, (Lines{"RemoveDriver " + kChosenModel + " 0", "Reflash",
                              "start hidden \".\\Tool\\GetList.bat\""}));
  EXPECT_TRUE(s.window.busy);
  s.journal.clear();

  // The second tick rebuilds the list, closes the banner, reports success, goes idle and stops the
  // timer by returning nullopt.
  EXPECT_EQ(s.devices.TimerRemoveDriverTimer(false), std::nullopt);
  EXPECT_EQ(s.journal,
            (Lines{"list rebuilt", "banner closed", "message <MsgMouRemoveOK>", "idle"}));
  EXPECT_FALSE(s.window.busy);

  // A stray timer event after the end does nothing.
  s.journal.clear();
  EXPECT_EQ(s.devices.TimerRemoveDriverTimer(false), std::nullopt);
  EXPECT_TRUE(s.journal.empty());
}

TEST_F(DeviceStepsTest, RemovalThatCouldNotBeStoredIsNoSuccess) {
  ShowMice({{kChosenMouse, "USB_MOUSE_Quality_Test"}}, 0);
  // A cause from the library turns the removal into a failure: MsgMouRemoveFailCause with that
  // cause, and the window no longer busy.
  s.driver_setup.last_error =
      "/home/op/.config/mouse-quality-test/driver_setup.state: is a directory";
  s.devices.mm_RemoveAdapterClick();
  s.devices.TimerRemoveDriverTimer(false);
  s.devices.TimerRemoveDriverTimer(false);
  EXPECT_EQ(s.Entries("message"),
            Lines{"message <MsgMouRemoveFailCause>\n" + s.driver_setup.last_error});
  EXPECT_FALSE(s.window.busy);
}

// The model to remove is fixed at the click. A refresh before the tick selects another mouse, yet
// the removal still names the mouse chosen at the click.
TEST_F(DeviceStepsTest, RemovalRemovesTheMouseChosenAtTheClick) {
  ShowMice({{kOtherMouse, "USB_MOUSE_Quality_Test"}, {kChosenMouse, "USB_MOUSE_Quality_Test"}}, 1);
  s.devices.mm_RemoveAdapterClick();
  // A device change rebuilds the list meanwhile and selects the first mouse.
  s.devices.RefreshDeviceList(false);
  ASSERT_EQ(ChosenMouseOf(s.window.text).instance_id, kOtherMouse);
  s.devices.TimerRemoveDriverTimer(false);
  EXPECT_EQ(s.Entries("RemoveDriver"), Lines{"RemoveDriver " + kChosenModel + " 0"});
}

TEST_F(DeviceStepsTest, TwoDeviceChangesWithinTheIntervalRunTheScriptOnce) {
  s.files.files[kListFile] = DeviceListFile({});
  ListAfterScript({{kChosenMouse, "Simulated mouse"}});
  bool timer_running = false;

  // DeviceChanged returns whether to start the timer. While the timer runs it returns false, so
  // the timer keeps its period.
  timer_running = s.devices.DeviceChanged(timer_running);
  EXPECT_TRUE(timer_running);
  EXPECT_FALSE(s.devices.DeviceChanged(timer_running)) << "a running timer keeps its period";
  EXPECT_EQ(s.devices.TimerAdapterTimer(false), std::nullopt);

  // Only one script start for the two changes, and the tick reads the list at once and stops the
  // timer.
  EXPECT_EQ(s.journal, (Lines{"start hidden \".\\Tool\\GetList.bat\"", "list rebuilt"}));
  EXPECT_EQ(s.window.items, Lines{FormatDeviceEntry(kChosenMouse, "Simulated mouse")});
}

TEST_F(DeviceStepsTest, EveryFurtherChangeOfABurstRunsTheScriptAgainAndTheListIsBuiltOnce) {
  s.files.files[kListFile] = DeviceListFile({});
  // Each change heard while the timer runs starts the script again, so two further changes give
  // two runs. The single tick then only reads the list.
  EXPECT_TRUE(s.devices.DeviceChanged(false));
  EXPECT_FALSE(s.devices.DeviceChanged(true));
  EXPECT_FALSE(s.devices.DeviceChanged(true));
  EXPECT_EQ(s.devices.TimerAdapterTimer(false), std::nullopt);
  EXPECT_EQ(s.Entries("GetList").size(), 2u);
  EXPECT_EQ(s.Entries("list rebuilt").size(), 1u);
}

TEST_F(DeviceStepsTest, SingleDeviceChangeRunsTheScriptBeforeTheListIsBuilt) {
  s.files.files[kListFile] = DeviceListFile({});
  ListAfterScript({{kChosenMouse, "Simulated mouse"}});
  EXPECT_TRUE(s.devices.DeviceChanged(false));
  // A lone change runs the script on the first tick and asks for one more interval. The list is
  // read on the second tick.
  EXPECT_EQ(s.devices.TimerAdapterTimer(false), kTimerAdapterInterval);
  EXPECT_EQ(s.journal, Lines{"start hidden \".\\Tool\\GetList.bat\""});
  EXPECT_EQ(s.devices.TimerAdapterTimer(false), std::nullopt);
  EXPECT_EQ(s.window.items, Lines{FormatDeviceEntry(kChosenMouse, "Simulated mouse")});
  EXPECT_EQ(s.Entries("GetList").size(), 1u);
}

// A scan slower than the interval (a large recording in the folder) is waited
// for; a change while it runs has the script run once more after it, never
// beside it, and the list is read when that run has ended.
TEST_F(DeviceStepsTest, TheListIsReadWhenTheLastScanHasEnded) {
  s.files.files[kListFile] = DeviceListFile({});
  ListAfterScript({{kChosenMouse, "Simulated mouse"}});
  // Each run of the script needs three polls before it exits.
  s.runner.polls_until_exit = 3;
  EXPECT_TRUE(s.devices.DeviceChanged(false));
  EXPECT_EQ(s.devices.TimerAdapterTimer(false), kTimerAdapterInterval);
  // The script is still running, so the timer polls at the listing poll interval.
  EXPECT_EQ(s.devices.TimerAdapterTimer(false), kListingPollInterval);
  EXPECT_FALSE(s.devices.DeviceChanged(true));
  EXPECT_EQ(s.Entries("GetList").size(), 1u) << "one run at a time";
  // The change's run is started only after the first run has ended, never beside it.
  EXPECT_EQ(s.devices.TimerAdapterTimer(false), kListingPollInterval);
  EXPECT_EQ(s.devices.TimerAdapterTimer(false), kListingPollInterval);
  EXPECT_EQ(s.Entries("GetList").size(), 2u) << "the change's run, after the first";
  EXPECT_TRUE(s.Entries("list rebuilt").empty());
  // The list is read once, after the second run has ended.
  EXPECT_EQ(s.devices.TimerAdapterTimer(false), std::nullopt);
  EXPECT_EQ(s.Entries("list rebuilt").size(), 1u);
  EXPECT_EQ(s.window.items, Lines{FormatDeviceEntry(kChosenMouse, "Simulated mouse")});
}

TEST_F(DeviceStepsTest, AScanThatHangsIsWaitedForUpToItsLimit) {
  s.files.files[kListFile] = DeviceListFile({});
  // With no exit code the script never ends. Polling stops after exactly the wait limit, and the
  // list is read once anyway.
  s.runner.exit_code = std::nullopt;
  EXPECT_TRUE(s.devices.DeviceChanged(false));
  EXPECT_EQ(s.devices.TimerAdapterTimer(false), kTimerAdapterInterval);
  std::chrono::milliseconds waited{};
  while (s.devices.TimerAdapterTimer(false) == kListingPollInterval) waited += kListingPollInterval;
  EXPECT_EQ(waited, kListingWaitLimit);
  EXPECT_EQ(s.Entries("list rebuilt").size(), 1u);
}

TEST_F(DeviceStepsTest, CaptureDriverCheckAtStartUp) {
  struct Case {
    const char* what;
    bool present;
    bool needs_restart;
    std::optional<MsgResult> answer;
    Lines expected;
  };
  // The journal text for the capture driver check, its install, the restart question, and the
  // failure message with its cause.
  const std::string check = "IsExistDriver *Vorel\\MouseCapture";
  const std::string install = "InstallDriver *Vorel\\MouseCapture .\\Driver\\MouseCapture.inf";
  const std::string question = "question Restart PC now? | You need to restart the PC | default No";
  const std::string failed =
      "message <MsgCaptureDriverFail>\n./Driver/MouseCapture.inf: No such file or directory | "
      "Message";
  // Each case ends with recording enabled, whatever the check or install gave. A restart question
  // follows only an install that needs one.
  const Case cases[] = {
      {"present", true, false, std::nullopt, {check, "record enabled"}},
      {"missing", false, false, std::nullopt, {check, install, "record enabled"}},
      // Said at start-up with its cause, not first as a missing device at F9.
      {"missing, installation fails",
       false,
       false,
       std::nullopt,
       {check, install, failed, "record enabled"}},
      {"missing, restart Yes",
       false,
       true,
       MsgResult::Yes,
       {check, install, question, "restart", "record enabled"}},
      {"missing, restart No",
       false,
       true,
       MsgResult::No,
       {check, install, question, "record enabled"}},
  };
  for (const Case& c : cases) {
    ScriptedStation station;
    if (c.present) station.driver_setup.present.insert("*Vorel\\MouseCapture");
    station.driver_setup.install_needs_restart = c.needs_restart;
    // The case name picks a failing install, whose cause from the library ends up in the start-up
    // message.
    if (std::string(c.what).ends_with("fails")) {
      station.driver_setup.install_fails = true;
      station.driver_setup.last_error = "./Driver/MouseCapture.inf: No such file or directory";
    }
    if (c.answer) station.prompter.message_answers = {*c.answer};
    EXPECT_FALSE(station.window.record_enabled);
    station.devices.TimerMouCapTimer();
    EXPECT_EQ(station.journal, c.expected) << c.what;
    EXPECT_TRUE(station.window.record_enabled) << c.what;
    EXPECT_FALSE(station.devices.DriverCheckBusy()) << c.what;
  }
}

TEST_F(DeviceStepsTest, DeviceChangesAreIgnoredWhileTheCaptureDriverInstalls) {
  bool busy_seen = false;
  bool timer_started = true;
  // The hook runs in the middle of the install. There the check reports busy, and a device change
  // starts no timer and no script.
  s.driver_setup.during_install = [&] {
    busy_seen = s.devices.DriverCheckBusy();
    timer_started = s.devices.DeviceChanged(false);
  };
  s.devices.TimerMouCapTimer();
  EXPECT_TRUE(busy_seen);
  EXPECT_FALSE(timer_started);
  EXPECT_TRUE(s.Entries("GetList").empty());
  // Once the install is over, a device change starts the timer again.
  EXPECT_TRUE(s.devices.DeviceChanged(false)) << "heard again after the installation";
}

TEST_F(DeviceStepsTest, TimerAlarmDrawsWarnsAndListsTheMice) {
  struct Case {
    const char* no_polling;
    bool warning;
  };
  // Only the exact value "1" suppresses the driver warning; "0", empty and " 1" with a leading
  // blank all warn.
  for (const Case& c : {Case{"1", false}, Case{"0", true}, Case{"", true}, Case{" 1", true}}) {
    ScriptedStation station;
    station.settings.values["NoPolling"] = c.no_polling;
    station.files.files[kListFile] = DeviceListFile({{kChosenMouse, "Simulated mouse"}});
    station.devices.TimerAlarmTimer(false);
    Lines expected = {"plot"};
    if (c.warning) expected.push_back("driver warning");
    // Two draws, with the warning between them when it is given, then the list is rebuilt and its
    // only mouse is shown.
    expected.insert(expected.end(), {"plot", "list rebuilt"});
    EXPECT_EQ(station.journal, expected) << "NoPolling \"" << c.no_polling << "\"";
    EXPECT_EQ(station.window.text, FormatDeviceEntry(kChosenMouse, "Simulated mouse"));
  }
}

TEST_F(DeviceStepsTest, EmptyOrMissingListFileShowsNoDeviceText) {
  for (bool exists : {false, true}) {
    ScriptedStation station;
    if (exists) station.files.files[kListFile] = {};
    // The old entry must be cleared even when there is no list file to read.
    station.window.items = {"old entry"};
    station.devices.RefreshDeviceList(false);
    EXPECT_TRUE(station.window.items.empty()) << exists;
    EXPECT_EQ(station.window.text, "<MsgNoDevice>") << exists;
  }
}

// A list file that cannot be used is named with its reason where the mice
// would be, never taken for a list without mice; the window never hangs on it.
TEST_F(DeviceStepsTest, ListFileThatCannotBeUsedIsNamedWithItsReason) {
  // Each case sets up the fake store its own way and names the text the window should show.
  const struct {
    const char* what;
    std::function<void(testing::FakeFileStore&)> make;
    std::string shown;
  } cases[] = {
      {"folder or pipe", [](auto& files) { files.not_files.insert(kListFile); },
       "List c:\\DevList.txt: is a named pipe, not a file"},
      {"binary",
       [](auto& files) {
         files.raw[kListFile] = std::string(
             "\x7f"
             "ELF\2\1\1\0\0",
             9);
       },
       "List c:\\DevList.txt: is a binary file, not a device list"},
      {"never readable",
       [](auto& files) {
         files.files[kListFile] = DeviceListFile({{kChosenMouse, "Simulated mouse"}});
         files.failing_reads[kListFile] = -1;
       },
       "List c:\\DevList.txt: Permission denied"},
      {"readable, no mice", [](auto& files) { files.files[kListFile] = {}; }, "No mouse"},
      {"missing", [](auto&) {}, "No mouse"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedStation station;
    c.make(station.files);
    station.window.items = {"old entry"};
    // Services are built by hand with a text lookup that gives "No mouse" for MsgNoDevice and
    // "List %1: %2" for everything else, so the shown text reveals the path and the reason put
    // into %1 and %2.
    const DeviceServices services{
        station.window,
        station.prompter,
        station.runner,
        station.driver_setup,
        station.files,
        station.clock,
        station.restarter,
        station.settings,
        [](std::string_view key) {
          return std::string(key == "MsgNoDevice" ? "No mouse" : "List %1: %2");
        },
        testing::UnexpandedPaths()};
    const auto start = station.clock.now;
    RefreshDeviceList(services, false);
    // Even a list that is never readable ends within the read limit plus one retry interval.
    EXPECT_LE(station.clock.now - start, kDeviceListReadLimit + kDeviceListRetryInterval);
    EXPECT_TRUE(station.window.items.empty());
    EXPECT_EQ(station.window.text, c.shown);
  }
}

// Files of the recordings folder the listing tool did not list are named
// with their reasons, each once a run, beside the mice that were listed.
TEST_F(DeviceStepsTest, UnlistedRecordingsAreNamedOnce) {
  // Writes a list with the chosen mouse plus the given unlisted files, refreshes, and checks that
  // the mouse is still listed.
  const auto list = [&](const std::vector<UnlistedFile>& unlisted) {
    std::vector<std::string> lines =
        FormatDeviceListFile({{kChosenMouse, "USB_MOUSE_Quality_Test"}}, unlisted);
    s.files.files[kListFile] = lines;
    s.journal.clear();
    s.devices.RefreshDeviceList(false);
    EXPECT_EQ(s.window.items, Lines{FormatDeviceEntry(kChosenMouse, "USB_MOUSE_Quality_Test")});
  };
  const UnlistedFile empty{"/data/recordings/empty.csv", "not a recording: it holds no report"};
  const UnlistedFile picture{"/data/recordings/shot.csv", "not a recording: shot.csv:1: expected"};
  list({empty});
  EXPECT_EQ(s.Entries("message"),
            Lines{"message <MsgRecordingsNotListed>\n/data/recordings/empty.csv: not a "
                  "recording: it holds no report"});
  // The same unlisted file again gives no message.
  list({empty});
  EXPECT_TRUE(s.Entries("message").empty()) << "told once";
  // Adding a file names only the new one; the one already told is left out.
  list({empty, picture});
  EXPECT_EQ(s.Entries("message"),
            Lines{"message <MsgRecordingsNotListed>\n/data/recordings/shot.csv: not a recording: "
                  "shot.csv:1: expected"});
  // With no unlisted files, no message is shown.
  list({});
  EXPECT_TRUE(s.Entries("message").empty());
}

TEST_F(DeviceStepsTest, RestartComputerCallsTheRestarter) {
  // RestartComputer only calls the restarter; nothing else is journaled.
  s.devices.RestartComputer();
  EXPECT_EQ(s.journal, Lines{"restart"});
}

}  // namespace
}  // namespace mqt
