// The report-rate monitor's hook on the real path, in umockdev's test bed
// (the test runs under umockdev-wrapper): the mice enumerated through libudev
// as the capture enumerates them, their emulated event nodes opened and read,
// the rate the monitor shows, and mice plugged in and out reported by udev's
// monitor as the station's device-change notification reports them.

#include <linux/input.h>
#include <umockdev.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "capture/report_rate.h"
#include "platform/device_change_monitor.h"
#include "platform/driver_setup/present_mice.h"
#include "platform/mouse_hook.h"
#include "platform/performance_counter.h"
#include "support/pump_events.h"

namespace mqt {
namespace {

using testing::PumpUntil;

// A made-up USB mouse in the test bed: its input device and its event node,
// with what the kernel and udev's input rules give them.
std::string MouseDescription(const std::string& port, const std::string& input,
                             const std::string& event, int minor, const std::string& product) {
  const std::string input_path =
      "/devices/pci0000:00/0000:00:14.0/usb1/" + port + "/" + port + ":1.0/input/" + input;
  return "P: " + input_path +
         "\n"
         "E: SUBSYSTEM=input\n"
         "E: ID_INPUT=1\n"
         "E: ID_INPUT_MOUSE=1\n"
         "A: name=Bench Optical Mouse " +
         product +
         "\n"
         "A: phys=usb-0000:00:14.0-" +
         port.substr(2) +
         "/input0\n"
         "A: uniq=\n"
         "A: id/bustype=0003\n"
         "A: id/vendor=0e57\n"
         "A: id/product=" +
         product +
         "\n"
         "\n"
         "P: " +
         input_path + "/" + event +
         "\n"
         "N: input/" +
         event +
         "\n"
         "E: DEVNAME=/dev/input/" +
         event +
         "\n"
         "E: SUBSYSTEM=input\n"
         "E: ID_INPUT=1\n"
         "E: ID_INPUT_MOUSE=1\n"
         "A: dev=13:" +
         std::to_string(minor) + "\n";
}

class MouseHookUdevTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "test_mouse_hook_udev";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  }

  void SetUp() override {
    ::unsetenv(kRealMiceVariable);  // the attached mice are the test bed's
    bed_ = umockdev_testbed_new();
    ASSERT_TRUE(umockdev_in_mock_environment()) << "run the test under umockdev-wrapper";
  }
  void TearDown() override {
    if (bed_ != nullptr) g_object_unref(bed_);
  }

  // Adds a mouse; returns the syspath of its event node.
  std::string AddMouse(const std::string& port, const std::string& input, const std::string& event,
                       int minor, const std::string& product) {
    GError* error = nullptr;
    const bool added = umockdev_testbed_add_from_string(
        bed_, MouseDescription(port, input, event, minor, product).c_str(), &error);
    EXPECT_TRUE(added) << (error != nullptr ? error->message : "");
    if (error != nullptr) g_error_free(error);
    return "/sys/devices/pci0000:00/0000:00:14.0/usb1/" + port + "/" + port + ":1.0/input/" +
           input + "/" + event;
  }

  // The other end of an emulated node: what is written there, the node hands out.
  int Feed(const std::string& devnode) {
    return umockdev_testbed_get_dev_fd(bed_, devnode.c_str());
  }

  UMockdevTestbed* bed_ = nullptr;
};

TEST_F(MouseHookUdevTest, ReadsTheMiceUdevListsAndFollowsThemInAndOut) {
  const std::string first = AddMouse("1-5", "input60", "event60", 96, "3001");
  AddMouse("1-6", "input61", "event61", 97, "3002");

  ReportRateMonitor monitor(PerformanceCounter::kFrequency);
  std::vector<std::string> shown;
  int moves = 0;
  int source_changes = 0;
  std::unique_ptr<MouseHook> hook = InstallMouseHook(
      [&](std::int64_t counter) {
        ++moves;
        if (const auto text = monitor.Step(false, counter).rate_text) shown.push_back(*text);
      },
      [&] { ++source_changes; });
  ASSERT_EQ(hook->Source(), (RateSource{RateSource::Kind::kEvdev, 2}));

  // 100 reports a millisecond apart, written at once into the first mouse's node.
  std::vector<input_event> events;
  for (int i = 0; i < 100; ++i) {
    input_event motion{};
    motion.input_event_sec = 40;
    motion.input_event_usec = 1000 * i;
    motion.type = EV_REL;
    motion.code = REL_X;
    motion.value = i % 2 == 0 ? 4 : -4;
    input_event sync = motion;
    sync.type = EV_SYN;
    sync.code = SYN_REPORT;
    sync.value = 0;
    events.push_back(motion);
    events.push_back(sync);
  }
  const int feed = Feed("/dev/input/event60");
  ASSERT_GE(feed, 0);
  const auto bytes = static_cast<ssize_t>(events.size() * sizeof(input_event));
  ASSERT_EQ(::write(feed, events.data(), events.size() * sizeof(input_event)), bytes);
  ASSERT_TRUE(PumpUntil([&] { return moves == 100; })) << moves;
  EXPECT_EQ(shown, (std::vector<std::string>{"1000hz"}));

  // The station's device-change notification tells the hook of plugging.
  DeviceChangeMonitor changes([&] { hook->MiceChanged(); });
  ASSERT_TRUE(changes.watching());
  const std::string third = AddMouse("1-7", "input62", "event62", 98, "3003");
  umockdev_testbed_uevent(bed_, third.c_str(), "add");
  ASSERT_TRUE(PumpUntil([&] { return hook->Source().mice == 3; })) << hook->Source().Describe();

  umockdev_testbed_uevent(bed_, first.c_str(), "remove");
  umockdev_testbed_remove_device(bed_, first.c_str());
  ASSERT_TRUE(PumpUntil([&] { return hook->Source().mice == 2; })) << hook->Source().Describe();
  EXPECT_EQ(source_changes, 2);
}

}  // namespace
}  // namespace mqt
