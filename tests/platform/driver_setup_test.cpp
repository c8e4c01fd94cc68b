// The driver set-up library on the host: the shipped INF files, the state
// file, the present mice and the paths of drive C: and the program folder.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>

#include "base/atomic_file.h"
#include "base/device_entry.h"
#include "base/inf_models.h"
#include "devices/inf_edit.h"
#include "platform/device_ids.h"
#include "platform/driver_setup/bound_mice.h"
#include "platform/driver_setup/driver_setup_state.h"
#include "platform/driver_setup/host_driver_setup.h"
#include "platform/driver_setup/text_file.h"
#include "platform/paths.h"
#include "support/user_profile.h"

namespace mqt {
namespace {

using Lines = std::vector<std::string>;
using testing::FreshProfileTest;

// The simulated mouse's hardware ID as a string, used both as the model an INF names and as the ID
// passed to bind.
const std::string kSimulatedModel(kSimulatedHardwareId);

// Reads an INF as it ships in the assets Driver folder. A missing file adds a failure and yields
// no lines, so the checks that follow fail instead of crashing.
Lines ShippedInf(const std::string& name) {
  const auto lines = ReadTextLines(std::filesystem::path(MQT_ASSETS_DIR) / "Driver" / name);
  EXPECT_TRUE(lines) << name;
  return lines.value_or(Lines{});
}

// Each shipped filter INF names no model for the simulated mouse at first. Inserting the station's
// model line at the file's fixed index makes FindInfModel map the ID to that file's install
// section and description, with no restart.
TEST(ShippedInfFiles, ModelLineAtItsLineBindsToTheInstallSection) {
  struct Case {
    const char* file;
    std::size_t index;
    std::string line;
    const char* install;
    const char* description;
  };
  const Case cases[] = {
      {"MFilter.inf", kUsbModelLineIndex, UsbModelLine(kSimulatedModel), "USBHID_Mouse_Inst",
       "USB_MOUSE_Quality_Test"},
      {"PS2MouseMonitor.inf", kPs2ModelLineIndex, Ps2ModelLine(kSimulatedModel), "moufiltr",
       "PS2_MOUSE_Quality_Test"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const Lines shipped = ShippedInf(c.file);
    EXPECT_TRUE(HasInfSignature(shipped));
    EXPECT_FALSE(FindInfModel(shipped, kSimulatedModel)) << "ships without model lines";
    auto edited = InsertModelLine(shipped, c.index, c.line);
    ASSERT_TRUE(edited);
    // A second installation pushes the first line down; both stay bound.
    edited = InsertModelLine(*edited, c.index,
                             std::string(c.line).replace(c.line.size() - 4, 4, "0042"));
    ASSERT_TRUE(edited);
    for (const char* id : {"HID\\VID_0000&PID_0001", "HID\\VID_0000&PID_0042"}) {
      const auto model = FindInfModel(*edited, id);
      ASSERT_TRUE(model) << id;
      EXPECT_EQ(model->install_section, c.install);
      EXPECT_EQ(model->description, c.description);
      EXPECT_FALSE(model->needs_restart);
    }
  }
}

// The capture INF ships with its model line already in place for the capture device ID.
TEST(ShippedInfFiles, CaptureInfInstallsTheCaptureDevice) {
  const auto model = FindInfModel(ShippedInf("MouseCapture.inf"), kCaptureDeviceId);
  ASSERT_TRUE(model);
  EXPECT_EQ(model->install_section, "MouseCapture_Inst");
  EXPECT_FALSE(model->needs_restart);
}

class HostDriverSetupTest : public FreshProfileTest {
 protected:
  // Each call builds a new HostDriverSetup over this user's state store, which lists the mice
  // present in the profile whenever it asks.
  HostDriverSetup Setup() const {
    return HostDriverSetup(DriverSetupStore::ForThisUser(), [] { return EnumeratePresentMice(); });
  }
  // MFilter.inf with a model line for `hardware_id`, as the station leaves it.
  std::string FilterInfNaming(const std::string& hardware_id) const {
    // Inserts the USB model line for the given ID at kUsbModelLineIndex and writes the copied INF
    // back in place. The returned path is what cmdUpdate is given.
    const std::filesystem::path inf = CopyOfDriverFile("MFilter.inf");
    const auto edited =
        InsertModelLine(*ReadTextLines(inf), kUsbModelLineIndex, UsbModelLine(hardware_id));
    EXPECT_TRUE(WriteTextFileAtomically(inf, *edited));
    return inf.string();
  }
};

// cmdUpdate fails when the INF names no model, when the file is missing, or when the named mouse
// is not present, and nothing is bound after these failures. The lower-case ID binds the simulated
// mouse, so the ID is matched regardless of letter case.
TEST_F(HostDriverSetupTest, UpdateBindsOnlyAPresentMouseThatTheInfNames) {
  HostDriverSetup setup = Setup();
  const std::string plain_inf = CopyOfDriverFile("MFilter.inf").string();
  EXPECT_EQ(setup.cmdUpdate(plain_inf, kSimulatedModel), kCmdUpdateFailed) << "INF names no model";
  EXPECT_EQ(setup.cmdUpdate(root_ / "missing.inf", kSimulatedModel), kCmdUpdateFailed);

  const std::string absent = "HID\\VID_0000&PID_0E5C";
  EXPECT_EQ(setup.cmdUpdate(FilterInfNaming(absent), absent), kCmdUpdateFailed) << "no such mouse";
  EXPECT_TRUE(ReadBoundMice().empty());

  EXPECT_EQ(setup.cmdUpdate(FilterInfNaming(kSimulatedModel), "hid\\vid_0000&pid_0001"),
            kCmdUpdateOk);
  const std::vector<PresentMouse> bound = ReadBoundMice();
  ASSERT_EQ(bound.size(), 1u);
  EXPECT_EQ(bound[0].instance_id, kSimulatedInstanceId);
  EXPECT_EQ(bound[0].source, MouseSource::kSimulated);
}

TEST_F(HostDriverSetupTest, InstallRecordsTheCaptureDeviceAndAsksForRestartOnlyWhenTheInfDoes) {
  HostDriverSetup setup = Setup();
  const std::string capture(kCaptureDeviceId);
  EXPECT_EQ(setup.IsExistDriver(capture), 0);
  // need_restart starts at 7 each time, so the test sees that every call overwrites it, on failure
  // too.
  std::int32_t need_restart = 7;
  EXPECT_EQ(setup.InstallDriver(capture, (root_ / "missing.inf").string(), need_restart), 0);
  EXPECT_EQ(need_restart, 0) << "written on every call";
  EXPECT_EQ(setup.IsExistDriver(capture), 0);

  need_restart = 7;
  EXPECT_EQ(
      setup.InstallDriver(capture, CopyOfDriverFile("MouseCapture.inf").string(), need_restart), 1);
  EXPECT_EQ(need_restart, 0);
  EXPECT_EQ(setup.IsExistDriver(capture), 1);
  // A separate HostDriverSetup built afterwards still sees the device, so the installation lives
  // in the state file and not in the object.
  EXPECT_EQ(Setup().IsExistDriver("*vorel\\mousecapture"), 1) << "kept in the state file";

  // An install section with a Reboot directive asks for a restart.
  const std::filesystem::path rebooting = CopyOfDriverFile("MouseCapture.inf");
  Lines lines = *ReadTextLines(rebooting);
  const auto section = std::find(lines.begin(), lines.end(), "[MouseCapture_Inst]");
  ASSERT_NE(section, lines.end());
  // Reboot goes right after the section header, so it belongs to MouseCapture_Inst.
  lines.insert(section + 1, "Reboot");
  ASSERT_TRUE(WriteTextFileAtomically(rebooting, lines));
  EXPECT_EQ(setup.InstallDriver(capture, rebooting.string(), need_restart), 1);
  EXPECT_EQ(need_restart, 1);
}

// IsExistDriver answers 1 for the simulated mouse and for a present recording's own hardware ID,
// and 0 for an unknown recording stem or any other ID.
TEST_F(HostDriverSetupTest, PresentMiceExistByHardwareId) {
  AddRecording("swing.csv");
  HostDriverSetup setup = Setup();
  EXPECT_EQ(setup.IsExistDriver(kSimulatedModel), 1);
  EXPECT_EQ(setup.IsExistDriver(RecordingHardwareId("swing")), 1);
  EXPECT_EQ(setup.IsExistDriver(RecordingHardwareId("other")), 0);
  EXPECT_EQ(setup.IsExistDriver("HID\\VID_0000&PID_0E59"), 0);
}

// RemoveDriver unbinds the bound mice whose ID starts with the given text. An empty ID, or one no
// bound mouse starts with, removes nothing and returns 0. After the removal, Reflash returns 1 and
// the bound list is empty.
TEST_F(HostDriverSetupTest, RemoveUnbindsByModelPrefix) {
  HostDriverSetup setup = Setup();
  ASSERT_EQ(setup.cmdUpdate(FilterInfNaming(kSimulatedModel), kSimulatedModel), kCmdUpdateOk);
  std::int32_t need_restart = 7;
  EXPECT_EQ(setup.RemoveDriver("", 0, need_restart), 0) << "an empty ID removes nothing";
  EXPECT_EQ(need_restart, 0);
  EXPECT_EQ(ReadBoundMice().size(), 1u);
  EXPECT_EQ(setup.RemoveDriver("HID\\VID_0000&PID_0009", 0, need_restart), 0);
  // 21 characters is the length of a hardware ID, as RecordingIds checks for recordings, so this
  // passes the simulated mouse's hardware ID.
  EXPECT_EQ(setup.RemoveDriver(std::string(kSimulatedInstanceId).substr(0, 21), 0, need_restart),
            1);
  EXPECT_EQ(setup.Reflash(), 1);
  EXPECT_TRUE(ReadBoundMice().empty());
}

// Each recording has a hardware ID of its own, so the filter binds and
// removes recordings one by one, like real mice.
TEST_F(HostDriverSetupTest, FilterBindsAndRemovesRecordingsOneByOne) {
  AddRecording("bench-a.csv");
  AddRecording("bench-b.csv");
  HostDriverSetup setup = Setup();
  const std::string a = RecordingHardwareId("bench-a");
  const std::string b = RecordingHardwareId("bench-b");
  ASSERT_NE(a, b);
  // Reads the bound mice fresh from the state each time, in the order the state keeps them.
  auto bound_ids = [] {
    Lines ids;
    for (const PresentMouse& mouse : ReadBoundMice()) ids.push_back(mouse.instance_id);
    return ids;
  };
  ASSERT_EQ(setup.cmdUpdate(FilterInfNaming(a), a), kCmdUpdateOk);
  EXPECT_EQ(bound_ids(), Lines{RecordingInstanceId("bench-a")});
  ASSERT_EQ(setup.cmdUpdate(FilterInfNaming(b), b), kCmdUpdateOk);
  ASSERT_EQ(setup.cmdUpdate(FilterInfNaming(kSimulatedModel), kSimulatedModel), kCmdUpdateOk);
  EXPECT_EQ(bound_ids().size(), 3u);

  // Removal takes the first 21 characters of the instance ID.
  std::int32_t need_restart = 0;
  EXPECT_EQ(setup.RemoveDriver(RecordingInstanceId("bench-a").substr(0, 21), 0, need_restart), 1);
  // Removing bench-a leaves the other two, with the simulated mouse listed before bench-b.
  EXPECT_EQ(bound_ids(),
            (Lines{std::string(kSimulatedInstanceId), RecordingInstanceId("bench-b")}));
}

// Pins one full instance ID, so IDs already bound keep matching. Every stem tried gets a product
// ID of at least 3. RecordingStemOf gives a stem back only for an ID built from that stem: a
// non-recording ID, a bare prefix, or one stem's hardware ID with another's suffix gives "".
TEST(RecordingIds, StableOwnAndNeverTheStationsOthers) {
  // Pinned: a bound recording stays bound after an update of the station.
  EXPECT_EQ(RecordingInstanceId("swing"), "HID\\VID_0000&PID_590F\\REC_swing");
  EXPECT_EQ(RecordingHardwareId("swing").size(), 21u);
  for (const char* stem : {"", "a", "b swing", "smooth-sensor", "jittery-sensor"}) {
    EXPECT_GE(RecordingProductId(stem), 3) << stem;
    EXPECT_EQ(RecordingStemOf(RecordingInstanceId(stem)), std::string(stem).empty() ? "" : stem);
  }
  EXPECT_EQ(RecordingStemOf(RecordingHardwareId("a") + "\\REC_b swing"), "") << "another's ID";
  EXPECT_EQ(RecordingStemOf(kSimulatedInstanceId), "");
  EXPECT_EQ(RecordingStemOf("HID\\VID_0000&PID_"), "");
}

// Writing the state leaves only the state file and its lock file in the config folder. The lines
// the parser does not know are inserted, and each must still appear exactly once after two
// rewrites.
TEST_F(HostDriverSetupTest, StateFileIsReplacedWholeAndKeepsLinesItDoesNotKnow) {
  HostDriverSetup setup = Setup();
  ASSERT_EQ(setup.cmdUpdate(FilterInfNaming(kSimulatedModel), kSimulatedModel), kCmdUpdateOk);
  const std::filesystem::path state_file = AppConfig() / "driver_setup.state";
  ASSERT_TRUE(std::filesystem::exists(state_file));
  for (const auto& entry : std::filesystem::directory_iterator(AppConfig())) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "driver_setup.state" || name == "driver_setup.state.lock") << name;
  }
  Lines lines = *ReadTextLines(state_file);
  const Lines unknown = {"future\tsomething\tnew", "# a note of the bench", "filter\tno fields"};
  lines.insert(lines.begin() + 1, unknown[0]);
  lines.insert(lines.end(), unknown.begin() + 1, unknown.end());
  ASSERT_TRUE(WriteTextFileAtomically(state_file, lines));
  // Load still finds the one real filter and its description among the unknown lines.
  const DriverSetupState state = DriverSetupStore::ForThisUser().Load();
  ASSERT_EQ(state.filters.size(), 1u);
  EXPECT_EQ(state.filters[0].description, "USB_MOUSE_Quality_Test");

