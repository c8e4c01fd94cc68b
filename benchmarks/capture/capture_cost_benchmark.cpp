// What the station costs to keep up with a fast mouse, against the least a
// program can spend on the same node. A feeding process hands out an 8000 Hz
// mouse's frames, one frame every 125 us as a node would, to every open of
// the node at once: a minimal reader in a process of its own (blocking reads,
// frames counted) and the station's two opens, a capture and the
// report-rate monitor's hook. The capture is either a continuous capture
// (capture driver, capture loop, reports combined per millisecond, record
// dump with its dump file, interval lines into a memo that keeps as many as
// the expert console's) or tests one after another (placement, realtime bars
// on the wave image, interval lines, analysis and evidence at each end); the
// hook's moves go through the main window's rate display.
//
// Both sides run at the same time, so a loaded machine weighs on both alike,
// and both are counted in CPU time (their own clocks), per report: the ratio
// is the station's CPU per report read over the minimal reader's per frame.
// Prints the CPU of both, the ratio, each thread's CPU and wake-ups, the
// window thread's share of a core, reports per second, what was lost, the
// driver's peak backlog and the resident memory at the start and at each
// checkpoint.
//
//   bench_capture_cost MODE SECONDS RATE [CHECKPOINT SECONDS...]
//     MODE: continuous | test | rate (the rate monitor alone)
//   MQT_BENCH_PACE=read: frames as fast as the station takes them, stamped
//   RATE a second all the same, and no minimal reader: a run whose counts
//   do not hang on the clock, for valgrind --tool=callgrind.
#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <fcntl.h>
#include <linux/input.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/prompter.h"
#include "capture/report_rate.h"
#include "display/qimage_canvas.h"
#include "display/wave_plot.h"
#include "evidence/evidence_keeper.h"
#include "platform/capture_driver/capture_driver.h"
#include "platform/capture_driver/capture_source_provider.h"
#include "platform/capture_driver/evdev_source.h"
#include "platform/device_ids.h"
#include "platform/mouse_hook.h"
#include "platform/performance_counter.h"
#include "session/continue_session.h"
#include "session/mouse_test.h"
#include "shell/expert_console.h"
#include "shell/main_window.h"
#include "shell/rate_lines.h"
#include "support/fake_evidence_store.h"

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

struct Cost {
  double cpu = 0;           // seconds, user and system
  long long wakeups = 0;    // voluntary context switches: waits that ended
  long long preempted = 0;  // involuntary ones
};

Cost ProcessCost() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return {static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
              static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6,
          usage.ru_nvcsw, usage.ru_nivcsw};
}

// Each thread of this process by name, summed per name: CPU and wake-ups.
std::map<std::string, Cost> ThreadCosts() {
  std::map<std::string, Cost> threads;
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
    Cost& cost = threads[line.substr(open + 1, close - open - 1)];
    cost.cpu += (utime + stime) / tick;
    std::ifstream status(task.path() / "status");
    for (std::string entry; std::getline(status, entry);) {
      if (entry.rfind("voluntary_ctxt_switches:", 0) == 0)
        cost.wakeups += std::stoll(entry.substr(24));
      if (entry.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
        cost.preempted += std::stoll(entry.substr(27));
    }
  }
  return threads;
}

enum class Pace { RealTime, AsRead };

volatile sig_atomic_t feeder_stopped = 0;

