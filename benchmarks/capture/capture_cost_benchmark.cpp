// What the station costs to keep up with a fast mouse, against the least a
// program can spend on the same node. A feeding process hands out an 8000 Hz
// mouse's frames in real time, one frame every 125 us as a node would, to a
// minimal reader (blocking reads, frames counted) and then to the station's
// side: a continuous capture (capture driver, capture loop, reports combined
// per millisecond, record dump with its dump file, interval lines into a memo
// that keeps as many as the expert console's) and the report-rate monitor's
// hook reading its own copy of the node, its lines into the rate memo, as
// the main window has them. Prints the CPU of both and their ratio, the
// window thread's share of a core, reports per second, what was lost, the
// driver's peak backlog and the resident memory at the start and at each
// checkpoint.
//   bench_capture_cost [seconds] [reports per second] [checkpoint seconds...]
#include <QApplication>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <linux/input.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/prompter.h"
#include "capture/continue_capture_thread.h"
#include "capture/report_rate.h"
#include "platform/capture_driver/capture_driver.h"
#include "platform/capture_driver/capture_source_provider.h"
#include "platform/capture_driver/evdev_source.h"
#include "platform/device_ids.h"
#include "platform/mouse_hook.h"
#include "platform/performance_counter.h"
#include "shell/expert_console.h"
#include "shell/main_window.h"

