#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/capture_recording.h"
#include "platform/capture_driver/capture_driver.h"
#include "platform/capture_driver/capture_source_provider.h"
#include "platform/capture_driver/replay_source.h"
#include "platform/capture_driver/simulated_mouse.h"
#include "support/manual_source.h"

namespace mqt::testing {

// A capture driver on a Qt event loop for tests of the capture threads and
// what drives them: whatever mouse a capture opens is the one the test chose
// last, and `present` says whether the capture device is installed.
class ChosenMouseFixture : public ::testing::Test {
 protected:
  using Sources = std::function<std::vector<BoundReportSource>()>;

  // The hand-overs need an application object on this thread.
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "capture_test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  }

  void UseMouse(Sources sources) { sources_ = std::move(sources); }
  void UseReplay(std::vector<RecordedReport> reports, Pacing pacing) {
    UseMouse([reports, pacing] {
      std::vector<BoundReportSource> bound;
      bound.push_back({"REPLAY", std::make_unique<ReplaySource>(reports, MakeReportClock(pacing))});
      return bound;
    });
  }
  // A mouse the test feeds by hand under `instance_id`. The start request
  // opens it on the capture thread; `mouse` points to it from then on.
  void UseManualMouse(std::atomic<ManualSource*>& mouse, std::string instance_id) {
    UseMouse([&mouse, instance_id] {
      std::vector<BoundReportSource> bound;
      auto source = std::make_unique<ManualSource>();
      mouse = source.get();
      bound.push_back({instance_id, std::move(source)});
      return bound;
    });
  }

  // The simulated mouse at 1000 Hz, in real time: it moves until stopped.
  void UseSimulatedMouse() {
    UseMouse([] {
      std::vector<BoundReportSource> bound;
      bound.push_back(
          {"SIM", std::make_unique<SimulatedMouse>(SimulatedMouseOptions{.report_rate_hz = 1000},
                                                   MakeReportClock(Pacing::RealTime))});
      return bound;
    });
  }

  std::atomic<bool> present{true};
  Sources sources_;
  FunctionSourceProvider provider{[this] { return present.load(); }, [this] { return sources_(); }};
  CaptureDriver driver{provider};
};

}  // namespace mqt::testing
