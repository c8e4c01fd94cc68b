/*
 * Tests reading and writing evemu text recordings. EvemuRecordingReader reads device lines such as
 * N:, I:, B: and A: into an EvemuDevice, and turns E: event lines into RecordedReports frame by
 * frame. Next yields one report at a time until it returns false, and error(), lost_frames() and
 * device() then tell what happened. WriteEvemuRecording writes reports out in the same format, so
 * a recording round-trips through the reader.
 */
#include "base/evemu_recording.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace mqt {
namespace {

struct Read {
  std::vector<RecordedReport> reports;
  std::string error;
  std::int64_t lost = 0;
  EvemuDevice device;
};

// Drains the reader, then takes its error, lost-frame count and device description.
Read ReadText(const std::string& text) {
  std::istringstream in(text);
  EvemuRecordingReader reader(in, "mouse.events");
  Read read;
  RecordedReport report;
  while (reader.Next(report)) read.reports.push_back(report);
  read.error = reader.error();
  read.lost = reader.lost_frames();
  read.device = reader.device();
  return read;
}

// Builds an expected report whose stamp is in microseconds with kEvdevFrequency.
RecordedReport At(std::int64_t microseconds, int dx, int dy) {
  return {kEvdevFrequency, microseconds, dx, dy};
}

// The description evemu-record 1.3 writes for a three-button mouse, shortened
// to the lines a reader meets.
const std::string kMouseHeader =
    "# EVEMU 1.3\n"
    "# Kernel: 6.1.0\n"
    "# Input device name: \"Kestrel Bench Mouse\"\n"
    "# Supported events:\n"
    "#   Event type 2 (EV_REL)\n"
    "N: Kestrel Bench Mouse\n"
    "I: 0003 f0a1 0007 0111\n"
    "P: 00 00 00 00 00 00 00 00\n"
    "B: 00 0b 00 00 00 00 00 00 00\n"
    "B: 01 00 00 00 00 00 00 00 00\n"
    "B: 01 00 00 00 00 00 00 00 00\n"
    "B: 01 00 00 00 00 00 00 00 00\n"
    "B: 01 00 00 00 00 00 00 00 00\n"
    "B: 01 00 00 07 00 00 00 00 00\n"
    "B: 02 03 01 00 00 00 00 00 00\n"
    "B: 03 00 00 00 00 00 00 00 00\n"
    "B: 04 10 00 00 00 00 00 00 00\n"
    "################################\n"
    "#      Waiting for events      #\n"
    "################################\n";

// Frames become reports as the live node's frames do: REL_X and REL_Y summed
// up to SYN_REPORT and stamped with its time, buttons-only frames no report,
// the frame an overflow cut left out and counted.
TEST(EvemuRecording, FramesBecomeReportsAsOnALiveNode) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<RecordedReport> reports;
    std::int64_t lost;
  };
  // In the first case the frame at 0.000001 gives At(1, 4, -2). The frame at 0.008003 has no REL_X
  // or REL_Y and gives nothing. REL_X 3 and 2 sum to 5, stamped with the SYN_REPORT at 0.008011,
  // giving At(8011, 5, 0).
  const Case cases[] = {
      {"format 1.3 with its event descriptions",
       kMouseHeader + "E: 0.000001 0002 0000 0004\t# EV_REL / REL_X                4\n"
                      "E: 0.000001 0002 0001 -002\t# EV_REL / REL_Y                -2\n"
                      "E: 0.000001 0000 0000 0000\t# ------------ SYN_REPORT (0) ---------- +0ms\n"
                      "E: 0.008003 0004 0004 589825\n"
                      "E: 0.008003 0001 0110 0001\n"
                      "E: 0.008003 0000 0000 0000\n"
                      "E: 0.008010 0002 0000 0003\n"
                      "E: 0.008010 0002 0000 0002\n"
                      "E: 0.008011 0000 0000 0000\n",
       {At(1, 4, -2), At(8011, 5, 0)},
       0},
      {"no description at all, as evemu-record -e writes",
       "E: 1329846856.201613 0002 0001 -1\n"
       "E: 1329846856.201621 0000 0000 0\n"
       "\n"
       "E: 1329846856.227090 0002 0000 2\r\n"
       "E: 1329846856.227097 0000 0000 0\r\n",
       {At(1329846856201621, 0, -1), At(1329846856227097, 2, 0)},
       0},
      {"format 1.0: no version line, five numbers to an axis",
       "N: Corvid Tablet Mouse\nI: 0005 f0b2 0002 0001\nB: 02 03 00 00 00 00 00 00 00\n"
       "A: 08 0 255 0 0\n"
       "E: 5.000000 0002 0000 1\nE: 5.000000 0000 0000 0\n",
       {At(5'000'000, 1, 0)},
       0},
      {"an overflow: the cut frame and the one ending after it are left out",
       "E: 0.001000 0002 0000 1\nE: 0.001000 0000 0000 0\n"
       "E: 0.002000 0002 0000 1\nE: 0.002100 0000 0003 0\n"
       "E: 0.002500 0002 0000 7\nE: 0.002500 0000 0000 0\n"
       "E: 0.003000 0002 0001 1\nE: 0.003000 0000 0000 0\n",
       {At(1000, 1, 0), At(3000, 0, 1)},
       2},
  };
  for (const Case& c : cases) {
    const Read read = ReadText(c.text);
    EXPECT_EQ(read.error, "") << c.what;
    EXPECT_EQ(read.reports, c.reports) << c.what;
    // In the overflow case two frames are lost: the REL_X at 0.002000 cut by the event at
    // 0.002100, and the frame ending at 0.002500 after it.
    EXPECT_EQ(read.lost, c.lost) << c.what;
  }
  // Name comes from the N: line; vendor and product are the second and third numbers of the I:
  // line.
  const Read described = ReadText(cases[0].text);
  EXPECT_EQ(described.device.name, "Kestrel Bench Mouse");
  EXPECT_EQ(described.device.vendor, 0xf0a1);
  EXPECT_EQ(described.device.product, 0x0007);
}