namespace mqt {
namespace {

long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

double Seconds(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// CPU seconds of each thread of this process by name, summed per name.
std::map<std::string, double> ThreadCpuSeconds() {
  std::map<std::string, double> threads;
  const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream stat(task.path() / "stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t open = line.find('('), close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
      if (i == 14) utime = std::stod(field);
      if (i == 15) stime = std::stod(field);
    }
    threads[line.substr(open + 1, close - open - 1)] += (utime + stime) / tick;
  }
  return threads;
}

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A process that writes a swinging mouse's frames, `rate` a second in real
// time, to every one of `fds` (each stands for one open of the node), until
// `seconds` have passed or a reader goes away. Returns its id.
pid_t StartFeeder(const std::vector<int>& fds, int rate, int seconds) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  signal(SIGPIPE, SIG_IGN);
  const std::int64_t spacing_ns = 1'000'000'000 / rate;
  timespec next{};
  clock_gettime(CLOCK_MONOTONIC, &next);
  const std::int64_t frames = static_cast<std::int64_t>(seconds) * rate;
  double position = 0;
  std::int64_t sent = 0;
  for (std::int64_t i = 0; i < frames; ++i) {
    next.tv_nsec += spacing_ns;
    while (next.tv_nsec >= 1'000'000'000) next.tv_nsec -= 1'000'000'000, ++next.tv_sec;
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
    // 30 counts/ms at the peak of a 160 ms swing.
    position +=
        30.0 / (rate / 1000.0) * std::sin(2 * 3.14159265 * static_cast<double>(i) / (rate * 0.160));
    const auto x = static_cast<std::int64_t>(std::floor(position));
    const auto dx = static_cast<std::int32_t>(x - sent);
    sent = x;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    input_event events[3]{};
    for (input_event& e : events) {
      e.input_event_sec = now.tv_sec;
      e.input_event_usec = now.tv_nsec / 1000;
    }
    events[0].type = EV_REL, events[0].code = REL_X, events[0].value = dx == 0 ? 1 : dx;
    events[1].type = EV_REL, events[1].code = REL_Y, events[1].value = 1;
    events[2].type = EV_SYN, events[2].code = SYN_REPORT;
    for (int fd : fds) {
      if (::send(fd, events, sizeof events, MSG_NOSIGNAL) != sizeof events) _exit(0);
    }
  }
  _exit(0);
}

struct Node {
  int reader = -1;
  int writer = -1;
  Node() {
    int ends[2];
    ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends);
    reader = ends[0];
    writer = ends[1];
  }
};

// The least a program can do: read the node in blocking reads, count frames.
double MinimalReaderCpu(int rate, int seconds, std::int64_t& frames) {
  Node node;
  const pid_t feeder = StartFeeder({node.writer}, rate, seconds);
  ::close(node.writer);
  double cpu = 0;
  std::thread reader([&] {
    const double start = Seconds(CLOCK_THREAD_CPUTIME_ID);
    input_event events[64];
    for (;;) {
      const ssize_t got = ::read(node.reader, events, sizeof events);
      if (got <= 0) break;
      for (ssize_t i = 0; i < got / static_cast<ssize_t>(sizeof(input_event)); ++i) {
        if (events[i].type == EV_SYN && events[i].code == SYN_REPORT) ++frames;
      }
    }
    cpu = Seconds(CLOCK_THREAD_CPUTIME_ID) - start;
  });
  reader.join();
  waitpid(feeder, nullptr, 0);
  ::close(node.reader);
  return cpu;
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

int Run(int seconds, int rate, std::vector<int> checkpoints) {
  // A minute tells the reader's share of a core well enough.
  const int minimal_seconds = std::min(seconds, 60);
  std::int64_t minimal_frames = 0;
  std::printf("minimal reader:   %d s of %d frames/s ...\n", minimal_seconds, rate);
  std::fflush(stdout);
  const double minimal_cpu = MinimalReaderCpu(rate, minimal_seconds, minimal_frames);
  const double minimal_share = minimal_cpu / minimal_seconds;

  // The station: one open of the node for the capture, one for the hook.
  Node capture_node, hook_node;
  const pid_t feeder = StartFeeder({capture_node.writer, hook_node.writer}, rate, seconds + 2);
  ::close(capture_node.writer);
  ::close(hook_node.writer);
  FunctionSourceProvider provider(
      [] { return true; },
      [&] {
        std::vector<BoundReportSource> sources;
        sources.push_back({std::string(kSimulatedInstanceId),
                           std::make_unique<EvdevSource>(capture_node.reader, "bench-node")});
        return sources;
      });
  CaptureDriver driver(provider);
  SampleTimeline timeline;
  SlotCarry carry;
  SilentPrompter prompter;
  QTemporaryDir dir;
  QPlainTextEdit interval_memo;
  interval_memo.setMaximumBlockCount(TExpert::kIntervalLinesKept);
  QPlainTextEdit rate_memo;
  rate_memo.setMaximumBlockCount(TMainForm::kRateLinesKept);
  ReportRateMonitor monitor(PerformanceCounter::kFrequency);
  MouseHookParts parts;
  parts.mice = [] {
    PresentMouse mouse;
    mouse.instance_id = std::string(kSimulatedInstanceId);
    mouse.event_nodes = {"/dev/input/event-bench"};
    return std::vector<PresentMouse>{mouse};
  };
  parts.open_node = [&](const std::string&) { return OpenedEventNode{hook_node.reader, true}; };
  parts.watch_desktop = [](MoveHandler) { return std::unique_ptr<MotionWatch>(); };
  std::string rate_text;
  std::unique_ptr<MouseHook> hook = InstallMouseHook(
      [&](std::int64_t counter) {
        const RateStepResult result = monitor.Step(true, counter);
        if (result.rate_text) rate_text = *result.rate_text;
        if (result.report_line)
          rate_memo.appendPlainText(QString::fromStdString(*result.report_line));
      },
      {}, parts);

  CaptureOutcome outcome;
  std::int64_t read = 0;
  QPointer<CaptureThread> thread;
  const ContinueCaptureLinks links{timeline,
                                   carry,
                                   [&](std::string_view line) {
                                     interval_memo.appendPlainText(QString::fromUtf8(
                                         line.data(), static_cast<qsizetype>(line.size())));
                                   },
                                   prompter,
                                   "bench",
                                   {dir.filePath("MouseData.txt").toStdString()},
                                   [&](const CaptureOutcome& o) {
                                     outcome = o;
                                     read = thread ? thread->ReportsRead() : 0;
                                   }};
  const double wall_start = Seconds(CLOCK_MONOTONIC);
  const double process_start = ProcessCpuSeconds();
  const double window_start = Seconds(CLOCK_THREAD_CPUTIME_ID);
  thread =
      StartContinueCapture(links, 8, OpenCaptureDevice(driver, 0, kSimulatedInstanceId)).thread;
  if (!thread) return 1;
  QEventLoop loop;
  QObject::connect(thread.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
  std::printf("resident memory:  %ld kB at 0 s\n", ResidentKilobytes());
  std::fflush(stdout);
  for (const int at : checkpoints) {
    QTimer::singleShot(at * 1000, [at] {
      std::printf("resident memory:  %ld kB at %d s\n", ResidentKilobytes(), at);
      std::fflush(stdout);
    });
  }
  double station_cpu = 0, window_cpu = 0, wall = 0;
  QTimer::singleShot(seconds * 1000, [&] {
    station_cpu = ProcessCpuSeconds() - process_start;
    window_cpu = Seconds(CLOCK_THREAD_CPUTIME_ID) - window_start;
    wall = Seconds(CLOCK_MONOTONIC) - wall_start;
    for (const auto& [name, cpu] : ThreadCpuSeconds())
      std::printf("thread %-16s %.2f s of CPU\n", name.c_str(), cpu);
    if (thread) thread->RequestStop();
  });
  loop.exec();
  hook.reset();
  kill(feeder, SIGTERM);
  waitpid(feeder, nullptr, 0);

  std::printf("mouse:            %d frames/s on a node, real time, %d s\n", rate, seconds);
  std::printf("minimal reader:   %lld frames in %d s, %.2f s of CPU (%.1f%% of a core)\n",
              static_cast<long long>(minimal_frames), minimal_seconds, minimal_cpu,
              100 * minimal_share);
  std::printf(
      "station:          %.2f s of CPU in %.0f s (%.1f%% of a core), %.1fx the minimal reader\n",
      station_cpu, wall, 100 * station_cpu / wall, station_cpu / wall / minimal_share);
  std::printf("window thread:    %.2f s of CPU (%.1f%% of a core)\n", window_cpu,
              100 * window_cpu / wall);
  std::printf("reports read:     %lld (%.0f per second)\n", static_cast<long long>(read),
              static_cast<double>(read) / wall);
  std::printf("records dumped:   %lld, rate monitor shows %s\n",
              static_cast<long long>(outcome.combining.records), rate_text.c_str());
  std::printf("lost:             %lld (system %lld, queue full %lld, unreadable %lld)\n",
              static_cast<long long>(outcome.losses.Total()),
              static_cast<long long>(outcome.losses.dropped_by_system),
              static_cast<long long>(outcome.losses.queue_overflow),
              static_cast<long long>(outcome.losses.malformed));
  std::printf("peak backlog:     %lld reports\n", static_cast<long long>(outcome.peak_backlog));
  return outcome.losses.Total() == 0 ? 0 : 2;
}

}  // namespace
}  // namespace mqt

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const int seconds = argc > 1 ? std::stoi(argv[1]) : 60;
  const int rate = argc > 2 ? std::stoi(argv[2]) : 8000;
  std::vector<int> checkpoints;
  for (int i = 3; i < argc; ++i) checkpoints.push_back(std::stoi(argv[i]));
  QApplication app(argc, argv);
  return mqt::Run(seconds, rate, checkpoints);
}
