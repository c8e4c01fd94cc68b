#include "base/evemu_recording.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace mqt {
namespace {

struct Read {
  std::vector<RecordedReport> reports;
  std::string error;
  std::int64_t lost = 0;
  RecordedDevice device;
};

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
    EXPECT_EQ(read.lost, c.lost) << c.what;
  }
  const Read described = ReadText(cases[0].text);
  EXPECT_EQ(described.device.name, "Kestrel Bench Mouse");
  EXPECT_EQ(described.device.vendor, 0xf0a1);
  EXPECT_EQ(described.device.product, 0x0007);
}

// Everything a test can hold survives the round trip: zero movement, a clock
// that steps back, the extremes of a count, where each report lies within
// its second. A counter faster than evdev's keeps its stamps to the nearest
// microsecond.
TEST(EvemuRecording, WrittenReportsReadBackTheSame) {
  const std::vector<RecordedReport> reports = {
      At(5'000'300, 3, -1), At(5'001'000, 0, 0),         At(5'002'000, 0, 7),
      At(5'001'500, -4, 0), At(5'010'000, INT32_MAX, 1), At(6'000'000, INT32_MIN, -9),
  };
  std::ostringstream out;
  WriteEvemuRecording(out, {"Acme Export\nsecond line", 3, 0xf0aa, 0x0001, 0}, reports);
  const Read read = ReadText(out.str());
  ASSERT_EQ(read.error, "");
  ASSERT_EQ(read.reports.size(), reports.size());
  for (std::size_t k = 0; k < reports.size(); ++k) {
    // Times count from the whole second before the earliest report.
    EXPECT_EQ(read.reports[k], At(reports[k].timestamp - 5'000'000, reports[k].dx, reports[k].dy))
        << k;
  }
  EXPECT_EQ(read.device.name, "Acme Export second line") << "the name stays one line";
  EXPECT_EQ(read.device.vendor, 0xf0aa);

  std::ostringstream fine;
  WriteEvemuRecording(fine, {},
                      {{1'000'000'000, 7'000'000'400, 1, 1}, {1'000'000'000, 7'001'000'600, 1, 1}});
  const Read rounded = ReadText(fine.str());
  ASSERT_EQ(rounded.error, "");
  EXPECT_EQ(rounded.reports, (std::vector<RecordedReport>{At(0, 1, 1), At(1001, 1, 1)}));
}

// What evemu-device and evemu-play read of an export, through evemu's own
// library: the device it creates (name, IDs, REL_X and REL_Y, the buttons)
// and the events it plays, to the microsecond.
TEST(EvemuRecording, EvemusOwnLibraryReadsTheExport) {
  void* library = dlopen("libevemu.so.3", RTLD_NOW);
  if (library == nullptr) GTEST_SKIP() << "libevemu is not installed (evemu-tools)";
  struct evemu_device;
  const auto symbol = [&](const char* name) { return dlsym(library, name); };
  const auto evemu_new = reinterpret_cast<evemu_device* (*)(const char*)>(symbol("evemu_new"));
  const auto evemu_read = reinterpret_cast<int (*)(evemu_device*, FILE*)>(symbol("evemu_read"));
  const auto evemu_get_name =
      reinterpret_cast<const char* (*)(const evemu_device*)>(symbol("evemu_get_name"));
  const auto evemu_get_id_vendor =
      reinterpret_cast<int (*)(const evemu_device*)>(symbol("evemu_get_id_vendor"));
  const auto evemu_has_event =
      reinterpret_cast<int (*)(const evemu_device*, int, int)>(symbol("evemu_has_event"));
  const auto evemu_read_event =
      reinterpret_cast<int (*)(FILE*, input_event*)>(symbol("evemu_read_event"));
  const auto evemu_delete = reinterpret_cast<void (*)(evemu_device*)>(symbol("evemu_delete"));
  ASSERT_TRUE(evemu_new && evemu_read && evemu_get_name && evemu_get_id_vendor && evemu_has_event &&
              evemu_read_event && evemu_delete);

  std::ostringstream out;
  WriteEvemuRecording(out, {"Acme Export", 3, 0xf0aa, 0x0001, 0},
                      {At(1'000'000, 3, -1), At(1'000'125, 0, 2), At(1'000'250, 0, 0)});
  const std::string text = out.str();
  FILE* file = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
  ASSERT_NE(file, nullptr);
  evemu_device* device = evemu_new(nullptr);
  ASSERT_GT(evemu_read(device, file), 0);
  EXPECT_STREQ(evemu_get_name(device), "Acme Export");
  EXPECT_EQ(evemu_get_id_vendor(device), 0xf0aa);
  for (const auto& [type, code] : {std::pair{EV_REL, REL_X},
                                   {EV_REL, REL_Y},
                                   {EV_KEY, BTN_LEFT},
                                   {EV_KEY, BTN_MIDDLE},
                                   {EV_SYN, SYN_REPORT}}) {
    EXPECT_TRUE(evemu_has_event(device, type, code)) << type << " " << code;
  }
  std::vector<std::string> events;
  input_event event{};
  while (evemu_read_event(file, &event) > 0) {
    events.push_back(std::to_string(event.input_event_sec) + "." +
                     std::to_string(event.input_event_usec) + " " + std::to_string(event.type) +
                     " " + std::to_string(event.code) + " " + std::to_string(event.value));
  }
  EXPECT_EQ(events, (std::vector<std::string>{"0.0 2 0 3", "0.0 2 1 -1", "0.0 0 0 0", "0.125 2 1 2",
                                              "0.125 0 0 0", "0.250 2 0 0", "0.250 0 0 0"}));
  evemu_delete(device);
  std::fclose(file);
  dlclose(library);
}

}  // namespace
}  // namespace mqt
