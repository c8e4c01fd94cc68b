// Inputs and seconds per unit on a line, before and after production mode:
// the main window on fakes, its mouse moving in real time, each unit tested
// as an operator tests it. Before: choose the mouse in the list (two
// inputs), F9, Yes to the filter question for the first unit of a model,
// OK to each message box. After: one scan (the serial and Enter). The
// seconds are the station's, from the operator's start to the result on
// screen; the operator's own time for each input comes on top.
//   bench_unit_flow [units per case]
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/capture_driver/evdev_source.h"
#include "platform/capture_driver/simulated_mouse.h"
#include "shell/settings_table.h"
#include "shell/step_clock.h"
#include "support/device_files.h"
#include "support/evemu_events.h"
#include "support/event_feed.h"
#include "support/main_window_ui.h"
#include "support/test_station.h"

namespace mqt {
namespace {

using testing::EventFeed;
using testing::TestStation;
using testing::WaitUntil;

const std::string kUnit = "HID\\VID_F0A1&PID_C077\\USB-0000_00_14.0-2";

// A real mouse's report times (the PS/2 mouse's evemu recording, about 83
// reports a second, as irregular as it was) carrying a hand's steady swing,
// as the events its node hands out.
std::vector<input_event> RealMouseSwing() {
  std::string error;
  const std::vector<input_event> recorded = testing::ReadEvemuEvents(
      std::string(MQT_FIXTURES_DIR) + "/evdev/ps2-generic-mouse.events", error);
  if (!error.empty()) std::fprintf(stderr, "%s\n", error.c_str());
  std::vector<input_event> events;
  long long first = -1;
  long long reported = 0;
  const auto hand = [](long long us) {
    return std::llround(-300.0 * std::cos(2 * M_PI * static_cast<double>(us) / 6.0e5));
  };
  for (const input_event& e : recorded) {
    if (e.type != EV_SYN || e.code != SYN_REPORT) continue;
    const long long us = e.input_event_sec * 1'000'000LL + e.input_event_usec;
    if (first < 0) {
      first = us;
      reported = hand(0);
    }
    const long long x = hand(us - first);
    events.push_back(testing::Event(us, EV_REL, REL_X, static_cast<std::int32_t>(x - reported)));
    events.push_back(testing::Event(us, EV_SYN, SYN_REPORT, 0));
    reported = x;
  }
  return events;
}

// The unit's mouse: the simulated one in real time, or a real mouse's node
// fed its events at their own pace.
struct UnitMouse : CaptureSourceProvider {
  bool real = false;
  std::vector<input_event> swing = RealMouseSwing();
  std::unique_ptr<EventFeed> feed;
  std::thread writer;
  std::atomic<bool> stop{false};

  ~UnitMouse() override { Halt(); }
  void Halt() {
    stop = true;
    if (writer.joinable()) writer.join();
    feed.reset();
    stop = false;
  }
  bool CaptureInterfacePresent() override { return true; }
  std::vector<BoundReportSource> OpenSourcesOf(std::string_view) override {
    std::vector<BoundReportSource> bound;
    if (!real) {
      bound.push_back({kUnit, std::make_unique<class SimulatedMouse>(
                                  SimulatedMouseOptions{.report_rate_hz = 125},
                                  MakeReportClock(Pacing::RealTime))});
      return bound;
    }
    Halt();
    feed = std::make_unique<EventFeed>();
    bound.push_back({kUnit, std::make_unique<EvdevSource>(feed->TakeReadEnd(), "event-feed")});
    writer = std::thread([this] {
      const auto start = std::chrono::steady_clock::now();
      const long long first =
          swing.front().input_event_sec * 1'000'000LL + swing.front().input_event_usec;
      for (std::size_t k = 0; k + 1 < swing.size() && !stop; k += 2) {
        const long long us =
            swing[k].input_event_sec * 1'000'000LL + swing[k].input_event_usec - first;
        std::this_thread::sleep_until(start + std::chrono::microseconds(us));
        if (!feed->Write({swing[k], swing[k + 1]})) return;
      }
    });
    return bound;
  }
};

// When the last record of a test was placed (the gauge's last step reaches
// the window) and when its score was first painted.
class ScoreWatch final : public QObject {
 public:
  using Clock = std::chrono::steady_clock;
  Clock::time_point last_placed;
  std::optional<Clock::time_point> painted;

  explicit ScoreWatch(QLabel& score) : score_(score) { score.installEventFilter(this); }
  void Reset() { painted.reset(); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && !painted && score_.text() != "---") {
      painted = Clock::now();
    }
    return false;
  }

 private:
  QLabel& score_;
};

struct Line : TestStation {
  UnitMouse mouse;
  // The filter steps wait as long as on the station.
  QtStepClock qt_clock;
  int inputs = 0;

