// The listing tool and the device console tool as the station starts them,
// and the whole device path from a fresh user profile: list, capture device,
// filter installation on the simulated mouse, removal.

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "base/atomic_file.h"
#include "base/device_entry.h"
#include "devices/device_list.h"
#include "devices/inf_edit.h"
#include "platform/device_ids.h"
#include "platform/driver_setup/bound_mice.h"
#include "platform/driver_setup/host_driver_setup.h"
#include "platform/driver_setup/host_file_store.h"
#include "platform/driver_setup/text_file.h"
#include "support/device_fakes.h"
#include "support/user_profile.h"

// Passed to posix_spawn so each tool runs with the same environment as the test process.
extern char** environ;

namespace mqt {
namespace {

using Lines = std::vector<std::string>;

// Runs Tool/<name> with the arguments and waits for it; its exit code, or -1.
int RunTool(const std::string& name, const Lines& args) {
  // The tools are looked up under Tool/ in the folder named by MQT_BIN_DIR.
  const std::string program = std::string(MQT_BIN_DIR) + "/Tool/" + name;
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  // A failed spawn, a waitpid that returns another pid, or a tool that did not exit normally all
  // give -1, which no real exit status (0..255) can equal.
  if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Starts ".\Tool\<stem>.bat|.exe" "arg" ... like the station's program runner
// but waits for the tool, so the test sees its result at once.
class WaitingToolRunner : public ProgramRunner {
 public:
  // Splits the command line on spaces and takes a double-quoted token whole, without its quotes.
  // The tool name is the first token after its last backslash, minus its extension. For example,
  // ".\Tool\GetList.bat" "x" runs GetList with argument x. The hidden flag is ignored.
  bool Start(const std::string& command_line, bool) override {
    Lines tokens;
    for (std::size_t i = 0; i < command_line.size();) {
      if (command_line[i] == ' ') {
        ++i;
      } else if (command_line[i] == '"') {
        const std::size_t close = command_line.find('"', i + 1);
        tokens.push_back(command_line.substr(i + 1, close - i - 1));
        i = close + 1;
      } else {
        const std::size_t end = command_line.find(' ', i);
        tokens.push_back(command_line.substr(i, end - i));
        i = end == std::string::npos ? command_line.size() : end;
      }
    }
    if (tokens.empty()) return false;
    // When there is no backslash, rfind gives npos, and npos + 1 wraps to 0, so the whole token is
    // kept.
    std::string tool = tokens[0].substr(tokens[0].rfind('\\') + 1);
    tool = tool.substr(0, tool.rfind('.'));
    // Records every tool started, so a test can check which tools the station ran and how often.
    started.push_back(tool);
    exit_code = RunTool(tool, Lines(tokens.begin() + 1, tokens.end()));
    return exit_code == 0;
  }
  // The tool has run to its end already when this returns.
  std::unique_ptr<WatchedProgram> StartWatched(const std::string& command_line,
                                               bool hidden) override {
    // Start has already run the tool to its end, so the watched program handed back has finished
    // with that exit code. A spawn failure gives null instead.
    Start(command_line, hidden);
    if (exit_code < 0) return nullptr;
    class Ended : public WatchedProgram {
     public:
      explicit Ended(int code) : code_(code) {}
      std::optional<int> ExitCode() override { return code_; }

     private:
      int code_;
    };
    return std::make_unique<Ended>(exit_code);
  }
  Lines started;
  int exit_code = 0;
};

class DeviceToolsTest : public testing::FreshProfileTest {
 protected:
  // A missing or unreadable list counts as no lines.
  Lines DeviceListLines() const { return ReadTextLines(DeviceListFile()).value_or(Lines{}); }
};

// With one recording added, GetList writes three lines: one holding the class marker, then the
// simulated mouse, then the recording, each as a device entry.
TEST_F(DeviceToolsTest, GetListWritesTheMiceInTheDeviceListLayout) {
  AddRecording("swing.csv");
  ASSERT_EQ(RunTool("GetList", {}), 0);
  const Lines lines = DeviceListLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find(kClassMarker), std::string::npos);
  EXPECT_EQ(ParseDeviceList(lines, false),
            (Lines{FormatDeviceEntry(kSimulatedInstanceId, "Simulated mouse (not hardware)"),
                   FormatDeviceEntry(RecordingInstanceId("swing"),
                                     "Recording swing (replayed, not hardware)")}));
}

// devcon update exits 2 while the INF names no model for the ID. Once a model line is inserted at
// kPs2ModelLineIndex it binds, and GetList shows the filter's description instead of the simulated
// mouse's until remove unbinds it.
TEST_F(DeviceToolsTest, DevconBindsAndRemovesTheFilterThatGetListThenShows) {
  const std::string inf = CopyOfDriverFile("PS2MouseMonitor.inf").string();
  const std::string model(kSimulatedHardwareId);
  EXPECT_EQ(RunTool("devcon", {"-r", "update", inf, model}), 2) << "INF names no model yet";

  Lines lines = *ReadTextLines(inf);
  lines.insert(lines.begin() + kPs2ModelLineIndex, Ps2ModelLine(model));
  ASSERT_TRUE(WriteTextFileAtomically(inf, lines));
  EXPECT_EQ(RunTool("devcon", {"-r", "update", inf, model}), 0);
  ASSERT_EQ(RunTool("GetList", {}), 0);
  EXPECT_EQ(ParseDeviceList(DeviceListLines(), false),
            Lines{FormatDeviceEntry(kSimulatedInstanceId, "PS2_MOUSE_Quality_Test")});
  EXPECT_EQ(RunTool("devcon", {"status"}), 0);

  EXPECT_EQ(RunTool("devcon", {"remove", model}), 0);
  ASSERT_EQ(RunTool("GetList", {}), 0);
  EXPECT_EQ(ParseDeviceList(DeviceListLines(), false),
            Lines{FormatDeviceEntry(kSimulatedInstanceId, "Simulated mouse (not hardware)")});
}

// Something that is no file in place of the device list gives no list at
// once, with its reason: no wait for a writer, no retries.
TEST_F(DeviceToolsTest, DeviceListThatIsNoFileGivesNoMiceAtOnce) {
  HostFileStore files;
  // The fake clock counts sleeps, so any retry or wait for a writer would show as a nonzero count.
  testing::FakeRetryClock clock;
  const struct {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
    const char* problem;
  } cases[] = {
      {"named pipe", [](const auto& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
       "is a named pipe, not a file"},
      {"folder", [](const auto& p) { std::filesystem::create_directories(p); }, "is a directory"},
      {"too large",
       [](const auto& p) { std::ofstream(p) << std::string(kMaxTextFileBytes + 1, 'x'); },
       "is too large"},
  };
  alarm(20);  // a reader that waits ends the test instead of hanging the suite
  for (const auto& c : cases) {
    // Each case starts with nothing at the list's path, since the case before left a pipe, a
    // folder or a large file there.
    std::filesystem::remove_all(DeviceListFile());
    std::filesystem::create_directories(DeviceListFile().parent_path());
    c.make(DeviceListFile());
    const DeviceListRead read = ReadDeviceListFile(files, clock, "c:\\DevList.txt");
    EXPECT_TRUE(read.lines.empty()) << c.what;
    // Only the start of the reason is fixed; more detail may follow it.
    EXPECT_TRUE(read.problem.starts_with(c.problem)) << c.what << ": " << read.problem;
    EXPECT_EQ(clock.sleeps, 0) << c.what;
  }
  alarm(0);
}

// Exit code 3 marks a command line devcon cannot take: no arguments, a lone -r, an update without
// a hardware ID, or an unknown verb.
TEST_F(DeviceToolsTest, DevconRefusesAWrongCommandLine) {
  for (const Lines& args :
       {Lines{}, Lines{"-r"}, Lines{"update", "only.inf"}, Lines{"frobnicate"}}) {
    EXPECT_EQ(RunTool("devcon", args), 3);
  }
}

// Drives DeviceManagement through the station's start-up, filter installation and removal. It uses
// fakes for the window, prompts, settings and restarts, but the real host driver setup, file store
// and tools.
TEST_F(DeviceToolsTest, FreshProfileChoosesInstallsAndRemovesTheFilterOfTheSimulatedMouse) {
  testing::Journal journal;
  testing::FakeWindow window(journal);
  testing::FakePrompter prompter(journal);
  prompter.unexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  WaitingToolRunner runner;
  HostDriverSetup driver_setup = HostDriverSetup::ForThisUser();
  HostFileStore files;
  SteadyRetryClock clock;
  testing::FakeRestarter restarter(journal);
  testing::FakeSettings settings;
  // Paths are taken as written, then the two INF paths are pointed at copies in the test profile,
  // which the installation edits.
  DevicePaths paths = ExpandDevicePaths([](std::string_view path) { return std::string(path); });
  paths.capture_inf = CopyOfDriverFile("MouseCapture.inf").string();
  paths.usb_filter_inf = CopyOfDriverFile("MFilter.inf").string();
  DeviceManagement devices(DeviceServices{window, prompter, runner, driver_setup, files, clock,
                                          restarter, settings, testing::KeyText, paths});
  const std::string simulated(kSimulatedInstanceId);

  // Start-up: the splash window runs the listing script, the timers follow.
  devices.StartListingScript();
  devices.TimerAlarmTimer(false);
  EXPECT_EQ(window.text, FormatDeviceEntry(simulated, "Simulated mouse (not hardware)"));
  // After the capture timer, recording is enabled and the capture device is installed, but no
  // mouse is bound yet.
  devices.TimerMouCapTimer();
  EXPECT_TRUE(window.record_enabled);
  EXPECT_EQ(driver_setup.IsExistDriver(std::string(kCaptureDeviceId)), 1);
  EXPECT_TRUE(ReadBoundMice().empty());

  // Test start: the filter is offered and installed on the chosen mouse.
  window.SetBusyControls();
  // The single Yes answers the offer to install the filter; any further prompt fails the test
  // through prompter.unexpected.
  prompter.message_answers = {MsgResult::Yes};
  FilterStep step = devices.PrepareMouseFilter();
  while (step.outcome == FilterStep::Outcome::kWait) step = devices.ContinueMouseFilter(false);
  EXPECT_EQ(step.outcome, FilterStep::Outcome::kGoOn);
  EXPECT_EQ(window.text, FormatDeviceEntry(simulated, "USB_MOUSE_Quality_Test"));
  const std::vector<PresentMouse> bound = ReadBoundMice();
  ASSERT_EQ(bound.size(), 1u);
  EXPECT_EQ(bound[0].instance_id, simulated);
  // Exactly one install-success message, however many wait steps the installation took.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "message <MsgMouInstallOK>"), 1);

  // The next test starts without a question.
  EXPECT_EQ(devices.PrepareMouseFilter().outcome, FilterStep::Outcome::kGoOn);

  // Remove Adapter.
  window.SetIdleControls();
  // Removal also runs step by step: the timer is called for as long as a next step is returned.
  NextStep next = devices.mm_RemoveAdapterClick();
  while (next) next = devices.TimerRemoveDriverTimer(false);
  EXPECT_FALSE(window.busy);
  EXPECT_TRUE(ReadBoundMice().empty());
  EXPECT_EQ(window.text, FormatDeviceEntry(simulated, "Simulated mouse (not hardware)"));
  // Every tool the station started through the runner in the whole sequence was GetList, three
  // times.
  EXPECT_EQ(runner.started, (Lines{"GetList", "GetList", "GetList"}));
}

}  // namespace
}  // namespace mqt