// A process that waits for a byte on `go`, then writes a swinging mouse's
// frames, `rate` a second, to every one of `fds` (each stands for one open
// of the node) until `seconds` of frames are out or it is told to stop
// (SIGTERM). Real time: each frame at its moment, stamped then; a frame
// that finds an open's buffer full is lost to that open, as a node would
// lose it, and counted. As read: blocking writes as fast as the readers
// take them, stamped `rate` a second. Sends the frames lost to each open
// through `out` as it ends.
pid_t StartFeeder(const std::vector<int>& fds, int go, int out, int rate, int seconds, Pace pace) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  signal(SIGPIPE, SIG_IGN);
  signal(SIGTERM, [](int) { feeder_stopped = 1; });
  std::vector<long long> lost(fds.size(), 0);
  auto finish = [&] {
    [[maybe_unused]] const ssize_t written =
        ::write(out, lost.data(), lost.size() * sizeof(long long));
    _exit(0);
  };
  char byte = 0;
  if (::read(go, &byte, 1) != 1) _exit(0);
  const std::int64_t spacing_ns = 1'000'000'000 / rate;
  timespec next{};
  clock_gettime(CLOCK_MONOTONIC, &next);
  const std::int64_t frames = static_cast<std::int64_t>(seconds) * rate;
  double position = 0;
  std::int64_t sent = 0;
  timespec stamp = next;
  for (std::int64_t i = 0; i < frames && !feeder_stopped; ++i) {
    next.tv_nsec += spacing_ns;
    while (next.tv_nsec >= 1'000'000'000) next.tv_nsec -= 1'000'000'000, ++next.tv_sec;
    if (pace == Pace::RealTime) {
      clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
      clock_gettime(CLOCK_MONOTONIC, &stamp);
    } else {
      stamp = next;
    }
    // 30 counts/ms at the peak of a 160 ms swing.
    position +=
        30.0 / (rate / 1000.0) * std::sin(2 * 3.14159265 * static_cast<double>(i) / (rate * 0.160));
    const auto x = static_cast<std::int64_t>(std::floor(position));
    const auto dx = static_cast<std::int32_t>(x - sent);
    sent = x;
    input_event events[3]{};
    for (input_event& e : events) {
      e.input_event_sec = stamp.tv_sec;
      e.input_event_usec = stamp.tv_nsec / 1000;
    }
    events[0].type = EV_REL, events[0].code = REL_X, events[0].value = dx == 0 ? 1 : dx;
    events[1].type = EV_REL, events[1].code = REL_Y, events[1].value = 1;
    events[2].type = EV_SYN, events[2].code = SYN_REPORT;
    const int flags = MSG_NOSIGNAL | (pace == Pace::RealTime ? MSG_DONTWAIT : 0);
    for (std::size_t f = 0; f < fds.size(); ++f) {
      const ssize_t sent_bytes = ::send(fds[f], events, sizeof events, flags);
      if (sent_bytes == sizeof events) continue;
      if (sent_bytes < 0 && errno == EAGAIN) {
        ++lost[f];
        continue;
      }
      if (sent_bytes < 0 && errno == EINTR) break;
      finish();  // a reader went away
    }
  }
  // Waits to be told, so that a reader that outlasts the frames sees no end.
  while (!feeder_stopped) pause();
  finish();
  return pid;
}

struct Node {
  int reader = -1;
  int writer = -1;
  Node() {
    int ends[2];
    ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends);
    reader = ends[0];
    writer = ends[1];
    // Some seconds of frames, as a node's buffer holds some milliseconds:
    // room for the moments between two tests, when nothing reads.
    const int bytes = 8 << 20;
    ::setsockopt(writer, SOL_SOCKET, SO_SNDBUFFORCE, &bytes, sizeof bytes);
  }
};

struct MinimalResult {
  long long frames = 0;
  Cost cost;
};

// The least a program can do, in a process of its own: read the node in
// blocking reads and count frames. Sends its count and cost through `out`.
// `others`: descriptors of the parent it closes, so that its node ends when
// the feeder does.
pid_t StartMinimalReader(int node, int out, const std::vector<int>& others) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  for (int fd : others) ::close(fd);
  MinimalResult result;
  input_event events[64];
  for (;;) {
    const ssize_t got = ::read(node, events, sizeof events);
    if (got <= 0) break;
    for (ssize_t i = 0; i < got / static_cast<ssize_t>(sizeof(input_event)); ++i) {
      if (events[i].type == EV_SYN && events[i].code == SYN_REPORT) ++result.frames;
    }
  }
  result.cost = ProcessCost();
  [[maybe_unused]] const ssize_t written = ::write(out, &result, sizeof result);
  _exit(0);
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

// The station's capture of the node, either kind, with the windows' side of it.
class StationCapture {
 public:
  virtual ~StationCapture() = default;
  virtual bool Start() = 0;
  // Ends the capture; `ended` runs once it has.
  virtual void Stop(std::function<void()> ended) = 0;
  virtual std::int64_t ReportsRead() const = 0;
  virtual CaptureOutcome Outcome() const = 0;
  virtual void Describe() const = 0;
};

struct StationParts {
  CaptureDriver& driver;
  SampleTimeline& timeline;
  SlotCarry& carry;
  Prompter& prompter;
  // The expert console's AlgmAMemo.
  QPlainTextEdit& memo;
};

std::unique_ptr<CaptureDeviceChannel> OpenDevice(CaptureDriver& driver) {
  return OpenCaptureDevice(driver, 0, kSimulatedInstanceId);
}

