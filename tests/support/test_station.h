#pragma once

// The main window with the banner and the expert console it drives, on fakes,
// with the capture driver behind a source provider the test chooses.

#include <QEventLoop>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

#include "platform/capture_driver/capture_driver.h"
#include "platform/capture_driver/replay_source.h"
#include "shell/expert_console.h"
#include "shell/main_window.h"
#include "shell/progress_banner.h"
#include "support/main_window_ui.h"
#include "support/station_fakes.h"

namespace mqt::testing {

// Runs the event loop until `done` holds or `timeout_ms` has passed. Unlike
// QTRY_*, which sleeps between event passes, the loop wakes for every
// hand-over of the capture thread, so a capture runs at full speed.
inline bool WaitUntil(const std::function<bool()>& done, int timeout_ms = 20000) {
  if (done()) return true;
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (done()) loop.quit();
  });
  poll.start(5);
  QTimer::singleShot(timeout_ms, &loop, &QEventLoop::quit);
  loop.exec();
  return done();
}

// A recording's reports as the one mouse behind the driver, whichever mouse
// is chosen, read as fast as the capture reads.
struct ReplayProvider : CaptureSourceProvider {
  std::vector<RecordedReport> reports;
  bool CaptureInterfacePresent() override { return true; }
  std::vector<BoundReportSource> OpenSourcesOf(std::string_view) override {
    std::vector<BoundReportSource> sources;
    sources.push_back(
        {"replay", std::make_unique<ReplaySource>(reports, MakeReportClock(Pacing::AsFastAsRead))});
    return sources;
  }
};

struct TestStation : FakeStation {
  // The simulated mouse, as fast as the capture reads.
  SimulatedMouseProvider simulated{SimulatedMouseOptions{}, Pacing::AsFastAsRead};
  CaptureSourceProvider* sources = &simulated;
  std::size_t queue_capacity = CaptureDriver::kQueueCapacity;
  std::unique_ptr<CaptureDriver> driver;

  // Declared after the driver: the windows, and any capture of theirs, go first.
  std::unique_ptr<TMainForm> main;
  std::unique_ptr<TProgressForm> banner;
  std::unique_ptr<TExpert> expert;

  TestStation() {
    context.capture_pause_after_read = std::chrono::microseconds(0);
    context.open_capture_device = [this](const std::string& instance_id) {
      if (!driver) driver = std::make_unique<CaptureDriver>(*sources, queue_capacity);
      return OpenCaptureDevice(*driver, 0, instance_id);
    };
  }
  void Create() {
    main = std::make_unique<TMainForm>(context);
    context.windows.MainForm = main.get();
    banner = std::make_unique<TProgressForm>(context);
    context.windows.ProgressForm = banner.get();
    expert = std::make_unique<TExpert>(context);
    context.windows.Expert = expert.get();
    expert->OnWaveRangeChange = [this] { main->cb_WaveRangeChange(); };
    expert->ChosenEntry = [this] { return main->ChosenEntry(); };
  }
  // After the splash and the start-up timers: device list built, Record enabled.
  void Ready() {
    Fire(Ui(main).TimerAlarm);
    Fire(Ui(main).TimerMouCap);
  }
  // One test, from Start until its capture has ended.
  bool RunOneTest() {
    Ui(main).tb_Record->click();
    return WaitUntil([&] { return main->Station().Settled(); });
  }
};

}  // namespace mqt::testing
