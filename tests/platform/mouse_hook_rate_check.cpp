// The mouse hook on a real X server. Where no mouse can be read, it watches
// XInput2: motion injected with xdotool at a steady pace is counted, and the
// rate the monitor shows is near the pace the injector kept. Once a
// mouse can be read (here one fed as its event node would feed it), only that
// mouse's reports are counted and the injected motion is not. Run by
// mouse_hook_xvfb.sh on a virtual display.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "capture/report_rate.h"
#include "platform/mouse_hook.h"
#include "platform/performance_counter.h"
#include "support/event_feed.h"

namespace {

// Injects `moves` relative moves 8 ms apart, back and forth so the pointer
// stays where it is; returns the seconds the injector ran.
double Inject(int moves) {
  QStringList args;
  for (int i = 0; i < moves; ++i)
    args << "mousemove_relative"
         << "--" << (i % 2 == 0 ? "1" : "-1") << "0"
         << "sleep"
         << "0.008";
  QProcess injector;
  QEventLoop loop;
  QObject::connect(&injector, &QProcess::finished, &loop, &QEventLoop::quit);
  QObject::connect(&injector, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
  QTimer::singleShot(15000, &loop, &QEventLoop::quit);
  QElapsedTimer timer;
  timer.start();
  injector.start("xdotool", args);
  loop.exec();
  return timer.nsecsElapsed() / 1e9;
}

// Lets the last events arrive: until `done` or `ms` have passed.
void Wait(int ms, const std::function<bool()>& done) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < ms)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

int DesktopRate() {
  mqt::ReportRateMonitor monitor(mqt::PerformanceCounter::kFrequency);
  int moves = 0;
  std::vector<int> shown;
  mqt::MouseHookParts no_mice;
  no_mice.mice = [] { return std::vector<mqt::PresentMouse>{}; };
  std::unique_ptr<mqt::MouseHook> hook = mqt::InstallMouseHook(
      [&](std::int64_t counter) {
        ++moves;
        const mqt::RateStepResult r = monitor.Step(true, counter);
        if (r.rate_text) shown.push_back(std::atoi(r.rate_text->c_str()));
      },
      {}, no_mice);
  if (hook->Source().kind != mqt::RateSource::Kind::kXInput) {
    std::fprintf(stderr, "no XInput2 hook on this display\n");
    return 1;
  }
  constexpr int kInjected = 300;
  const double seconds = Inject(kInjected);
  Wait(1000, [&] { return moves >= kInjected; });
  // Each command costs the injector a little beyond its sleep, and a busy
  // machine stretches its sleeps: the pace it kept is what it injected over
  // the time it ran.
  const double injected_rate = kInjected / seconds;
  std::printf("hook: %s, moves counted %d of %d, injected %.1f per second, shown:",
              hook->Source().Describe().c_str(), moves, kInjected, injected_rate);
  for (int rate : shown) std::printf(" %d", rate);
  std::printf("\n");
  if (moves != kInjected || shown.empty()) return 1;
  // The monitor's windows cover the run but for its first 32 moves and its
  // last few; their average is the rate shown over the run.
  double sum = 0;
  for (int rate : shown) sum += rate;
  const double average = sum / static_cast<double>(shown.size());
  const double error = std::abs(average - injected_rate) / injected_rate;
  std::printf("average shown %.1f, off by %.1f%%\n", average, error * 100);
  // A loaded machine bunches the injector's moves, so the windows' rates
  // wander around its pace; a rate counted twice or half would be 50% off.
  return error <= 0.2 ? 0 : 1;
}

int MouseOnly() {
  mqt::testing::EventFeed feed;
  mqt::MouseHookParts one_mouse;
  one_mouse.mice = [] {
    mqt::PresentMouse mouse;
    mouse.instance_id = "HID\\VID_F0D4&PID_2010\\PORT-1";
    mouse.source = mqt::MouseSource::kReal;
    mouse.event_nodes = {"/dev/input/event50"};
    return std::vector<mqt::PresentMouse>{mouse};
  };
  one_mouse.open_node = [&](const std::string&) {
    return mqt::OpenedEventNode{feed.TakeReadEnd(), true};
  };
  int moves = 0;
  std::unique_ptr<mqt::MouseHook> hook =
      mqt::InstallMouseHook([&](std::int64_t) { ++moves; }, {}, one_mouse);
  if (hook->Source().kind != mqt::RateSource::Kind::kEvdev) {
    std::fprintf(stderr, "the readable mouse is not read: %s\n", hook->Source().Describe().c_str());
    return 1;
  }
  Inject(50);
  Wait(300, [] { return false; });
  const int injected_counted = moves;
  std::vector<input_event> frames;
  for (int i = 0; i < 40; ++i) {
    frames.push_back(mqt::testing::Event(1000 * i, EV_REL, REL_X, 2));
    frames.push_back(mqt::testing::Event(1000 * i, EV_SYN, SYN_REPORT, 0));
  }
  feed.Write(frames);
  Wait(2000, [&] { return moves >= 40; });
  std::printf("hook: %s, injected moves counted %d of 50, mouse reports counted %d of 40\n",
              hook->Source().Describe().c_str(), injected_counted, moves);
  return injected_counted == 0 && moves == 40 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const int desktop = DesktopRate();
  const int mouse = MouseOnly();
  return desktop == 0 && mouse == 0 ? 0 : 1;
}