  Line(bool production, bool real_mouse, int width) {
    mouse.real = real_mouse;
    sources = &mouse;
    context.step_clock = &qt_clock;
    context.capture_pause_after_read = CaptureThread::kPauseAfterRead;
    if (production) settings.values[std::string(kSettingProduction)] = "1";
    device_files.raw["/config/models.txt"] = "Kestrel K2: lowest-score=80\n";
    context.models_path = "/config/models.txt";
    context.read_file = [this](const std::string& path) { return device_files.Read(path); };
    context.host_name = "line-3";
    prompter.input_answers = {std::string("Ana")};
    prompter.on_message = [this] { ++inputs; };   // each box takes an answer
    prompter.message_answers = {MsgResult::Yes};  // to the filter question
    // The first unit does not carry the capture filter yet; the station has
    // the filter's INF to install it from.
    device_files.files["/station/Driver\\MFilter.inf"] = testing::InfOfLength(40);
    device_files.files[std::string(kDeviceListFile)] =
        testing::DeviceListFile({{kUnit, "Kestrel K2 Optical Mouse"}});
    runner.on_start = [this](const std::string& command) {
      if (command.find("GetList") == std::string::npos || driver_setup.calls.empty()) return;
      device_files.files[std::string(kDeviceListFile)] =
          testing::DeviceListFile({{kUnit, std::string(kUsbFilterDescription)}});
    };
    Create();
    main->resize(width, 740);
    main->show();
    Ready();
    watch = std::make_unique<ScoreWatch>(*Ui(main).lb_Score);
    QObject::connect(&main->Station(), &StationSession::progressed, watch.get(),
                     [this] { watch->last_placed = ScoreWatch::Clock::now(); });
  }
  std::unique_ptr<ScoreWatch> watch;
  // Of the last unit: seconds from the start to its verdict on screen, and
  // milliseconds from its last record placed to its score painted.
  double to_verdict = 0;
  double record_to_score_ms = 0;

  // One unit as the operator tests it; the station's seconds.
  double Unit(bool production, int number) {
    QElapsedTimer clock;
    clock.start();
    watch->Reset();
    const QLabel& verdict = *Ui(main).lb_Verdict;
    const QString open = QString::fromUtf8("\u2014");
    if (production) {
      Ui(main).ed_Serial->setText(QString("K2-%1").arg(number, 6, 10, QChar('0')));
      QTest::keyClick(Ui(main).ed_Serial, Qt::Key_Return);
      ++inputs;
    } else {
      Ui(main).cb_Adapter->setCurrentIndex(0);
      inputs += 2;
      Ui(main).mm_Record->trigger();
      ++inputs;
    }
    // The test starts once the filter steps and the device list allow it
    // (they wait on real timers), then runs in real time until it ends.
    if (WaitUntil([this] { return main->Station().CaptureRunning(); }, 60000)) {
      if (production) {
        WaitUntil([&] { return verdict.text() != open; }, 60000);
        to_verdict = static_cast<double>(clock.elapsed()) / 1000.0;
      }
      WaitUntil([this] { return main->Station().Settled() && Ui(main).tb_Record->isEnabled(); },
                60000);
      if (!production) to_verdict = static_cast<double>(clock.elapsed()) / 1000.0;
      WaitUntil([this] { return watch->painted.has_value(); }, 2000);
      if (watch->painted) {
        record_to_score_ms =
            std::chrono::duration<double, std::milli>(*watch->painted - watch->last_placed).count();
      }
    }
    const double seconds = static_cast<double>(clock.elapsed()) / 1000.0;
    mouse.Halt();
    return seconds;
  }
};

}  // namespace
}  // namespace mqt

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int units = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  std::printf("%-6s %-18s %-6s %-10s %-12s %-7s %-10s %-14s %s\n", "mode", "mouse", "width",
              "positions", "inputs/unit", "s/unit", "to verdict", "record->score",
              "seconds of each unit");
  for (const bool real : {false, true}) {
    for (const int width : {1024, 1280, 1920}) {
      for (const bool production : {false, true}) {
        mqt::Line line(production, real, width);
        std::string each;
        double total = 0;
        double verdict = 0;
        double score_ms = 0;
        for (int unit = 1; unit <= units; ++unit) {
          const double seconds = line.Unit(production, unit);
          total += seconds;
          verdict += line.to_verdict;
          score_ms = std::max(score_ms, line.record_to_score_ms);
          char text[32];
          std::snprintf(text, sizeof text, "%s%.2f", unit > 1 ? " " : "", seconds);
          each += text;
        }
        char to_score[32];
        std::snprintf(to_score, sizeof to_score, "%.1f ms", score_ms);
        std::printf("%-6s %-18s %-6d %-10d %-12.2f %-7.2f %-10.2f %-14s %s\n",
                    production ? "after" : "before", real ? "real mouse's node" : "simulated mouse",
                    width, line.context.timeline.sample_count,
                    static_cast<double>(line.inputs) / units, total / units, verdict / units,
                    to_score, each.c_str());
        std::fflush(stdout);
      }
    }
  }
  return 0;
}
