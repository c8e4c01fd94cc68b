// A simulated 8000 Hz mouse, in real time, through the whole capture
// pipeline: capture driver, capture loop with its pause after reads, the
// reports combined per millisecond, and record placement on the capture's
// own thread with the interval lines passed to the window's thread (tests one
// after another, as the Continue option runs them), or record dump with the
// dump file written as it runs and a blocking hand-over of each line (a
// continuous capture). The interval lines go into a memo that keeps as many
// lines as the expert console's. With a busy time the window's thread is
// held busy that many milliseconds out of every hundred (a box, a slow
// repaint). Prints what was read per second, what was lost, the driver's
// peak backlog, how long the window's thread had to wait for its turn, and
// the resident memory at the start and the end.
//   bench_fast_mouse [test|continuous] [seconds] [reports per second] [busy ms]
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/prompter.h"
#include "capture/continue_capture_thread.h"
#include "capture/mou_wave_thread.h"
#include "platform/capture_driver/capture_driver.h"
#include "platform/device_ids.h"
#include "shell/expert_console.h"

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

// The window side of a test, called on the capture thread: the interval
// lines of each batch passed to the memo on the window's thread, as the
// session passes them, counting the records placed.
class CountingSink final : public PlacementSink {
 public:
  explicit CountingSink(QPlainTextEdit& memo) : memo_(memo) {}
  std::atomic<std::int64_t> placed{0};
  void AddIntervalLine(std::string_view line) override {
    if (!lines_.isEmpty()) lines_ += u'\n';
    lines_ += QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
  }
  void ShowPlaced() override {
    if (lines_.isEmpty()) return;
    QMetaObject::invokeMethod(
        &memo_, [memo = &memo_, lines = std::move(lines_)] { memo->appendPlainText(lines); },
        Qt::QueuedConnection);
    lines_.clear();
  }
  void CloseBanner() override {}
  bool RealtimeDisplay() override { return true; }
  void DrawRealtimeStrokes(int, int, int) override {}
  void SetGaugePosition(int) override { ++placed; }
  std::string OperatorMode() override { return "Expert"; }

 private:
  QPlainTextEdit& memo_;
  QString lines_;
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

// What the captures of one run add up to.
struct Totals {
  std::int64_t read = 0;
  std::int64_t records = 0;
  int captures = 0;
  int ended_by_themselves = 0;
  CaptureLosses losses;
  std::int64_t peak_backlog = 0;
  ReportCombining combining;

  void Add(const CaptureOutcome& outcome, std::int64_t reports_read) {
    read += reports_read;
    ++captures;
    if (outcome.end == CaptureEnd::OwnerEnded) ++ended_by_themselves;
    losses.dropped_by_system += outcome.losses.dropped_by_system;
    losses.queue_overflow += outcome.losses.queue_overflow;
    losses.malformed += outcome.losses.malformed;
    peak_backlog = std::max(peak_backlog, outcome.peak_backlog);
    if (outcome.combining.combined) combining = outcome.combining;
  }
};

// Notes each test's outcome, on the window's thread: the completion comes
// on the capture thread.
class ChainedTests final : public TestCompletionOwner {
 public:
  explicit ChainedTests(QObject& window) : window_(window) {}
  std::function<void(const CaptureOutcome&)> on_completion;
  void TestCompletion(const CaptureOutcome& outcome, const CapturedReports&) override {
    QMetaObject::invokeMethod(
        &window_, [this, outcome] { on_completion(outcome); }, Qt::QueuedConnection);
  }