// Everything a test can hold survives the round trip: zero movement, a clock
// that steps back, the extremes of a count. A counter faster than evdev's
// keeps its stamps to the nearest microsecond.
TEST(EvemuRecording, WrittenReportsReadBackTheSame) {
  // The fourth stamp lies before the third, so the writer must keep a clock that steps back.
  const std::vector<RecordedReport> reports = {
      At(5'000'000, 3, -1), At(5'001'000, 0, 0),         At(5'002'000, 0, 7),
      At(5'001'500, -4, 0), At(5'010'000, INT32_MAX, 1), At(6'000'000, INT32_MIN, -9),
  };
  std::ostringstream out;
  WriteEvemuRecording(out, {"Acme Export", 3, 0xf0aa, 0x0001, 0}, reports);
  const Read read = ReadText(out.str());
  ASSERT_EQ(read.error, "");
  ASSERT_EQ(read.reports.size(), reports.size());
  // The written times start at the earliest stamp, so 5'000'000 is taken off each one.
  for (std::size_t k = 0; k < reports.size(); ++k) {
    // Times count from the earliest report.
    EXPECT_EQ(read.reports[k], At(reports[k].timestamp - 5'000'000, reports[k].dx, reports[k].dy))
        << k;
  }
  EXPECT_EQ(read.device.name, "Acme Export");
  EXPECT_EQ(read.device.vendor, 0xf0aa);

  std::ostringstream fine;
  // Each stamp is rounded to the microsecond on its own: 7'000'000'400 to 7'000'000 and
  // 7'001'000'600 to 7'001'001. The second report thus reads back at 1001, not the 1000 that the
  // 1'000'200 gap alone would round to.
  WriteEvemuRecording(fine, {},
                      {{1'000'000'000, 7'000'000'400, 1, 1}, {1'000'000'000, 7'001'000'600, 1, 1}});
  const Read rounded = ReadText(fine.str());
  ASSERT_EQ(rounded.error, "");
  EXPECT_EQ(rounded.reports, (std::vector<RecordedReport>{At(0, 1, 1), At(1001, 1, 1)}));
}

}  // namespace
}  // namespace mqt
