// Production mode with mice that udev reports, in umockdev's test bed (the
// test runs under umockdev-wrapper): a mouse plugged in while the mode is on
// is chosen at once, through the station's own device-change notification,
// listing and device list, and a scan then tests it, its reports read from
// its emulated event node.
#include <fcntl.h>
#include <linux/input.h>
#include <umockdev.h>
#include <unistd.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <cmath>

#include "base/device_entry.h"
#include "platform/capture_driver/evdev_source.h"
#include "platform/device_change_event.h"
#include "platform/device_change_monitor.h"
#include "platform/driver_setup/present_mice.h"
#include "platform/driver_setup/udev_mice.h"
#include "shell/settings_table.h"
#include "shell/step_clock.h"
#include "support/csv_fields.h"
#include "support/main_window_ui.h"
#include "support/test_station.h"

using namespace mqt;
using namespace mqt::testing;

namespace {

// A made-up USB mouse of the model under test in the test bed: its input
// device and its event node, as the kernel and udev's input rules give them.
std::string MouseDescription(const std::string& port, const std::string& input,
                             const std::string& event, int minor) {
  const std::string input_path =
      "/devices/pci0000:00/0000:00:14.0/usb1/" + port + "/" + port + ":1.0/input/" + input;
  return "P: " + input_path +
         "\nE: SUBSYSTEM=input\nE: ID_INPUT=1\nE: ID_INPUT_MOUSE=1\n"
         "A: name=Kestrel K2 Optical Mouse\nA: phys=usb-0000:00:14.0-" +
         port.substr(2) +
         "/input0\nA: uniq=\nA: id/bustype=0003\nA: id/vendor=f0a1\nA: id/product=c077\n\nP: " +
         input_path + "/" + event + "\nN: input/" + event + "\nE: DEVNAME=/dev/input/" + event +
         "\nE: SUBSYSTEM=input\nE: ID_INPUT=1\nE: ID_INPUT_MOUSE=1\nA: dev=13:" +
         std::to_string(minor) + "\n";
}

// A hand swinging the mouse: `count` reports 8 ms apart from report `first`
// on, each an EV_REL X and Y and a SYN_REPORT, stamped as the kernel stamps.
std::vector<input_event> Swing(int first, int count) {
  std::vector<input_event> events;
  const auto hand = [](int k) { return std::lround(-300.0 * std::cos(k * 2 * M_PI / 75.0)); };
  for (int k = first; k < first + count; ++k) {
    const long long us = 50'000'000LL + 8'000LL * k;
    input_event e{};
    e.input_event_sec = us / 1'000'000;
    e.input_event_usec = us % 1'000'000;
    e.type = EV_REL;
    e.code = REL_X;
    e.value = static_cast<std::int32_t>(hand(k + 1) - hand(k));
    events.push_back(e);
    e.code = REL_Y;
    e.value = k % 3 - 1;
    events.push_back(e);
    e.type = EV_SYN;
    e.code = SYN_REPORT;
    e.value = 0;
    events.push_back(e);
  }
  return events;
}

// The station of a production line whose mice are the test bed's: the
// listing tool's file written from udev as the tool writes it (every mouse
// shown with the capture filter on), the capture reading the chosen mouse's
// event node.
struct BedStation : TestStation {
  UMockdevTestbed* bed = umockdev_testbed_new();
  FunctionSourceProvider nodes{
      [] { return true; },
      [](std::string_view instance_id) {
        std::vector<BoundReportSource> bound;
        for (const RealMouse& mouse : EnumerateRealMice()) {
          if (mouse.instance_id != instance_id) continue;
          for (const std::string& node : mouse.event_nodes) {
            const int fd = ::open(node.c_str(), O_RDONLY | O_NONBLOCK);
            if (fd >= 0)
              bound.push_back({mouse.instance_id, std::make_unique<EvdevSource>(fd, node)});
          }
        }
        return bound;
      }};