 private:
  QObject& window_;
};

int Run(bool continuous, int seconds, int rate, int busy_ms) {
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
  QPlainTextEdit memo;
  memo.setMaximumBlockCount(TExpert::kIntervalLinesKept);

  Totals totals;
  CountingSink sink(memo);
  ChainedTests completion(memo);
  QPointer<CaptureThread> thread;
  QEventLoop loop;
  QElapsedTimer elapsed;
  bool time_up = false;
  const long rss_start = ResidentKilobytes();
  long rss_peak = rss_start;

  // The next test starts once the last one's thread has let the device go,
  // as the Continue option starts it.
  std::function<void()> start_test = [&] {
    const TestCaptureLinks links{timeline, carry, sink, completion, prompter, "bench"};
    thread =
        StartMouWaveThread(links, {8, 964, 8}, OpenCaptureDevice(driver, 0, kSimulatedInstanceId))
            .thread;
    if (!thread) return loop.quit();
    QObject::connect(
        thread.data(), &QObject::destroyed, &loop, [&] { time_up ? loop.quit() : start_test(); },
        Qt::QueuedConnection);
  };
  if (continuous) {
    const ContinueCaptureLinks links{
        timeline,
        carry,
        [&](std::string_view line) {
          memo.appendPlainText(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
        },
        prompter,
        "bench",
        {dir.filePath("MouseData.txt").toStdString()},
        [&](const CaptureOutcome& o) { totals.Add(o, thread ? thread->ReportsRead() : 0); }};
    thread =
        StartContinueCapture(links, 8, OpenCaptureDevice(driver, 0, kSimulatedInstanceId)).thread;
    if (thread) QObject::connect(thread.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
  } else {
    completion.on_completion = [&](const CaptureOutcome& o) {
      totals.Add(o, thread ? thread->ReportsRead() : 0);
    };
    start_test();
  }
  if (!thread) return 1;
  elapsed.start();

  // How late a 10 ms tick of the window's thread comes: what the operator
  // would feel as the window hanging.
  std::vector<double> waits_ms;
  QElapsedTimer since_tick;
  since_tick.start();
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] {
    waits_ms.push_back(static_cast<double>(since_tick.nsecsElapsed()) / 1e6 - 10.0);
    since_tick.restart();
  });
  tick.start(10);
  // The window's thread held busy busy_ms out of every 100 ms.
  QTimer busy;
  QObject::connect(&busy, &QTimer::timeout, [busy_ms] {
    QElapsedTimer held;
    held.start();
    while (held.elapsed() < busy_ms) {
    }
  });
  if (busy_ms > 0) busy.start(100);
  QTimer memory;
  QObject::connect(&memory, &QTimer::timeout,
                   [&] { rss_peak = std::max(rss_peak, ResidentKilobytes()); });
  memory.start(1000);
  long rss_end = 0;
  double capture_seconds = 0;
  QTimer::singleShot(seconds * 1000, [&] {
    rss_end = ResidentKilobytes();
    capture_seconds = static_cast<double>(elapsed.nsecsElapsed()) / 1e9;
    time_up = true;
    if (thread) {
      thread->RequestStop();
    } else {
      loop.quit();
    }
  });
  loop.exec();
  if (totals.captures == 0) return 1;
  totals.records = continuous ? totals.combining.records : sink.placed.load();

  std::sort(waits_ms.begin(), waits_ms.end());
  const double longest = waits_ms.empty() ? 0 : std::max(0.0, waits_ms.back());
  const double p99 = waits_ms.empty() ? 0 : std::max(0.0, waits_ms[waits_ms.size() * 99 / 100]);
  std::printf("capture:          %s\n", continuous ? "continuous (record dump, dump file)"
                                                   : "tests one after another (record placement)");
  std::printf("mouse:            simulated, %d reports/s, real time, %d s\n", rate, seconds);
  std::printf(
      "window's thread:  %s\n",
      busy_ms > 0 ? (std::to_string(busy_ms) + " ms busy in every 100 ms").c_str() : "free");
  std::printf("reports made:     %lld\n", static_cast<long long>(made.load()));
  std::printf("reports read:     %lld (%.0f per second)\n", static_cast<long long>(totals.read),
              static_cast<double>(totals.read) / capture_seconds);
  std::printf("%s %lld (%.0f per second)\n", continuous ? "records dumped:  " : "records placed:  ",
              static_cast<long long>(totals.records),
              static_cast<double>(totals.records) / capture_seconds);
  if (!continuous) {
    std::printf("tests:            %d, %d ended by themselves with a full timeline\n",
                totals.captures, totals.ended_by_themselves);
  }
  std::printf("combined:         %s, measured %lld reports/s\n",
              totals.combining.combined ? "per millisecond" : "no",
              static_cast<long long>(totals.combining.measured_rate_hz));
  std::printf("lost:             %lld (system %lld, queue full %lld, unreadable %lld)\n",
              static_cast<long long>(totals.losses.Total()),
              static_cast<long long>(totals.losses.dropped_by_system),
              static_cast<long long>(totals.losses.queue_overflow),
              static_cast<long long>(totals.losses.malformed));
  std::printf("peak backlog:     %lld reports\n", static_cast<long long>(totals.peak_backlog));
  std::printf("window waited:    %.1f ms at most, 99%% of ticks within %.1f ms\n", longest, p99);
  std::printf("resident memory:  %ld kB at the start, %ld kB at the end, %ld kB at most\n",
              rss_start, rss_end, rss_peak);
  return totals.losses.Total() == 0 ? 0 : 2;
}

}  // namespace
}  // namespace mqt

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const bool continuous = argc > 1 && std::string(argv[1]) == "continuous";
  const int seconds = argc > 2 ? std::stoi(argv[2]) : 60;
  const int rate = argc > 3 ? std::stoi(argv[3]) : 8000;
  const int busy_ms = argc > 4 ? std::stoi(argv[4]) : 0;
  return mqt::Run(continuous, seconds, rate, busy_ms);
}