  // Rewritten twice, by a removal and an installation: the lines stay.
  std::int32_t need_restart = 0;
  ASSERT_EQ(setup.RemoveDriver(kSimulatedModel, 0, need_restart), 1);
  ASSERT_EQ(setup.InstallDriver(std::string(kCaptureDeviceId),
                                CopyOfDriverFile("MouseCapture.inf").string(), need_restart),
            1);
  const Lines after = *ReadTextLines(state_file);
  for (const std::string& line : unknown) {
    EXPECT_EQ(std::count(after.begin(), after.end(), line), 1) << line;
  }
  // After the filter's removal and the capture device's installation, exactly one device entry is
  // known.
  EXPECT_EQ(DriverSetupStore::ForThisUser().Load().devices.size(), 1u);
}

// A rewrite gives back every line it was given: the known ones with all
// their fields, the others (blank ones too) after them as they stand.
TEST(DriverSetupStateFile, RewriteKeepsEveryFieldAndLine) {
  // The header is whatever the formatter writes for an empty state, so the cases do not depend on
  // its text.
  const std::string header = FormatDriverSetupState({})[0];
  const struct {
    const char* what;
    Lines lines;
    Lines written;
  } cases[] = {
      {"four fields",
       {header, "filter\tHID\\VID_F0A1&PID_0001\tUSB_MOUSE_Quality_Test\t/d/MFilter.inf"},
       {header, "filter\tHID\\VID_F0A1&PID_0001\tUSB_MOUSE_Quality_Test\t/d/MFilter.inf"}},
      {"a fifth field of a newer station",
       {header, "device\tROOT\\CAP\tCapture\t/d/MouseCapture.inf\tsigned=2026-12-01"},
       {header, "device\tROOT\\CAP\tCapture\t/d/MouseCapture.inf\tsigned=2026-12-01"}},
      {"a fifth and an empty sixth field",
       {header, "filter\tHID\\VID_F0A1&PID_0001\tF\t/d/MFilter.inf\tx\t"},
       {header, "filter\tHID\\VID_F0A1&PID_0001\tF\t/d/MFilter.inf\tx\t"}},
      {"blank lines",
       {header, "", "filter\tHID\\VID_F0A1&PID_0001\tF\t/d/MFilter.inf", "", "# note"},
       {header, "filter\tHID\\VID_F0A1&PID_0001\tF\t/d/MFilter.inf", "", "", "# note"}},
      {"a file of another station without our header",
       {"device\tROOT\\CAP\tCapture\t/d/c.inf"},
       {header, "device\tROOT\\CAP\tCapture\t/d/c.inf"}},
  };
  // Each parse-and-format round trip must give the expected lines, and a second round trip must
  // change nothing. Known lines come first, extra fields included. The lines the parser does not
  // know follow in their original order, blank ones too. A file without the header gains it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Lines written = FormatDriverSetupState(ParseDriverSetupState(c.lines));
    EXPECT_EQ(written, c.written);
    EXPECT_EQ(FormatDriverSetupState(ParseDriverSetupState(written)), written) << "stable";
  }
}

