/*
 * Checks how ParseDeviceList turns the lines of a device list file into "ID  :  description"
 * entries, and how ReadDeviceListFile retries an unreadable file. Only IDs beginning with an
 * exact-case HID\VID prefix are kept, and reserved models are dropped unless NB mode is on. Each
 * parser case compares the whole result vector, so order and duplicates count. The reader tests
 * use a fake file store and a fake clock, so each retry moves simulated time forward instead of
 * sleeping. One case feeds the parser exactly what FormatDeviceListFile writes.
 */
#include "devices/device_list.h"

#include <gtest/gtest.h>

#include "base/device_list_format.h"
#include "support/device_fakes.h"

namespace mqt {
namespace {

using Lines = std::vector<std::string>;

// One parser case: the input lines, whether NB mode is on, and the entries expected, in output
// order.
struct ListCase {
  const char* what;
  Lines lines;
  bool nb_mode;
  Lines expected;
};

TEST(ParseDeviceList, FollowsTheFileLayout) {
  const std::string header = "Class \"Mouse\": Mice and other pointing devices";
  // The expected entries show the output form: ID, two blanks, colon, two blanks, then the trimmed
  // description. A description is cut at its own first colon, so "Mouse: model 7" becomes "Mouse".
  // A first line without the class marker loses its first 8 characters before it is read.
  const ListCase cases[] = {
      {"empty file", {}, false, {}},
      {"header only", {header}, false, {}},
      {"one mouse",
       {header, "HID\\VID_F0A1&PID_C077\\7&1A2B&0&0000 : USB Optical Mouse"},
       false,
       {"HID\\VID_F0A1&PID_C077\\7&1A2B&0&0000  :  USB Optical Mouse"}},
      {"blanks around the colon are optional",
       {header, "HID\\VID_1111&PID_2222\\1:Plain", "HID\\VID_1111&PID_2222\\2   :   Wide  "},
       false,
       {"HID\\VID_1111&PID_2222\\1  :  Plain", "HID\\VID_1111&PID_2222\\2  :  Wide"}},
      {"first line without the class marker is read from its 9th character",
       {"12345678HID\\VID_1111&PID_2222\\1 : Header mouse"},
       false,
       {"HID\\VID_1111&PID_2222\\1  :  Header mouse"}},
      {"first line shorter than 9 characters", {"Mice"}, false, {}},
      {"header holding a device ID yields it",
       {"Class \"Mouse\"  Mice HID\\VID_1111&PID_2222\\7&1 : Header mouse",
        "HID\\VID_3333&PID_4444\\1 : Second"},
       false,
       {"HID\\VID_1111&PID_2222\\7&1  :  Header mouse", "HID\\VID_3333&PID_4444\\1  :  Second"}},
      {"header whose text after the marker is the ID",
       {"Class \"Mouse\": HID\\VID_1111&PID_2222\\7 : Right after"},
       false,
       {"HID\\VID_1111&PID_2222\\7  :  Right after"}},
      {"header whose ID does not begin with HID\\VID is not a device",
       {"Class \"Mouse\": Mice HID\\PNP0F13 : no"},
       false,
       {}},
      {"class marker at the very end", {"Class \"Mouse\""}, false, {}},
      {"description holding a colon is cut there",
       {header, "HID\\VID_1111&PID_2222\\1 : Mouse: model 7"},
       false,
       {"HID\\VID_1111&PID_2222\\1  :  Mouse"}},
      {"lower-case hid is not listed",
       {header, "hid\\vid_1111&pid_2222\\1 : lower", "Hid\\VID_1111&PID_2222\\2 : mixed"},
       false,
       {}},
      {"PS/2 mice, other devices and blank lines are dropped",
       {header, "ACPI\\PNP0F13\\4&2F94427B&0 : PS/2 Compatible Mouse", "", "   ",
        "garbage without colon", "HID\\VID_1111&PID_2222\\1 : Kept"},
       false,
       {"HID\\VID_1111&PID_2222\\1  :  Kept"}},
      {"order kept, duplicates kept",
       {header, "HID\\VID_2222&PID_0001\\1 : B", "HID\\VID_1111&PID_0001\\1 : A",
        "HID\\VID_2222&PID_0001\\1 : B"},
       false,
       {"HID\\VID_2222&PID_0001\\1  :  B", "HID\\VID_1111&PID_0001\\1  :  A",
        "HID\\VID_2222&PID_0001\\1  :  B"}},
      {"reserved models left out without NB mode",
       {header, "HID\\VID_F0C3&PID_0001\\1 : TouchPad",
        "HID\\VID_F0C3&PID_0007\\1 : Pointing Stick", "HID\\VID_F0C3&PID_0003\\1 : Other touchpad"},
       false,
       {"HID\\VID_F0C3&PID_0003\\1  :  Other touchpad"}},
      {"reserved models listed in NB mode",
       {header, "HID\\VID_F0C3&PID_0001\\1 : TouchPad", "HID\\VID_F0C3&PID_0002\\1 : Integrated"},
       true,
       {"HID\\VID_F0C3&PID_0001\\1  :  TouchPad", "HID\\VID_F0C3&PID_0002\\1  :  Integrated"}},
      {"reserved models compare with exact case",
       {header, "HID\\VID_f0c3&PID_0001\\1 : lower-case vendor"},
       false,
       {"HID\\VID_f0c3&PID_0001\\1  :  lower-case vendor"}},
  };
  // The whole vector is compared, so an extra, missing or reordered entry fails the case.
  for (const ListCase& c : cases) {
    EXPECT_EQ(ParseDeviceList(c.lines, c.nb_mode), c.expected) << c.what;
  }
}

// The exact-case check covers only the HID\VID start of the ID; a mixed-case instance part such as
// "REC_swing" is kept as written.
TEST(ParseDeviceList, ReadsWhatTheListingToolWrites) {
  const Lines file = FormatDeviceListFile({{"HID\\VID_0000&PID_0001\\SIMULATED", "Simulated mouse"},
                                           {"HID\\VID_0000&PID_0002\\REC_swing", "Recording"}});
  EXPECT_EQ(ParseDeviceList(file, false),
            (Lines{"HID\\VID_0000&PID_0001\\SIMULATED  :  Simulated mouse",
                   "HID\\VID_0000&PID_0002\\REC_swing  :  Recording"}));
}

// failing_reads counts the reads that fail before one succeeds; 0 means the first read works.
struct ReadCase {
  const char* what;
  bool exists;
  int failing_reads;  // -1: never readable
  std::size_t expected_lines;
  bool gives_up_in_time;
};

TEST(ReadDeviceListFile, RetriesAnUnreadableFileForABoundedTime) {
  const std::string path = "c:\\DevList.txt";
  const ReadCase cases[] = {
      {"missing file", false, 0, 0, true},
      {"readable at once", true, 0, 2, true},
      {"readable after three tries", true, 3, 2, true},
      {"never readable", true, -1, 0, true},
  };
  for (const ReadCase& c : cases) {
    testing::FakeFileStore files;
    testing::FakeRetryClock clock;
    // The file holds a header and one mouse, so expected_lines of 2 counts raw lines read, not
    // parsed mice.
    if (c.exists) files.files[path] = {"header", "HID\\VID_1111&PID_2222\\1 : A"};
    files.failing_reads[path] = c.failing_reads;
    const auto start = clock.now;
    EXPECT_EQ(ReadDeviceListFile(files, clock, path).lines.size(), c.expected_lines) << c.what;
    // Simulated time may pass the read limit by at most one retry interval, so even a
    // never-readable file gives up within that bound.
    EXPECT_LE(clock.now - start, kDeviceListReadLimit + kDeviceListRetryInterval) << c.what;
    // Each failed read is followed by exactly one sleep, so three failures give three sleeps.
    if (c.failing_reads > 0) {
      EXPECT_EQ(clock.sleeps, c.failing_reads) << c.what;
    }
  }
}

TEST(ReadDeviceListFile, StopsWhenTheFileDisappearsWhileRetrying) {
  const std::string path = "c:\\DevList.txt";
  testing::FakeFileStore files;
  files.files[path] = {"header"};
  files.failing_reads[path] = -1;
  // The clock empties the store on every sleep, so the file is gone by the first retry.
  struct VanishingClock : testing::FakeRetryClock {
    testing::FakeFileStore* files;
    void Sleep(std::chrono::milliseconds d) override {
      FakeRetryClock::Sleep(d);
      files->files.clear();
    }
  } clock;
  clock.files = &files;
  const DeviceListRead read = ReadDeviceListFile(files, clock, path);
  EXPECT_TRUE(read.lines.empty());
  EXPECT_EQ(read.problem, "");  // gone, as if never there
  // One sleep shows the reader checks for the file again after each wait and stops at once when it
  // has disappeared.
  EXPECT_EQ(clock.sleeps, 1);
}

}  // namespace
}  // namespace mqt