  BedStation() {
    sources = &nodes;
    settings.values[std::string(kSettingProduction)] = "1";
    device_files.raw["/config/models.txt"] =
        "Kestrel K2: lowest-score=60 usb-id=VID_F0A1&PID_C077\n";
    context.models_path = "/config/models.txt";
    context.read_file = [this](const std::string& path) { return device_files.Read(path); };
    context.host_name = "line-3";
    context.local_time = [] { return LocalDateTime{2026, 12, 11, 14, 3, 22}; };
    prompter.input_answers = {std::string("Ana")};
    runner.on_start = [this](const std::string& command) {
      if (command.find("GetList") == std::string::npos) return;
      std::vector<std::pair<std::string, std::string>> mice;
      for (const RealMouse& mouse : EnumerateRealMice()) {
        mice.emplace_back(mouse.instance_id, std::string(kUsbFilterDescription));
      }
      device_files.files[std::string(kDeviceListFile)] = DeviceListFile(mice);
    };
    texts["VerdictPass"] = "PASS";
    texts["VerdictFail"] = "FAIL";
  }
  ~BedStation() {
    main.reset();
    g_object_unref(bed);
  }
  // Adds a mouse; the syspath of its event node.
  std::string Plug(const std::string& port, const std::string& input, const std::string& event,
                   int minor) {
    GError* error = nullptr;
    const bool added = umockdev_testbed_add_from_string(
        bed, MouseDescription(port, input, event, minor).c_str(), &error);
    if (!added) qWarning("%s", error != nullptr ? error->message : "not added");
    if (error != nullptr) g_error_free(error);
    const std::string node = "/sys/devices/pci0000:00/0000:00:14.0/usb1/" + port + "/" + port +
                             ":1.0/input/" + input + "/" + event;
    umockdev_testbed_uevent(bed, node.c_str(), "add");
    return node;
  }
};

}  // namespace

class ProductionUdevTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    ::unsetenv(kRealMiceVariable);  // the attached mice are the test bed's
  }

  void AMousePluggedInIsChosenAndTested() {
    BedStation s;
    QVERIFY2(umockdev_in_mock_environment(), "run the test under umockdev-wrapper");
    s.Plug("1-5", "input60", "event60", 96);
    // The listing tool as the station starts it: the first list.
    s.runner.on_start("GetList");
    s.Create();
    DeviceChangeMonitor changes(
        [&s] { QCoreApplication::postEvent(s.main.get(), new DeviceChangeEvent); });
    QVERIFY(changes.watching());
    s.Ready();
    QVERIFY(s.main->Station().Production() != nullptr);
    QCOMPARE(Ui(s.main).cb_Adapter->count(), 1);
    const QString first = Ui(s.main).cb_Adapter->currentText();
    QVERIFY2(first.contains("USB-0000_00_14.0-5"), qPrintable(first));

    // The next unit is plugged in beside it: udev tells the station, which
    // lists the mice again and chooses the new one.
    s.Plug("1-6", "input61", "event61", 97);
    QVERIFY(WaitUntil([&] { return Ui(s.main).TimerAdapter->isActive(); }, 10000));
    QVERIFY(s.step_clock.AdvanceUntil([&] { return Ui(s.main).cb_Adapter->count() == 2; },
                                      std::chrono::seconds(5)));
    const QString chosen = Ui(s.main).cb_Adapter->currentText();
    QVERIFY2(chosen.contains("USB-0000_00_14.0-6"), qPrintable(chosen));

    // Its serial scanned, its test reads its emulated node until the graded
    // stretch is captured.
    QTest::keyClicks(Ui(s.main).ed_Serial, "K2-000043");
    QTest::keyClick(Ui(s.main).ed_Serial, Qt::Key_Return);
    QVERIFY(s.main->Station().CaptureRunning());
    const int feed = umockdev_testbed_get_dev_fd(s.bed, "/dev/input/event61");
    QVERIFY(feed >= 0);
    int written = 0;
    QVERIFY(WaitUntil(
        [&] {
          if (s.main->Station().Settled()) return true;
          if (written < 3000) {
            const std::vector<input_event> events = Swing(written, 25);
            const auto bytes = static_cast<ssize_t>(events.size() * sizeof(input_event));
            if (::write(feed, events.data(), events.size() * sizeof(input_event)) == bytes) {
              written += 25;
            }
          }
          return false;
        },
        30000));
    QCOMPARE(Ui(s.main).lb_Verdict->text(), QString("PASS"));
    const std::string& line = s.evidence_store.log_lines.back();
    const std::vector<std::string> fields = CsvFields(line.substr(0, line.size() - 1));
    QVERIFY2(fields[1].find("USB-0000_00_14.0-6") != std::string::npos, fields[1].c_str());
    QCOMPARE(fields[8], std::string("K2-000043"));
    QCOMPARE(fields[13], std::string("PASS"));
  }
};

QTEST_MAIN(ProductionUdevTest)
#include "production_udev_test.moc"
