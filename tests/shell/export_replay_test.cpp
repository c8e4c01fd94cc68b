// A test exported as an evemu recording and replayed through an emulated
// evdev node tests as the original did. In umockdev's test bed (the test runs
// under umockdev-wrapper) a mouse's event node is emulated; the station's
// capture reads it as it reads a real mouse's node (EvdevSource, frame by
// frame, the kernel's stamps). The original test is fed the events of a mouse;
// File > Export recording writes it; the export's events, read by the tests'
// own evemu reader as evemu-play reads them, are written into a second node
// and tested again.
#include <fcntl.h>
#include <linux/input.h>
#include <poll.h>
#include <umockdev.h>
#include <unistd.h>

#include <QAction>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <atomic>
#include <fstream>
#include <thread>

#include "base/capture_recording.h"
#include "platform/capture_driver/evdev_source.h"
#include "platform/host_evidence_store.h"
#include "support/evemu_events.h"
#include "support/main_window_ui.h"
#include "support/test_station.h"
#include "support/usb_mouse_recording.h"

namespace mqt {

namespace {

using testing::Event;
using testing::TestStation;
using testing::WaitUntil;

// Whatever mouse is chosen, the one at the emulated node `node`, opened as
// the capture opens a real mouse's node once libevdev has checked it.
struct NodeMouse : CaptureSourceProvider {
  std::string node;
  bool CaptureInterfacePresent() override { return true; }
  std::vector<BoundReportSource> OpenSourcesOf(std::string_view instance_id) override {
    std::vector<BoundReportSource> bound;
    const int fd = ::open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    bound.push_back({std::string(instance_id),
                     fd >= 0
                         ? std::unique_ptr<ReportSource>(std::make_unique<EvdevSource>(fd, node))
                         : std::make_unique<FailedSource>(node + ": cannot be opened")});
    return bound;
  }
};

// Writes events into an emulated node from a thread of its own, as a mouse
// hands them to the kernel, until all are written or it is told to stop.
class NodeFeeder {
 public:
  NodeFeeder(int fd, std::vector<input_event> events)
      : events_(std::move(events)), thread_([this, fd] { Run(fd); }) {}
  ~NodeFeeder() {
    stop_ = true;
    thread_.join();
  }

 private:
  void Run(int fd) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    const auto* bytes = reinterpret_cast<const char*>(events_.data());
    const std::size_t size = events_.size() * sizeof(input_event);
    for (std::size_t at = 0; at < size && !stop_;) {
      const ssize_t n = ::write(fd, bytes + at, size - at);
      if (n > 0) {
        at += static_cast<std::size_t>(n);
        continue;
      }
      pollfd wait{fd, POLLOUT, 0};
      ::poll(&wait, 1, 20);
    }
  }

  std::vector<input_event> events_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// The frames of reports as a node hands them out: REL_X and REL_Y where not
// zero, then SYN_REPORT, at the report's microsecond.
std::vector<input_event> EventsOf(const std::vector<RecordedReport>& reports) {
  std::vector<input_event> events;
  for (const RecordedReport& r : reports) {
    const std::int64_t us = r.timestamp / (r.frequency / 1'000'000);
    if (r.dx != 0) events.push_back(Event(us, EV_REL, REL_X, r.dx));
    if (r.dy != 0) events.push_back(Event(us, EV_REL, REL_Y, r.dy));
    events.push_back(Event(us, EV_SYN, SYN_REPORT, 0));
  }
  return events;
}

std::vector<input_event> EventsOfFile(const std::string& path) {
  std::string error;
  std::vector<input_event> events = testing::ReadEvemuEvents(path, error);
  if (!error.empty()) qWarning("%s", error.c_str());
  return events;
}

bool SameTimeline(const SampleTimeline& a, const SampleTimeline& b) {
  if (a.sample_count != b.sample_count) return false;
  for (int i = 0; i < a.sample_count; ++i) {
    const SampleSlot& x = a.entries[static_cast<std::size_t>(i)];
    const SampleSlot& y = b.entries[static_cast<std::size_t>(i)];
    if (x.valid != y.valid ||
        (x.valid == 1 && (x.dx != y.dx || x.dy != y.dy || x.interval_ms != y.interval_ms ||
                          x.elapsed_ms != y.elapsed_ms))) {
      return false;
    }
  }
  return true;
}

// What the operator sees of a result.
struct Result {
  QString score;
  QString grade;
  std::unique_ptr<SampleTimeline> timeline;
  std::vector<std::string> messages;
};

}  // namespace

class ExportReplayTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void cleanupTestCase();
  void exportedTestReplaysThroughANodeAsTheOriginal_data();
  void exportedTestReplaysThroughANodeAsTheOriginal();

 private:
  // A made-up mouse's event node in the test bed; returns its path.
  std::string AddNode();