class Continuous final : public StationCapture {
 public:
  Continuous(const StationParts& parts, const std::string& dump)
      : parts_(parts), session_(new ContinueSession(Links(parts, dump), {}, "")) {
    QObject::connect(session_, &ContinueSession::intervalLines, &parts.memo,
                     &QPlainTextEdit::appendPlainText);
    QObject::connect(session_, &ContinueSession::ended,
                     [this](const CaptureOutcome& outcome) { outcome_ = outcome; });
  }
  bool Start() override {
    session_->Start([this](const std::string&) { return OpenDevice(parts_.driver); });
    capture_ = session_->capture();
    return session_->Running();
  }
  void Stop(std::function<void()> ended) override {
    if (!capture_) return ended();
    read_ = capture_->ReportsRead();
    QObject::connect(capture_.data(), &QObject::destroyed, std::move(ended));
    session_->Stop();
  }
  std::int64_t ReportsRead() const override { return capture_ ? capture_->ReportsRead() : read_; }
  CaptureOutcome Outcome() const override { return outcome_; }
  void Describe() const override {
    std::printf("records dumped:   %lld\n", static_cast<long long>(outcome_.combining.records));
  }

 private:
  static ContinueSessionLinks Links(const StationParts& parts, const std::string& dump) {
    return {parts.timeline, parts.carry, parts.prompter, "bench", {dump}};
  }
  StationParts parts_;
  QPointer<ContinueSession> session_;
  QPointer<TContinueCapture> capture_;
  std::int64_t read_ = 0;
  CaptureOutcome outcome_;
};

// Tests one after another, as the Continue box runs them, each shown as the
// main window shows it: interval lines, realtime bars, the gauge.
class Tests final : public StationCapture {
 public:
  explicit Tests(const StationParts& parts) : parts_(parts), image_(QSize(1014, 440)) {}
  bool Start() override {
    TestSessionSettings settings;
    settings.mouse = std::string(kSimulatedInstanceId);
    settings.operator_mode = "Expert";
    settings.save_recording = false;
    const TestSessionLinks links{parts_.timeline, parts_.carry, {}};
    session_ = std::make_unique<TestSession>(links, settings);
    TestSession* shown = session_.get();
    QObject::connect(shown, &TestSession::intervalLines, &parts_.memo,
                     &QPlainTextEdit::appendPlainText);
    QObject::connect(shown, &TestSession::barsPlaced, [this](const QVector<PlacedBar>& bars) {
      for (const PlacedBar& bar : bars) DrawBars(image_, bar.x, bar.x_value, bar.y_value);
    });
    QObject::connect(shown, &TestSession::progressed, [this](int position) { gauge_ = position; });
    QObject::connect(shown, &TestSession::finished, [this](const TestSessionResult& result) {
      ++tests_;
      if (const QPointer<MouWaveThread> thread = session_->capture())
        read_ += thread->ReportsRead();
      Add(result.capture);
    });
    QObject::connect(shown, &TestSession::captureEnded, [this] {
      // The next test, once this one's capture has gone, as Continue does.
      QTimer::singleShot(0, [this] {
        if (stopping_) {
          if (ended_) ended_();
          return;
        }
        Start();
      });
    });
    return session_->Start([this](const std::string&) { return OpenDevice(parts_.driver); })
        .empty();
  }
  void Stop(std::function<void()> ended) override {
    stopping_ = true;
    ended_ = std::move(ended);
    if (session_ && session_->CaptureRunning()) {
      session_->Stop();
    } else if (ended_) {
      ended_();
    }
  }
  std::int64_t ReportsRead() const override {
    if (!session_) return read_;
    const QPointer<MouWaveThread> thread = session_->capture();
    if (!thread) return read_;
      // GCC 12 at -O2 takes the atomic load for one through a null pointer
      // (a false -Wstringop-overflow); the check above rules that out.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
    return read_ + thread->ReportsRead();
#pragma GCC diagnostic pop
  }
  CaptureOutcome Outcome() const override { return total_; }
  void Describe() const override {
    std::printf("tests:            %d finished, %lld records placed in all\n", tests_,
                static_cast<long long>(total_.combining.records));
  }

 private:
  void Add(const CaptureOutcome& outcome) {
    total_.combining.records += outcome.combining.records;
    total_.losses.dropped_by_system += outcome.losses.dropped_by_system;
    total_.losses.queue_overflow += outcome.losses.queue_overflow;
    total_.losses.malformed += outcome.losses.malformed;
    total_.losses.broken_stamps += outcome.losses.broken_stamps;
    total_.peak_backlog = std::max(total_.peak_backlog, outcome.peak_backlog);
  }
  StationParts parts_;
  QImageCanvas image_;
  int gauge_ = 0;
  std::unique_ptr<TestSession> session_;
  int tests_ = 0;
  std::int64_t read_ = 0;
  bool stopping_ = false;
  std::function<void()> ended_;
  CaptureOutcome total_;
};