// A state file that cannot be written is named with the reason, for the
// station to show instead of a guess about the mouse.
TEST_F(HostDriverSetupTest, StateFileThatCannotBeWrittenIsNamedWithTheReason) {
  const std::filesystem::path state_file = AppConfig() / "driver_setup.state";
  const std::string inf = CopyOfDriverFile("MouseCapture.inf").string();
  struct Case {
    const char* what;
    std::function<void()> make;
    std::string error;
  };
  // Each case makes the state file path a folder or a named pipe, or leaves it free while the INF
  // is missing. InstallDriver then fails, and LastError holds the path, ": " and the reason.
  const Case cases[] = {
      {"state file is a folder", [&] { std::filesystem::create_directories(state_file); },
       state_file.string() + ": is a directory"},
      {"state file is a named pipe",
       [&] {
         std::filesystem::create_directories(AppConfig());
         ASSERT_EQ(mkfifo(state_file.c_str(), 0600), 0);
       },
       state_file.string() + ": is a named pipe, not a file"},
      {"INF missing", [] {}, (root_ / "none.inf").string() + ": No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The config folder is removed before each case, so one case's folder or pipe does not reach
    // the next.
    std::filesystem::remove_all(AppConfig());
    c.make();
    HostDriverSetup setup = Setup();
    std::int32_t need_restart = 0;
    // Only the missing-INF case installs from a path that does not exist; the others install a
    // real copy, so their failure comes from the state file.
    const std::string path =
        c.what == std::string("INF missing") ? (root_ / "none.inf").string() : inf;
    EXPECT_EQ(setup.InstallDriver(std::string(kCaptureDeviceId), path, need_restart), 0);
    EXPECT_EQ(setup.LastError(), c.error);
  }
  std::filesystem::remove_all(AppConfig());
  std::filesystem::create_directories(state_file);
  HostDriverSetup setup = Setup();
  // cmdUpdate meets the same folder in place of the state file and names it the same way.
  EXPECT_EQ(setup.cmdUpdate(FilterInfNaming(kSimulatedModel), kSimulatedModel), kCmdUpdateFailed);
  EXPECT_EQ(setup.LastError(), state_file.string() + ": is a directory");
}

// The library reads an INF in UTF-16 as well as in 8-bit text.
TEST_F(HostDriverSetupTest, Utf16InfBindsLikeItsEightBitTwin) {
  HostDriverSetup setup = Setup();
  const std::string eight_bit = FilterInfNaming(kSimulatedModel);
  // FF FE is the UTF-16 little-endian byte order mark. Each 8-bit character is then followed by a
  // zero byte, and lines end in CR LF, so the wide file carries the same text for the ASCII
  // content used here.
  std::string utf16 = "\xFF\xFE";
  const Lines lines = ReadTextLines(eight_bit).value_or(Lines{});
  for (const std::string& line : lines) {
    for (char c : line + "\r\n") utf16 += std::string{c, '\0'};
  }
  const std::filesystem::path wide = root_ / "Driver" / "MFilter16.inf";
  ASSERT_TRUE(WriteFileAtomically(wide, utf16));
  // The reason is printed with the failure, so a refused bind shows why.
  EXPECT_EQ(setup.cmdUpdate(wide.string(), kSimulatedModel), kCmdUpdateOk) << setup.LastError();
  EXPECT_EQ(ReadBoundMice().size(), 1u);
}

// Only files that read as recordings become mice (one without a report too:
// its test ends at once); every other .csv file is named with why, for the
// station to say. Other files are none of its business.
TEST_F(FreshProfileTest, RecordingsBecomeMiceWhenTheirNameFitsAnInstanceId) {
  for (const char* name :
       {"b swing.csv", "a.csv", "bad:name.csv", " lead.csv", "quote\".csv", "back\\slash.csv"}) {
    // Names with a colon, a leading space, a double quote or a backslash cannot stand in an
    // instance ID, so they are reported rather than listed.
    AddRecording(name);
  }
  // Other names count by their content, whole: a recording of the input
  // tools is a mouse, notes are not; a name that is a .csv's stem would
  // clash with it.
  std::ofstream(Recordings() / "bench.events")
      << "E: 0.000001 0002 0000 1\nE: 0.000001 0000 0000 0\n";
  std::ofstream(Recordings() / "swing.yml")
      << "version: 1\ndevices:\n- node: /dev/input/event7\n  evdev:\n    name: \"Bench\"\n"
         "    codes:\n      0: [0]\n      2: [0, 1]\n  events:\n  - evdev:\n"
         "    - [0, 0, 2, 0, 1]\n    - [0, 0, 0, 0, 0]\n";
  // Of the input tools' kinds, but not readable as one: named too.
  std::ofstream(Recordings() / "cut.events") << "E: 0.000001 0002 0000 1\n";
  std::ofstream(Recordings() / "empty.yml") << "version: 1\ndevices: []\n";
  std::ofstream(Recordings() / "notes.txt") << "Bench notes\n";
  // A file named a, with no extension, is neither listed nor named, as its name is the stem of
  // a.csv.
  std::ofstream(Recordings() / "a") << "E: 0.000001 0002 0000 1\n";
  // A folder with a .csv name is neither listed nor named.
  std::filesystem::create_directories(Recordings() / "folder.csv");
  const auto put = [&](const char* name, const std::string& bytes) {
    std::ofstream(Recordings() / name, std::ios::binary) << bytes;
  };
  put("empty.csv", "");
  // Binary bytes, told apart from an empty file by the wording of the reason.
  put("picture.csv", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
  // A header after a comment line, with no reports, still makes a mouse whose test ends at once.
  put("header-only.csv", "# a bench note\nfrequency,timestamp,dx,dy\n");
  put("commented.csv", "# a bench note\nfrequency,timestamp,dx,dy\n\n1000000,0,1,0\n");
  std::vector<std::string> ids;
  for (const PresentMouse& mouse : EnumeratePresentMice()) ids.push_back(mouse.instance_id);
  // The simulated mouse comes first, then the recordings in file-name order. Recordings of the
  // other kinds keep their extension in the ID.
  EXPECT_EQ(ids, (Lines{std::string(kSimulatedInstanceId), "HID\\VID_0000&PID_CD23\\REC_a",
                        "HID\\VID_0000&PID_F197\\REC_b swing", RecordingInstanceId("bench.events"),
                        RecordingInstanceId("commented"), RecordingInstanceId("header-only"),
                        RecordingInstanceId("swing.yml")}));
  std::vector<UnlistedFile> unlisted;
  // RecordedMice lists the six recordings without the simulated mouse, in the same order, and
  // fills unlisted with the reasons.
  const std::vector<PresentMouse> recorded = RecordedMice(Recordings(), &unlisted);
  ASSERT_EQ(recorded.size(), 6u);
  EXPECT_EQ(recorded[0].recording, Recordings() / "a.csv");
  EXPECT_EQ(recorded[2].recording, Recordings() / "bench.events");
  EXPECT_NE(recorded[0].description.find("not hardware"), std::string::npos);
  EXPECT_NE(SimulatedMouse().description.find("not hardware"), std::string::npos);

  std::map<std::string, std::string> why;
  for (const UnlistedFile& file : unlisted)
    why[file.file.substr(Recordings().string().size() + 1)] = file.reason;
  const std::map<std::string, std::string> expected = {
      {" lead.csv", "its name cannot stand in a device ID"},
      {"back\\slash.csv", "its name cannot stand in a device ID"},
      {"bad:name.csv", "its name cannot stand in a device ID"},
      {"empty.csv",
       "not a recording: empty.csv:1: missing the header \"frequency,timestamp,dx,dy\""},
      {"picture.csv",
       "not a recording: picture.csv:1: expected the header \"frequency,timestamp,dx,dy\""},
      {"quote\".csv", "its name cannot stand in a device ID"},
      {"cut.events",
       "not a recording: cut.events:1: no SYN_REPORT anywhere: the events are not grouped into "
       "frames, so no report can be made of them"},
      {"empty.yml", "not a recording: empty.yml:1: the file holds no devices"},
  };
  EXPECT_EQ(why, expected);
}

TEST_F(FreshProfileTest, SystemPathsMapToTheUserAndProgramFolders) {
  struct Case {
    std::string system_path;
    std::filesystem::path host_path;
  };
  const Case cases[] = {
      {"c:\\DevList.txt", AppData() / "drive_c" / "DevList.txt"},
      {"C:\\MouseData.txt", AppData() / "drive_c" / "MouseData.txt"},
      {"c:/sub\\file.txt", AppData() / "drive_c" / "sub" / "file.txt"},
      {".\\Driver\\MFilter.inf", std::filesystem::path(ProgramFolder()) / "Driver" / "MFilter.inf"},
      {"/opt/station\\Driver\\MFilter.inf", "/opt/station/Driver/MFilter.inf"},
      {"relative\\file", std::filesystem::path(ProgramFolder()) / "relative" / "file"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(std::filesystem::path(ResolveHostPath(c.system_path)), c.host_path) << c.system_path;
  EXPECT_TRUE(std::filesystem::is_directory(AppData() / "drive_c")) << "created on first use";
}

}  // namespace
}  // namespace mqt
