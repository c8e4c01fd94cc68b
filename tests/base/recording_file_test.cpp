/*
 * Checks how recordings are recognised and loaded: RecordingFormatOf sorts a file's head into the
 * station's CSV, evemu, libinput record or unknown by content alone, LoadRecordedReports refuses
 * malformed files with path, line and cause while leaving the caller's reports untouched, and
 * ReaderOfRecording opens a stream whose reader can stop after the first report. Malformed files
 * are written into a per-test temporary folder and loaded back from disk.
 */
#include "base/recording_file.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace mqt {
namespace {

TEST(RecordingFile, KnownByContentNotName) {
  struct Case {
    const char* what;
    std::string head;
    RecordingFormat format;
  };
  // A "---" document start counts as libinput record, a newer evemu version is still classed as
  // evemu so its own reader can name the version, and a head of comments alone falls to the
  // station's format, whose files may open with a comment block.
  const Case cases[] = {
      {"station's, settings first", "# operator-mode: Expert\nfrequency,timestamp,dx,dy\n1,2,3,4\n",
       RecordingFormat::kStation},
      {"station's with a BOM",
       "\xEF\xBB\xBF"
       "frequency,timestamp,dx,dy\r\n",
       RecordingFormat::kStation},
      {"evemu version line", "# EVEMU 1.3\n# Kernel: 6.1\nN: Mouse\n", RecordingFormat::kEvemu},
      {"evemu 1.0 description", "N: Mouse\nI: 0003 0001 0002 0003\n", RecordingFormat::kEvemu},
      {"evemu events only", "\nE: 0.000001 0002 0000 1\n", RecordingFormat::kEvemu},
      {"a newer evemu is still evemu (its reader refuses it)", "# EVEMU 2.0\n",
       RecordingFormat::kEvemu},
      {"libinput record", "# libinput record\nversion: 1\nndevices: 1\n",
       RecordingFormat::kLibinputRecord},
      {"YAML document start", "---\nversion: 1\n", RecordingFormat::kLibinputRecord},
      {"prose", "Notes on the bench mice\n", RecordingFormat::kUnknown},
      {"empty", "", RecordingFormat::kUnknown},
      {"binary",
       std::string("\x7f"
                   "ELF\x02\x01\x01\0\0",
                   9),
       RecordingFormat::kUnknown},
      {"comments only: the station's comment block", "# a long comment block\n",
       RecordingFormat::kStation},
  };
  for (const Case& c : cases) EXPECT_EQ(RecordingFormatOf(c.head), c.format) << c.what;

  // A head full to the limit: a comment still running is the station's long
  // comment block, anything else that long no recording's line.
  const std::string start = "# started: 2026-12-11\n";
  // Both heads run past kRecordingHeadBytes, so only their start is seen: one ends inside a "#"
  // comment line and stays the station's, the other is one unbroken line longer than any recording
  // line and is unknown.
  EXPECT_EQ(RecordingFormatOf(start + "#" + std::string(kRecordingHeadBytes, 'x')),
            RecordingFormat::kStation);
  EXPECT_EQ(RecordingFormatOf(start + std::string(kRecordingHeadBytes, 'x')),
            RecordingFormat::kUnknown);
}

class MalformedRecordings : public ::testing::Test {
 protected:
  // Each test its own folder: ctest runs the tests of this fixture at once.
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = folder_.File(name);
    // Binary mode lets CR, NUL and UTF-16 bytes reach the file unchanged; the temporary ofstream
    // is closed at the end of this statement, so the file is complete before its path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  testing::TempFolder folder_{"mqt-malformed"};
};

// An evemu description of a pen tablet with absolute axes and no relative motion, used to check
// that such a device is refused by its name.
const char* const kTabletHeader =
    "# EVEMU 1.3\n"
    "N: Corvid Pen Tablet\n"
    "I: 0003 f0b2 0010 0100\n"
    "P: 01 00 00 00 00 00 00 00\n"
    "B: 00 0b 00 00 00 00 00 00 00\n"
    "B: 01 00 00 00 00 00 00 00 00\n"
    "B: 02 00 00 00 00 00 00 00 00\n"
    "B: 03 03 00 00 00 00 00 00 00\n"
    "A: 00 0 32767 0 0 100\n"
    "A: 01 0 32767 0 0 100\n";

// Builds one libinput record device entry from a name, its codes lines and its event frames; every
// device gets the node /dev/input/event9, which is why that node repeats in the expected messages.
std::string LibinputDevice(const std::string& name, const std::string& codes,
                           const std::string& frames) {
  return "- node: /dev/input/event9\n"
         "  evdev:\n"
         "    name: \"" +
         name +
         "\"\n"
         "    codes:\n" +
         codes + "  events:\n" + frames;
}

// Codes for EV_SYN with SYN_REPORT and EV_REL with REL_X and REL_Y, enough for a device with
// relative X and Y motion.
const std::string kMouseCodes = "      0: [0]\n      2: [0, 1]\n";
// One frame: REL_X of 5 at 10 microseconds, closed by SYN_REPORT.
const std::string kOneFrame =
    "  - evdev:\n"
    "    - [0, 10, 2, 0, 5]\n"
    "    - [0, 10, 0, 0, 0]\n";

// Every malformed file is refused by its content's reader with the file, the
// line and the cause; nothing of it is read as reports.
TEST_F(MalformedRecordings, AreRefusedWithFileLineAndCause) {
  struct Case {
    const char* name;
    std::string text;
    int line;
    const char* cause;
  };
  const Case cases[] = {
      // evemu-record
      {"truncated-frame.events",
       "E: 0.001000 0002 0000 1\nE: 0.001000 0000 0000 0\n"
       "E: 0.002000 0002 0000 1\nE: 0.002000 0002 0001 1\n",
       3, "the last frame has no SYN_REPORT"},
      {"no-syn-report.events",
       "E: 0.001000 0002 0000 1\nE: 0.002000 0002 0000 1\nE: 0.003000 0002 0001 1\n", 1,
       "no SYN_REPORT anywhere"},
      {"wrong-version.events", "# EVEMU 2.0\nN: Mouse\nE: 0.001000 0002 0000 1\n", 1,
       "evemu file format 2.0 is not read (1.0 to 1.3 are)"},
      {"newer-minor.events", "\n# EVEMU 1.4\n", 2, "evemu file format 1.4 is not read"},
      {"unread-version.events", "# EVEMU 1.x\nN: Mouse\nE: 0.001000 0002 0000 1\n", 1,
       "evemu file format 1.x is not read (1.0 to 1.3 are)"},
      {"description-only.events",
       "# EVEMU 1.3\nN: Kestrel K2\nI: 0003 f0a1 0001 0001\nB: 02 03 00 00 00 00 00 00 00\n", 4,
       "no events: the file describes a device and holds no recording of it"},
      {"utf16.events", std::string("\xFF\xFE#\0 \0E\0V\0E\0M\0U\0", 16), 1,
       "the file is UTF-16 (little-endian) text"},
      {"utf16-no-mark.csv", std::string("f\0r\0e\0q\0", 8), 1,
       "the file is UTF-16 (little-endian) text"},
      {"two-devices.events",
       "# EVEMU 1.3\nN: Mouse A\nI: 0003 f0a1 0001 0001\nB: 02 03 00 00 00 00 00 00 00\n"
       "E: 0.001000 0002 0000 1\nE: 0.001000 0000 0000 0\n"
       "# EVEMU 1.3\nN: Mouse B\n",
       7, "the file holds more than one device"},
      {"two-names.events", "N: Mouse A\nI: 0003 f0a1 0001 0001\nN: Mouse B\n", 3,
       "the file holds more than one device"},
      {"absolute-device.events",
       std::string(kTabletHeader) + "E: 0.001000 0003 0000 500\nE: 0.001000 0000 0000 0\n", 2,
       "\"Corvid Pen Tablet\" is an absolute pointing device"},
      {"absolute-events.events", "E: 0.001000 0003 0000 500\nE: 0.001000 0000 0000 0\n", 1,
       "absolute X or Y motion (ABS_X, ABS_Y)"},
      {"keyboard.events",
       "N: Kestrel Keyboard\nI: 0003 f0a1 0002 0001\nB: 01 00 00 00 00 00 00 00 00\n", 1,
       "\"Kestrel Keyboard\" has no relative X and Y motion"},
      {"cut-line.events", "E: 0.001000 0002 0000 1\nE: 0.002000 0002\n", 2,
       "expected \"E: <seconds>.<microseconds> <type> <code> <value>\""},
      {"short-fraction.events", "E: 0.5 0002 0000 1\n", 1,
       "expected \"E: <seconds>.<microseconds>"},
      {"not-evemu.events", "N: Mouse\nE: 0.000001 0002 0000 1\nhello\n", 3,
       "not a line of an evemu recording: \"hello\""},
      // libinput record
      {"truncated-frame.yml",
       "version: 1\ndevices:\n" +
           LibinputDevice(
               "Mouse", kMouseCodes,
               kOneFrame + "  - evdev:\n    - [0, 20, 2, 0, 5]\n    - [0, 20, 2, 1, 1]\n"),
       13, "the frame does not end in SYN_REPORT"},
      {"wrong-version.yml", "# libinput record\nversion: 2\ndevices: []\n", 2,
       "libinput record version 2 is not read (version 1 is)"},
      {"two-devices.yml",
       "version: 1\ndevices:\n" + LibinputDevice("Mouse A", kMouseCodes, kOneFrame) +
           LibinputDevice("Mouse B", kMouseCodes, kOneFrame),
       13,
       "the file holds 2 devices with relative X and Y motion (\"Mouse A\" (/dev/input/event9), "
       "\"Mouse B\" (/dev/input/event9))"},
      {"absolute-device.yml",
       "version: 1\ndevices:\n" +
           LibinputDevice("Corvid Pen Tablet", "      3: [0, 1]\n",
                          "  - evdev:\n    - [0, 10, 3, 0, 5]\n    - [0, 10, 0, 0, 0]\n"),
       3, "\"Corvid Pen Tablet\" (/dev/input/event9) is an absolute pointing device"},
      {"keyboard-and-tablet.yml",
       "version: 1\ndevices:\n" + LibinputDevice("Keys", "      1: [1, 2]\n", "") +
           LibinputDevice("Pen", "      3: [0, 1]\n", ""),
       3,
       "no device with relative X and Y motion: the file holds \"Keys\" (/dev/input/event9), no "
       "relative X and Y motion, \"Pen\" (/dev/input/event9), an absolute pointing device"},
      {"four-numbers.yml",
       "version: 1\ndevices:\n" +
           LibinputDevice("Mouse", kMouseCodes, "  - evdev:\n    - [0, 10, 2, 5]\n"),
       11, "an event is five whole numbers"},
      {"no-version.yml", "devices: []\n", 1, "no \"version\""},
      {"broken.yml", "version: 1\ndevices: [\n", 3, "the YAML does not parse"},
      {"control-byte.yml", "version: \"\\\x04\"\n", 1,
       "the YAML does not parse (unknown escape character: \\x04)"},
      // neither: the station's reader says what it expected
      {"notes.txt", "Bench notes\n", 1, "expected the header \"frequency,timestamp,dx,dy\""},
  };
  for (const Case& c : cases) {
    const std::string path = Write(c.name, c.text);
    // The reports start with one sentinel entry; a refused file must leave it as the only entry,
    // so the loader neither clears nor appends on failure.
    std::vector<RecordedReport> reports = {{1, 1, 1, 1}};
    const std::string error = LoadRecordedReports(path, reports);
    // Every message starts with "path:line: ", and the cause is matched as a substring, so further
    // wording after it is allowed.
    const std::string where = path + ":" + std::to_string(c.line) + ": ";
    EXPECT_TRUE(error.starts_with(where)) << c.name << ": " << error;
    EXPECT_NE(error.find(c.cause), std::string::npos) << c.name << ": " << error;
    EXPECT_EQ(reports.size(), 1u) << c.name << ": a refused file gives no reports";
  }
}

// The device list asks only whether a file is a mouse's recording: a libinput
// record file is read up to its mouse's first report, however long it is. Read
// whole, the same file is read as a stream, and what lies after the mouse's
// reports (here a second mouse) is refused by the time the reports end.
TEST(RecordingFile, TheDeviceListReadsOnlyTheStartOfALibinputRecord) {
  // Twenty thousand one-report frames of Mouse A make the text far longer than 16 KiB, and Mouse B
  // after them makes the file invalid only once the whole is read.
  std::string frames;
  for (int k = 0; k < 20000; ++k) {
    const std::string at = "[0, " + std::to_string(1000 + k) + ", ";
    frames += "  - evdev:\n    - " + at + "2, 0, 5]\n    - " + at + "0, 0, 0]\n";
  }
  const std::string text = "version: 1\ndevices:\n" +
                           LibinputDevice("Mouse A", kMouseCodes, frames) +
                           LibinputDevice("Mouse B", kMouseCodes, kOneFrame);
  {
    auto stream = std::make_unique<std::istringstream>(text);
    // The raw pointer stays valid only while opened owns the stream, which is why both live in
    // this block; tellg then shows how far the reader consumed.
    std::istringstream* in = stream.get();
    OpenedRecording opened =
        ReaderOfRecording(std::move(stream), "long.yml", {}, RecordingScope::kFirstReport);
    RecordedReport first;
    EXPECT_TRUE(opened.reader->Next(first)) << opened.reader->error();
    EXPECT_EQ(opened.reader->device().name, "Mouse A");
    // With RecordingScope::kFirstReport the first report and the device name come from within the
    // first 16 KiB, so the second mouse is never reached.
    EXPECT_LE(static_cast<std::size_t>(in->tellg()), 16u * 1024) << "of " << text.size();
  }
  // Opened with the default scope, the same text is streamed: all 20000 reports come out first,
  // and the two-mice fault is reported only after them.
  OpenedRecording opened =
      ReaderOfRecording(std::make_unique<std::istringstream>(text), "long.yml");
  RecordedReport report;
  int reports = 0;
  while (opened.reader->Next(report)) ++reports;
  EXPECT_EQ(reports, 20000);
  EXPECT_NE(opened.reader->error().find("the file holds 2 devices with relative X and Y motion"),
            std::string::npos)
      << opened.reader->error();
}

TEST_F(MalformedRecordings, AFileThatCannotBeOpenedSaysWhy) {
  std::vector<RecordedReport> reports;
  // A directory and an absent path are refused before any content is read, so their messages carry
  // the path but no line number.
  EXPECT_EQ(LoadRecordedReports(folder_.path().string(), reports),
            folder_.path().string() + ": is a directory");
  const std::string absent = (folder_.path() / "absent.events").string();
  EXPECT_TRUE(LoadRecordedReports(absent, reports).starts_with(absent + ": cannot be opened"));
}

}  // namespace
}  // namespace mqt