void PrintCost(const char* what, const Cost& cost, double wall, long long reports) {
  std::printf("%-17s %.2f s of CPU (%.1f%% of a core), %.2f us and %.2f wake-ups a report\n", what,
              cost.cpu, 100 * cost.cpu / wall, reports > 0 ? 1e6 * cost.cpu / reports : 0.0,
              reports > 0 ? static_cast<double>(cost.wakeups) / reports : 0.0);
}

int Run(const std::string& mode, int seconds, int rate, const std::vector<int>& checkpoints,
        Pace pace) {
  // Every open of the node: the station's capture, its hook, the minimal reader.
  Node capture_node, hook_node, minimal_node;
  int go[2], minimal_out[2], feeder_out[2];
  if (::pipe(go) != 0 || ::pipe(minimal_out) != 0 || ::pipe(feeder_out) != 0) return 1;
  std::vector<int> writers{hook_node.writer};
  if (mode != "rate") writers.push_back(capture_node.writer);
  pid_t minimal = -1;
  if (pace == Pace::RealTime) {
    writers.push_back(minimal_node.writer);
    minimal = StartMinimalReader(
        minimal_node.reader, minimal_out[1],
        {capture_node.writer, hook_node.writer, minimal_node.writer, capture_node.reader,
         hook_node.reader, go[1], minimal_out[0], feeder_out[0], feeder_out[1]});
  }
  const pid_t feeder = StartFeeder(writers, go[0], feeder_out[1], rate, seconds, pace);
  for (int fd : {capture_node.writer, hook_node.writer, minimal_node.writer, minimal_node.reader,
                 go[0], minimal_out[1], feeder_out[1]})
    ::close(fd);

  FunctionSourceProvider provider(
      [] { return true; },
      [&] {
        std::vector<BoundReportSource> sources;
        // Each capture opens the node anew, as each test does.
        sources.push_back(
            {std::string(kSimulatedInstanceId),
             std::make_unique<EvdevSource>(::dup(capture_node.reader), "bench-node")});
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
  QLineEdit rate_text;
  RateLines rate_lines(rate_memo);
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
  std::int64_t moves = 0;
  std::unique_ptr<MouseHook> hook = InstallMouseHook(
      [&](std::int64_t counter) {
        // As the main window's rate step, "Show" ticked.
        ++moves;
        const RateStepResult result = monitor.Step(true, counter);
        if (result.rate_text) rate_text.setText(QString::fromStdString(*result.rate_text));
        if (result.report_line) rate_lines.Add(*result.report_line);
      },
      {}, parts);

  const StationParts station_parts{driver, timeline, carry, prompter, interval_memo};
  std::unique_ptr<StationCapture> capture;
  if (mode == "continuous")
    capture =
        std::make_unique<Continuous>(station_parts, dir.filePath("MouseData.txt").toStdString());
  else if (mode == "test")
    capture = std::make_unique<Tests>(station_parts);
  if (capture && !capture->Start()) return 1;

  const double wall_start = Seconds(CLOCK_MONOTONIC);
  const Cost process_start = ProcessCost();
  const double window_start = Seconds(CLOCK_THREAD_CPUTIME_ID);
  if (::write(go[1], "g", 1) != 1) return 1;
  ::close(go[1]);

  QEventLoop loop;
  std::printf("resident memory:  %ld kB at 0 s\n", ResidentKilobytes());
  std::fflush(stdout);
  for (const int at : checkpoints) {
    QTimer::singleShot(at * 1000, [at] {
      std::printf("resident memory:  %ld kB at %d s\n", ResidentKilobytes(), at);
      std::fflush(stdout);
    });
  }
  Cost station;
  double window_cpu = 0, wall = 0;
  std::int64_t read = 0;
  std::map<std::string, Cost> threads;
  auto measure = [&] {
    const Cost now = ProcessCost();
    station = {now.cpu - process_start.cpu, now.wakeups - process_start.wakeups,
               now.preempted - process_start.preempted};
    window_cpu = Seconds(CLOCK_THREAD_CPUTIME_ID) - window_start;
    wall = Seconds(CLOCK_MONOTONIC) - wall_start;
    read = capture ? capture->ReportsRead() : moves;
    threads = ThreadCosts();
  };
  auto end = [&] {
    measure();
    if (capture)
      capture->Stop([&] { loop.quit(); });
    else
      loop.quit();
  };
  if (pace == Pace::RealTime) {
    QTimer::singleShot(seconds * 1000, end);
  } else {
    // As read: until every frame has been taken.
    auto* poll = new QTimer(&loop);
    QObject::connect(poll, &QTimer::timeout, [&] {
      if (moves >= static_cast<std::int64_t>(seconds) * rate) {
        poll->stop();
        end();
      }
    });
    poll->start(50);
  }
  loop.exec();
  hook.reset();
  kill(feeder, SIGTERM);
  std::vector<long long> feeder_lost(writers.size(), 0);
  if (::read(feeder_out[0], feeder_lost.data(), feeder_lost.size() * sizeof(long long)) < 0)
    feeder_lost.assign(writers.size(), -1);
  waitpid(feeder, nullptr, 0);
  MinimalResult minimal_result;
  if (minimal > 0) {
    if (::read(minimal_out[0], &minimal_result, sizeof minimal_result) != sizeof minimal_result)
      minimal_result = {};
    waitpid(minimal, nullptr, 0);
  }

  std::printf("mouse:            %d frames/s on a node, %s, %d s, %s\n", rate,
              pace == Pace::RealTime ? "real time" : "as read", seconds, mode.c_str());
  for (const auto& [name, cost] : threads) {
    std::printf("thread %-16s %6.2f s of CPU, %8lld wake-ups, %6lld preempted\n", name.c_str(),
                cost.cpu, cost.wakeups, cost.preempted);
  }
  const long long reports = static_cast<long long>(read);
  if (minimal > 0) {
    PrintCost("minimal reader:", minimal_result.cost, wall, minimal_result.frames);
    PrintCost("station:", station, wall, reports);
    const double minimal_per = minimal_result.cost.cpu / static_cast<double>(minimal_result.frames);
    const double station_per = station.cpu / static_cast<double>(std::max<long long>(reports, 1));
    std::printf("ratio:            %.1fx the minimal reader's CPU a report\n",
                station_per / minimal_per);
  } else {
    PrintCost("station:", station, wall, reports);
  }
  std::printf("window thread:    %.2f s of CPU (%.1f%% of a core)\n", window_cpu,
              100 * window_cpu / wall);
  std::printf("reports read:     %lld (%.0f per second)\n", reports,
              static_cast<double>(reports) / wall);
  std::printf("rate monitor:     %lld moves, shows %s\n", static_cast<long long>(moves),
              rate_text.text().toStdString().c_str());
  // Frames no open could take: the hook's, the capture's, the minimal reader's.
  long long node_lost = 0;
  for (long long n : feeder_lost) node_lost += n;
  std::printf("node overflows:   %lld frames (hook %lld)\n", node_lost, feeder_lost[0]);
  if (!capture) return 0;
  capture->Describe();
  const CaptureOutcome outcome = capture->Outcome();
  std::printf(
      "lost:             %lld (system %lld, queue full %lld, unreadable %lld, broken stamps "
      "%lld)\n",
      static_cast<long long>(outcome.losses.Total()),
      static_cast<long long>(outcome.losses.dropped_by_system),
      static_cast<long long>(outcome.losses.queue_overflow),
      static_cast<long long>(outcome.losses.malformed),
      static_cast<long long>(outcome.losses.broken_stamps));
  std::printf("peak backlog:     %lld reports\n", static_cast<long long>(outcome.peak_backlog));
  ::close(capture_node.reader);
  return outcome.losses.Total() == 0 && node_lost == 0 ? 0 : 2;
}

}  // namespace
}  // namespace mqt

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const std::string mode = argc > 1 ? argv[1] : "continuous";
  if (mode != "continuous" && mode != "test" && mode != "rate") {
    std::fprintf(stderr, "usage: %s continuous|test|rate [seconds] [rate] [checkpoint...]\n",
                 argv[0]);
    return 64;
  }
  const int seconds = argc > 2 ? std::stoi(argv[2]) : 60;
  const int rate = argc > 3 ? std::stoi(argv[3]) : 8000;
  std::vector<int> checkpoints;
  for (int i = 4; i < argc; ++i) checkpoints.push_back(std::stoi(argv[i]));
  const mqt::Pace pace =
      qgetenv("MQT_BENCH_PACE") == "read" ? mqt::Pace::AsRead : mqt::Pace::RealTime;
  QApplication app(argc, argv);
  return mqt::Run(mode, seconds, rate, checkpoints, pace);
}
