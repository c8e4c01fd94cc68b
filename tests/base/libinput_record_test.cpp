#include "base/libinput_record.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "base/evdev_frames.h"

namespace mqt {
namespace {

RecordedReport At(std::int64_t microseconds, int dx, int dy) {
  return {kEvdevFrequency, microseconds, dx, dy};
}

// A recording of a keyboard and a mouse made together, as libinput record
// writes it (shortened), with keys a reader does not know and hid reports
// between the frames.
const char* const kKeyboardAndMouse = R"(# libinput record
version: 1
ndevices: 2
libinput:
  version: "1.22.1"
  git: "unknown"
system:
  os: "debian:12"
  kernel: "6.1.0"
  dmi: "dmi:bvnMade-up:"
devices:
- node: /dev/input/event3
  evdev:
    # Name: Kestrel Keyboard
    name: "Kestrel Keyboard"
    id: [3, 61601, 2, 272]
    codes:
      0: [0, 1, 4, 17, 20] # EV_SYN
      1: [1, 2, 3, 4] # EV_KEY
    properties: []
  udev:
    properties:
    - ID_INPUT=1
    - ID_INPUT_KEYBOARD=1
  events:
  - evdev:
    - [  0,      5,   1,   2,       1] # EV_KEY / KEY_1                  1
    - [  0,      5,   0,   0,       0] # ------------ SYN_REPORT (0) ---------- +0ms
- node: /dev/input/event5
  evdev:
    # Name: Kestrel Bench Mouse
    name: "Kestrel Bench Mouse"
    id: [3, 61601, 7, 273]
    codes:
      0: [0, 1, 2, 3, 4] # EV_SYN
      1: [272, 273, 274] # EV_KEY
      2: [0, 1, 8, 11] # EV_REL
    properties: []
  hid: [5, 1, 9, 2]
  udev:
    properties:
    - ID_INPUT=1
    - ID_INPUT_MOUSE=1
  quirks:
  - AttrFutureKey=1
  events:
  # Current time is 10:00:00
  - evdev:
    - [  0,      1,   2,   0,       4] # EV_REL / REL_X                  4
    - [  0,      1,   2,   1,      -2] # EV_REL / REL_Y                 -2
    - [  0,      1,   0,   0,       0] # ------------ SYN_REPORT (0) ---------- +0ms
  - hid:
      time: [0, 900]
      hidraw2: [1, 2, 3]
  - evdev:
    - [  0,   1000,   1, 272,       1] # EV_KEY / BTN_LEFT               1
    - [  0,   1000,   0,   0,       0] # ------------ SYN_REPORT (0) ---------- +1ms
  - evdev:
    - [  0,   2000,   2,   0,       3]
    - [  0,   2000,   2,   0,       2]
    - [  0,   2003,   0,   0,       0]
  - evdev:
    - [  0,   3000,   2,   0,       1]
    - [  0,   3100,   0,   3,       0] # SYN_DROPPED
    - [  0,   3500,   2,   1,       9]
    - [  0,   3500,   0,   0,       0]
  - evdev:
    - [  1,      7,   2,   1,       1]
    - [  1,      7,   0,   0,       0]
)";

// Of the devices the one with relative X and Y motion; its frames summed as a
// live node's are, each stamped with its SYN_REPORT; the frames an overflow
// cut left out and counted; unknown keys and hid reports passed over.
TEST(LibinputRecord, TheMouseFramesBecomeReports) {
  std::istringstream in(kKeyboardAndMouse);
  LibinputRecordReader reader(in, "bench.yml");
  std::vector<RecordedReport> reports;
  RecordedReport report;
  while (reader.Next(report)) reports.push_back(report);
  ASSERT_EQ(reader.error(), "");
  EXPECT_EQ(reports,
            (std::vector<RecordedReport>{At(1, 4, -2), At(2003, 5, 0), At(1'000'007, 0, 1)}));
  EXPECT_EQ(reader.lost_frames(), 2);
  EXPECT_EQ(reader.device(), (RecordedDevice{"Kestrel Bench Mouse", 3, 61601, 7, 273}));
}

struct ReadWhole {
  std::vector<RecordedReport> reports;
  RecordedDevice device;
  std::int64_t lost_frames = 0;
  std::string error;
  bool streamed = false;
};

ReadWhole Read(const std::string& text) {
  std::istringstream in(text);
  LibinputRecordReader reader(in, "bench.yml");
  ReadWhole read;
  RecordedReport report;
  if (reader.ReadHeader()) read.streamed = reader.streamed();
  while (reader.Next(report)) read.reports.push_back(report);
  read.device = reader.device();
  read.lost_frames = reader.lost_frames();
  read.error = reader.error();
  return read;
}

// A file as libinput record lays it out is read as a stream, line by line,
// to exactly what the YAML reader makes of it; the same file behind a
// document marker, which the line reader leaves to the YAML reader, is the
// reference. A fault (here one in each place a line can hold one) ends the
// stream and the YAML reader words it, at the same line, by the time the
// reports end.
TEST(LibinputRecord, TheStreamReadsWhatTheYamlReaderReads) {
  const std::string whole = kKeyboardAndMouse;
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = whole;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  struct Case {
    const char* what;
    std::string text;
    bool streamed;
  };
  const Case cases[] = {
      {"as libinput record writes it", whole, true},
      {"a flow mapping in the header", replaced("system:\n  os:", "system: {a: 1}\nx:\n  os:"),
       false},
      {"a control byte where nobody reads", replaced("- ID_INPUT_MOUSE=1", "- ID_\x01INPUT"),
       false},
      {"an event of four numbers", replaced("[  1,      7,   2,   1,       1]", "[1, 7, 2, 1]"),
       true},
      {"an event out of range", replaced("[  1,      7,   2,   1,       1]", "[1, 7, 99, 1, 1]"),
       true},
      {"a frame cut short", replaced("    - [  1,      7,   0,   0,       0]\n", ""), true},
      {"a second mouse", whole + whole.substr(whole.find("- node: /dev/input/event5")), true},
      {"an escaped name", replaced("\"Kestrel Bench Mouse\"", "\"Kestrel\\tBench\""), false},
      {"the version after the devices", replaced("version: 1\n", "") + "version: 1\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ReadWhole streamed = Read(c.text);
    const ReadWhole reference = Read("---\n" + c.text);
    EXPECT_EQ(streamed.streamed, c.streamed);
    EXPECT_FALSE(reference.streamed);
    // A refused file gives no reports read whole; as a stream, those before
    // the fault have gone by when it is found.
    if (reference.error.empty()) {
      EXPECT_EQ(streamed.reports, reference.reports);
      EXPECT_EQ(streamed.device, reference.device);
      EXPECT_EQ(streamed.lost_frames, reference.lost_frames);
    }
    // The reference's lines are one further on.
    std::string error = reference.error;
    if (const std::size_t colon = error.find(':'); colon != std::string::npos) {
      const std::size_t end = error.find(':', colon + 1);
      if (end != std::string::npos) {
        const int line = std::stoi(error.substr(colon + 1, end - colon - 1));
        error = error.substr(0, colon + 1) + std::to_string(line - 1) + error.substr(end);
      }
    }
    EXPECT_EQ(streamed.error, error);
  }
}

}  // namespace
}  // namespace mqt