  UMockdevTestbed* bed_ = nullptr;
  int next_node_ = 70;
};

void ExportReplayTest::initTestCase() {
  bed_ = umockdev_testbed_new();
  QVERIFY2(umockdev_in_mock_environment(), "run the test under umockdev-wrapper");
}

void ExportReplayTest::cleanupTestCase() {
  if (bed_ != nullptr) g_object_unref(bed_);
}

std::string ExportReplayTest::AddNode() {
  const int n = next_node_++;
  const std::string event = "event" + std::to_string(n);
  const std::string description =
      "P: /devices/pci0000:00/0000:00:14.0/usb1/1-" + std::to_string(n) + "/input/input" +
      std::to_string(n) + "/" + event + "\nN: input/" + event + "\nE: DEVNAME=/dev/input/" + event +
      "\nE: SUBSYSTEM=input\nE: ID_INPUT=1\nE: ID_INPUT_MOUSE=1\n"
      "A: dev=13:" +
      std::to_string(n) + "\n";
  GError* error = nullptr;
  const bool added = umockdev_testbed_add_from_string(bed_, description.c_str(), &error);
  if (!added) qWarning("%s", error != nullptr ? error->message : "not added");
  if (error != nullptr) g_error_free(error);
  return "/dev/input/" + event;
}

void ExportReplayTest::exportedTestReplaysThroughANodeAsTheOriginal_data() {
  QTest::addColumn<int>("rate");  // 0: the smooth sensor's recording
  QTest::newRow("125 Hz, scored") << 0;
  QTest::newRow("1000 Hz") << 1000;
  QTest::newRow("8000 Hz, combined per millisecond") << 8000;
}

void ExportReplayTest::exportedTestReplaysThroughANodeAsTheOriginal() {
  QFETCH(int, rate);
  QTemporaryDir data;
  std::vector<input_event> mouse;
  if (rate == 0) {
    CaptureRecording smooth;
    QCOMPARE(
        LoadCaptureRecording(std::string(MQT_FIXTURES_DIR) + "/analysis/smooth-sensor.csv", smooth),
        std::string());
    mouse = EventsOf(smooth.reports);
  } else {
    const std::string path = data.filePath("mouse.events").toStdString();
    // Two seconds: more than a test takes (it ends after about one), and
    // never more than the driver's queue holds while the feed outruns it.
    std::ofstream(path) << testing::UsbMouseEvemu(rate, 2.0, /*overflow=*/false);
    mouse = EventsOfFile(path);
  }

  HostEvidenceStore evidence(data.filePath("evidence").toStdString());
  NodeMouse node_mouse;
  TestStation station;
  station.context.evidence_store = &evidence;
  station.sources = &node_mouse;
  station.Create();
  station.Ready();
  station.main->show();

  const auto run = [&](const std::string& node, std::vector<input_event> events) {
    node_mouse.node = node;
    const int feed = umockdev_testbed_get_dev_fd(bed_, node.c_str());
    Ui(station.main).tb_Record->click();
    NodeFeeder feeder(feed, std::move(events));
    // The test ends by itself once its timeline is full.
    const bool ended = WaitUntil([&] { return station.main->Station().Settled(); }, 60000);
    Result result{Ui(station.main).lb_Score->text(),
                  Ui(station.main).lb_ScoreA->text(),
                  std::make_unique<SampleTimeline>(station.context.timeline),
                  {}};
    for (const auto& m : station.prompter.messages) result.messages.push_back(m.text);
    station.prompter.messages.clear();
    return ended ? std::move(result) : Result{};
  };

  const Result original = run(AddNode(), std::move(mouse));
  QVERIFY(original.timeline);
  QVERIFY(original.timeline->sample_count > 900);
  // What the verdict said, for the replay to say again; no capture lost anything.
  for (const std::string& message : original.messages)
    QVERIFY(message.find("lost") == std::string::npos);
  if (rate == 0) QCOMPARE(original.score, QString("92"));

  const std::string exported = data.filePath("exported.events").toStdString();
  station.save_dialog.answer = exported;
  Ui(station.main).mm_ExportRecording->trigger();
  QVERIFY(station.prompter.messages.empty());

  const Result replayed = run(AddNode(), EventsOfFile(exported));
  QVERIFY(replayed.timeline);
  QCOMPARE(replayed.score, original.score);
  QCOMPARE(replayed.grade, original.grade);
  QVERIFY(SameTimeline(*replayed.timeline, *original.timeline));
  const auto joined = [](const std::vector<std::string>& lines) {
    QStringList all;
    for (const std::string& line : lines) all << QString::fromStdString(line);
    return all.join(" | ");
  };
  QCOMPARE(joined(replayed.messages), joined(original.messages));
}

}  // namespace mqt

QTEST_MAIN(mqt::ExportReplayTest)
#include "export_replay_test.moc"
