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
  EXPECT_EQ(reader.device_name(), "Kestrel Bench Mouse");
}

}  // namespace
}  // namespace mqt
