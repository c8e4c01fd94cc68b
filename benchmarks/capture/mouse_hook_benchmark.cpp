// Moves per second that the report-rate monitor's hook handles on the
// user-interface thread: a mouse's frames fed as its event node hands them
// out, read, made into moves as the capture makes reports, and stepped
// through the monitor. An 8000 Hz mouse needs 8000 a second; the rest is what
// the windows and a running capture keep.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "capture/report_rate.h"
#include "platform/mouse_hook.h"
#include "platform/performance_counter.h"
#include "support/event_feed.h"

namespace mqt {
namespace {

void BM_HookMovesPerSecond(benchmark::State& state) {
  const int frames = static_cast<int>(state.range(0));
  std::vector<input_event> events;
  for (int i = 0; i < frames; ++i) {
    const std::int64_t t = 1'000'000 + i * 125;  // 8000 reports a second
    events.push_back(testing::Event(t, EV_REL, REL_X, i % 2 == 0 ? 5 : -5));
    events.push_back(testing::Event(t, EV_REL, REL_Y, 1));
    events.push_back(testing::Event(t, EV_SYN, SYN_REPORT, 0));
  }
  std::int64_t moves_total = 0;
  for (auto _ : state) {
    testing::EventFeed feed;
    MouseHookParts parts;
    parts.mice = [] {
      PresentMouse mouse;
      mouse.instance_id = "HID\\VID_0E57&PID_2020\\BENCH";
      mouse.event_nodes = {"/dev/input/event70"};
      return std::vector<PresentMouse>{mouse};
    };
    parts.open_node = [&](const std::string&) { return OpenedEventNode{feed.TakeReadEnd(), true}; };
    parts.watch_desktop = [](MoveHandler) { return std::unique_ptr<MotionWatch>(); };
    ReportRateMonitor monitor(PerformanceCounter::kFrequency);
    int moves = 0;
    std::unique_ptr<MouseHook> hook = InstallMouseHook(
        [&](std::int64_t counter) {
          ++moves;
          benchmark::DoNotOptimize(monitor.Step(true, counter));
        },
        {}, parts);
    feed.WriteAllThenClose(events);
    while (moves < frames) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    moves_total += moves;
  }
  state.counters["moves_per_second"] =
      benchmark::Counter(static_cast<double>(moves_total), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HookMovesPerSecond)->Arg(80'000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace mqt

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
