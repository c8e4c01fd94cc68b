// A simulated 8000 Hz mouse, in real time, through the whole capture
// pipeline: capture driver, capture loop with its pause after reads,
// blocking hand-over to the user-interface thread, and record placement (a
// test) or record dump with the dump file written as it runs (a continuous
// capture). Prints what was read per second, what was lost, the driver's
// peak backlog and the resident memory at the start and the end.
//   bench_fast_mouse [test|continuous] [seconds] [reports per second]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <string>

#include "capture/ContinueCaptureUnit.h"
#include "capture/MouWaveThreadUnit.h"
#include "platform/capture_driver/capture_driver.h"
#include "platform/device_ids.h"
#include "platform/prompter.h"

namespace mqt {
namespace {

long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

class SilentPrompter final : public Prompter {
 public:
  MsgResult MessageBox(const std::string& text, const std::string&, MsgButtons, MsgIcon) override {
    std::fprintf(stderr, "message: %s\n", text.c_str());
    return MsgResult::Ok;
  }
  std::optional<std::string> InputBox(const std::string&, const std::string&,
                                      const std::string&) override {
    return std::nullopt;
  }
};

// The window side of a test, counting what reaches it.
class CountingSink final : public PlacementSink {
 public:
  std::int64_t placed = 0;
  void AddIntervalLine(std::string_view) override {}
  void CloseBanner() override {}
  bool RealtimeDisplay() override { return true; }
  void DrawRealtimeStrokes(int, int, int) override {}
  void SetGaugePosition(int) override { ++placed; }
  std::string OperatorMode() override { return "Expert"; }
};

class NoteCompletion final : public TestCompletionOwner {
 public:
  std::optional<CaptureOutcome> outcome;
  void TestCompletion(const CaptureOutcome& o, const CapturedReports&) override { outcome = o; }
};

// The simulated mouse, counting the reports it makes.
class CountingSource final : public ReportSource {
 public:
  CountingSource(std::unique_ptr<ReportSource> inner, std::atomic<std::int64_t>& made)
      : inner_(std::move(inner)), made_(made) {}
  SourceEvent Next() override {
    SourceEvent event = inner_->Next();
    if (event.kind == SourceEvent::Kind::Report) ++made_;
    return event;
  }
  void Stop() override { inner_->Stop(); }
  bool RealTime() const override { return inner_->RealTime(); }

 private:
  std::unique_ptr<ReportSource> inner_;
  std::atomic<std::int64_t>& made_;
};

int Run(bool continuous, int seconds, int rate) {
  std::atomic<std::int64_t> made{0};
  SimulatedMouseProvider simulated({.report_rate_hz = rate}, Pacing::RealTime);
  FunctionSourceProvider provider(
      [] { return true; },
      [&](std::string_view instance_id) {
        std::vector<BoundReportSource> sources = simulated.OpenSourcesOf(instance_id);
        for (BoundReportSource& s : sources)
          s.source = std::make_unique<CountingSource>(std::move(s.source), made);
        return sources;
      });
  CaptureDriver driver(provider);
  SampleTimeline timeline;
  SlotCarry carry;
  SilentPrompter prompter;
  QTemporaryDir dir;

  std::int64_t read = 0;
  std::optional<CaptureOutcome> outcome;
  CountingSink sink;
  NoteCompletion completion;
  QPointer<CaptureThread> thread;
  const long rss_start = ResidentKilobytes();
  long rss_peak = rss_start;
  auto device = OpenCaptureDevice(driver, 0, kSimulatedInstanceId);
  if (continuous) {
    ContinueCaptureLinks links{timeline,
                               carry,
                               [&](std::string_view) { ++read; },
                               prompter,
                               "bench",
                               {dir.filePath("MouseData.txt").toStdString()},
                               [&](const CaptureOutcome& o) { outcome = o; }};
    thread = StartContinueCapture(links, 8, std::move(device)).thread;
  } else {
    const TestCaptureLinks links{timeline, carry, sink, completion, prompter, "bench"};
    thread = StartMouWaveThread(links, {8, 964, 8}, std::move(device)).thread;
  }
  if (!thread) return 1;

  QEventLoop loop;
  QElapsedTimer elapsed;
  elapsed.start();
  QTimer memory;
  QObject::connect(&memory, &QTimer::timeout,
                   [&] { rss_peak = std::max(rss_peak, ResidentKilobytes()); });
  memory.start(1000);
  long rss_end = 0;
  double capture_seconds = 0;
  QTimer::singleShot(seconds * 1000, [&] {
    rss_end = ResidentKilobytes();
    capture_seconds = static_cast<double>(elapsed.nsecsElapsed()) / 1e9;
    thread->RequestStop();
  });
  QObject::connect(thread.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
  loop.exec();
  if (!continuous) {
    outcome = completion.outcome;
    read = sink.placed;
  } else {
    read += 3;  // the first three records write no interval line
  }
  if (!outcome) return 1;

  std::printf("capture:          %s\n",
              continuous ? "continuous (record dump, dump file)" : "test (record placement)");
  std::printf("mouse:            simulated, %d reports/s, real time, %d s\n", rate, seconds);
  std::printf("reports made:     %lld\n", static_cast<long long>(made.load()));
  std::printf("reports read:     %lld (%.0f per second)\n", static_cast<long long>(read),
              static_cast<double>(read) / capture_seconds);
  std::printf("lost:             %lld (system %lld, queue full %lld, unreadable %lld)\n",
              static_cast<long long>(outcome->losses.Total()),
              static_cast<long long>(outcome->losses.dropped_by_system),
              static_cast<long long>(outcome->losses.queue_overflow),
              static_cast<long long>(outcome->losses.malformed));
  std::printf("peak backlog:     %lld reports\n", static_cast<long long>(outcome->peak_backlog));
  std::printf("resident memory:  %ld kB at the start, %ld kB at the end, %ld kB at most\n",
              rss_start, rss_end, rss_peak);
  return outcome->losses.Total() == 0 ? 0 : 2;
}

}  // namespace
}  // namespace mqt

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const bool continuous = argc > 1 && std::string(argv[1]) == "continuous";
  const int seconds = argc > 2 ? std::stoi(argv[2]) : 60;
  const int rate = argc > 3 ? std::stoi(argv[3]) : 8000;
  return mqt::Run(continuous, seconds, rate);
}
