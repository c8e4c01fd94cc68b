// The report-rate monitor's mouse hook with mice fed as their event nodes
// would feed them: the rate the monitor shows for steady mice, moves counted
// exactly as the capture makes reports, which source it reads, and mice
// plugged in and out while it runs.

#include "platform/mouse_hook.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "capture/report_rate.h"
#include "platform/capture_driver/evdev_source.h"
#include "platform/performance_counter.h"
#include "support/evemu_events.h"
#include "support/event_feed.h"
#include "support/pump_events.h"

namespace mqt {
namespace {

using testing::Event;
using testing::EventFeed;
using testing::PumpUntil;

input_event RelX(std::int64_t t, int v) { return Event(t, EV_REL, REL_X, v); }
input_event RelY(std::int64_t t, int v) { return Event(t, EV_REL, REL_Y, v); }
input_event Syn(std::int64_t t) { return Event(t, EV_SYN, SYN_REPORT, 0); }

// `frames` frames of a mouse moving steadily at `rate` reports per second.
std::vector<input_event> SteadyMouse(int rate, int frames) {
  std::vector<input_event> events;
  const std::int64_t period_us = 1'000'000 / rate;
  for (int i = 0; i < frames; ++i) {
    const std::int64_t t = 2'000'000 + i * period_us;
    events.push_back(RelX(t, i % 2 == 0 ? 3 : -3));
    events.push_back(RelY(t, 1));
    events.push_back(Syn(t));
  }
  return events;
}

// Lets queued work run and the nodes' data be read.
void Settle() {
  PumpUntil([] { return false; }, std::chrono::milliseconds(100));
}

// Stands for the desktop's pointer motion: the test moves it while it is watched.
class FakeDesktop : public MotionWatch {
 public:
  FakeDesktop(MoveHandler& moved, int& watches) : moved_(moved), watches_(watches) { ++watches_; }
  ~FakeDesktop() override {
    --watches_;
    moved_ = {};
  }

 private:
  MoveHandler& moved_;
  int& watches_;
};

// The machine the hook runs on: the attached mice, one feed per event node
// (a node without a feed cannot be read), and a desktop that may or may not
// report pointer motion.
class HookBench {
 public:
  std::vector<PresentMouse> mice;
  std::map<std::string, std::unique_ptr<EventFeed>> feeds;
  bool desktop = true;
  MoveHandler desktop_moved;  // set while the desktop is watched
  int desktop_watches = 0;
  int opens = 0;

  std::vector<std::int64_t> moves;
  int source_changes = 0;
  std::unique_ptr<MouseHook> hook;

  // A mouse with one readable node per name.
  EventFeed& Plug(const std::string& id, const std::vector<std::string>& nodes) {
    PresentMouse mouse;
    mouse.instance_id = id;
    mouse.source = MouseSource::kReal;
    mouse.event_nodes = nodes;
    mice.push_back(mouse);
    for (const std::string& node : nodes) feeds[node] = std::make_unique<EventFeed>();
    return *feeds[nodes.front()];
  }
  void Unplug(const std::string& id) {
    std::erase_if(mice, [&](const PresentMouse& m) { return m.instance_id == id; });
  }

  void Install(MoveHandler on_move = {}) {
    MouseHookParts parts;
    parts.mice = [this] { return mice; };
    parts.open_node = [this](const std::string& node) {
      ++opens;
      const auto it = feeds.find(node);
      if (it == feeds.end()) return OpenedEventNode{};
      return OpenedEventNode{it->second->TakeReadEnd(), true};
    };
    parts.watch_desktop = [this](MoveHandler moved) -> std::unique_ptr<MotionWatch> {
      if (!desktop) return nullptr;
      desktop_moved = std::move(moved);
      return std::make_unique<FakeDesktop>(desktop_moved, desktop_watches);
    };
    if (!on_move) on_move = [this](std::int64_t counter) { moves.push_back(counter); };
    hook = InstallMouseHook(
        on_move, [this] { ++source_changes; }, parts);
  }
};

class MouseHookTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "test_mouse_hook";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  }
};

// The rate step shows the report rate of a steady mouse from the kernel's
// stamps, however the reports arrive: here all at once.
TEST_F(MouseHookTest, ShowsTheRateOfMiceAt125_1000And8000ReportsPerSecond) {
  struct Case {
    int rate;
    int frames;
    std::vector<std::string> shown;
  };
  // At 1000 and 8000 the window grows to 128 events after the first
  // measurement, whose next one comes 96 events later but still divides 128.
  const Case cases[] = {
      {125, 100, {"125hz", "125hz", "125hz"}},
      {1000, 400, {"1000hz", "1333hz", "1000hz", "1000hz"}},
      {8000,
       1200,
       {"8000hz", "10667hz", "8000hz", "8000hz", "8000hz", "8000hz", "8000hz", "8000hz", "8000hz",
        "8000hz"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    HookBench bench;
    EventFeed& feed = bench.Plug("HID\\VID_F0D4&PID_2001\\PORT-1", {"/dev/input/event21"});
    ReportRateMonitor monitor(PerformanceCounter::kFrequency);
    std::vector<std::string> shown;
    int moves = 0;
    bench.Install([&](std::int64_t counter) {
      ++moves;
      if (const auto text = monitor.Step(true, counter).rate_text) shown.push_back(*text);
    });
    ASSERT_EQ(bench.hook->Source(), (RateSource{RateSource::Kind::kEvdev, 1}));
    feed.WriteAllThenClose(SteadyMouse(c.rate, c.frames));
    ASSERT_TRUE(PumpUntil([&] { return moves == c.frames; })) << moves;
    EXPECT_EQ(shown, c.shown);
  }
}

// Each move is a report the capture makes of the same events, at its stamp:
// frames without motion (buttons, wheel) are no moves, a frame whose motion
// cancels out is one, and the frames an overflow cut are left out.
TEST_F(MouseHookTest, CountsExactlyTheReportsTheCaptureMakes) {
  const std::vector<input_event> edges = {
      // a move
      RelX(1000, 2),
      Syn(1000),
      // a button, then the wheel: no moves
      Event(2000, EV_KEY, BTN_LEFT, 1),
      Syn(2000),
      Event(3000, EV_REL, REL_WHEEL, -1),
      Syn(3000),
      // motion that cancels out: a move
      RelX(4000, 5),
      RelX(4000, -5),
      Syn(4000),
      // a frame cut by an overflow, and the one that ends the skip: no moves
      RelX(5000, 1),
      Event(5000, EV_SYN, SYN_DROPPED, 0),
      RelY(6000, 1),
      Syn(6000),
      // a move again
      RelY(7000, -4),
      Syn(7000),
  };
  std::string error;
  const auto recording = [&](const char* name) {
    return testing::ReadEvemuEvents(std::string(MQT_FIXTURES_DIR) + "/evdev/" + name, error);
  };
  const std::pair<const char*, std::vector<input_event>> streams[] = {
      {"edges", edges},
      {"slimline touch mouse", recording("slimline-touch-mouse.events")},
      {"PS/2 mouse", recording("ps2-generic-mouse.events")},
  };
  ASSERT_EQ(error, "");
  for (const auto& [name, events] : streams) {
    SCOPED_TRACE(name);
    std::vector<std::int64_t> captured;
    {
      EventFeed feed;
      EvdevSource source(feed.TakeReadEnd(), name);
      feed.WriteAllThenClose(events);
      for (SourceEvent e = source.Next();
           e.kind == SourceEvent::Kind::Report || e.kind == SourceEvent::Kind::Lost;
           e = source.Next()) {
        if (e.kind == SourceEvent::Kind::Report) captured.push_back(e.report.timestamp * 1000);
      }
    }
    HookBench bench;
    bench.Plug("HID\\VID_F0D4&PID_2002\\PORT-2", {"/dev/input/event22"}).WriteAllThenClose(events);
    bench.Install();
    ASSERT_TRUE(PumpUntil([&] { return bench.moves.size() >= captured.size(); }));
    Settle();
    EXPECT_EQ(bench.moves, captured);
  }
}

// The hook reads the mice whenever one of their nodes can be read, and the
// desktop's motion (with what programs inject) only when none can.
TEST_F(MouseHookTest, ReadsTheMiceWheneverOneCanBeReadAndTheDesktopOnlyWhenNone) {
  using Kind = RateSource::Kind;
  struct Case {
    const char* name;
    bool desktop;
    // Mice by instance ID, each with its nodes; a node named "locked" has no feed.
    std::vector<std::pair<std::string, std::vector<std::string>>> mice;
    RateSource source;
  };
  const Case cases[] = {
      {"no mouse, desktop", true, {}, {Kind::kXInput, 0}},
      {"no mouse, no desktop", false, {}, {Kind::kNone, 0}},
      {"mouse not readable", true, {{"A", {"locked"}}}, {Kind::kXInput, 0}},
      {"mouse not readable, no desktop", false, {{"A", {"locked"}}}, {Kind::kNone, 0}},
      {"one readable", true, {{"A", {"/dev/input/event30"}}}, {Kind::kEvdev, 1}},
      {"two mice, one of them with two nodes and one more that is locked",
       true,
       {{"A", {"/dev/input/event30"}},
        {"B", {"/dev/input/event31", "/dev/input/event32"}},
        {"C", {"locked"}}},
       {Kind::kEvdev, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HookBench bench;
    bench.desktop = c.desktop;
    for (const auto& [id, nodes] : c.mice) {
      if (nodes.front() == "locked") {
        PresentMouse mouse;
        mouse.instance_id = id;
        mouse.event_nodes = nodes;
        bench.mice.push_back(mouse);
      } else {
        bench.Plug(id, nodes);
      }
    }
    bench.Install();
    EXPECT_EQ(bench.hook->Source(), c.source);
    const bool desktop_watched = c.source.kind == Kind::kXInput;
    EXPECT_EQ(bench.desktop_watches, desktop_watched ? 1 : 0);
    if (desktop_watched) {
      bench.desktop_moved(123);
      EXPECT_EQ(bench.moves, std::vector<std::int64_t>{123});
    }
  }
}

// Mice plugged in and out while the station runs: the hook reads the new ones,
// lets go of the gone ones, switches between the mice and the desktop, and
// says so each time its source changes. A mouse that cannot be read any more
// is dropped at once, and tried again after the next plugging in or out.
TEST_F(MouseHookTest, FollowsMicePluggedInAndOut) {
  using Kind = RateSource::Kind;
  HookBench bench;
  bench.Install();
  EXPECT_EQ(bench.hook->Source(), (RateSource{Kind::kXInput, 0}));

  EventFeed& a = bench.Plug("HID\\VID_F0D4&PID_2003\\PORT-3", {"/dev/input/event40"});
  bench.hook->MiceChanged();
  EXPECT_EQ(bench.hook->Source(), (RateSource{Kind::kEvdev, 1}));
  EXPECT_EQ(bench.source_changes, 1);
  EXPECT_EQ(bench.desktop_watches, 0);
  ASSERT_TRUE(a.Write({RelX(10, 1), Syn(10)}));
  ASSERT_TRUE(PumpUntil([&] { return bench.moves.size() == 1; }));

  // Nothing changed for the hook: no word of it.
  bench.hook->MiceChanged();
  EXPECT_EQ(bench.source_changes, 1);

  EventFeed& b = bench.Plug("HID\\VID_F0D4&PID_2004\\PORT-4", {"/dev/input/event41"});
  bench.hook->MiceChanged();
  EXPECT_EQ(bench.hook->Source(), (RateSource{Kind::kEvdev, 2}));
  EXPECT_EQ(bench.source_changes, 2);

  // A unplugged: its node is closed (its feed finds no reader), B still read.
  bench.Unplug("HID\\VID_F0D4&PID_2003\\PORT-3");
  bench.hook->MiceChanged();
  EXPECT_EQ(bench.hook->Source(), (RateSource{Kind::kEvdev, 1}));
  EXPECT_FALSE(a.Write({RelX(20, 1), Syn(20)}));
  ASSERT_TRUE(b.Write({RelX(30, 1), Syn(30)}));
  ASSERT_TRUE(PumpUntil([&] { return bench.moves.size() == 2; }));

  // B fails while it is read, before udev says anything: the desktop at once.
  b.Vanish();
  ASSERT_TRUE(PumpUntil([&] { return bench.hook->Source().kind == Kind::kXInput; }));
  EXPECT_EQ(bench.source_changes, 4);
  EXPECT_EQ(bench.desktop_watches, 1);
  const int opens = bench.opens;
  Settle();
  EXPECT_EQ(bench.opens, opens) << "a failed node is not opened over and over";

  // Plugged in again: read afresh.
  bench.feeds["/dev/input/event41"] = std::make_unique<EventFeed>();
  bench.hook->MiceChanged();
  EXPECT_EQ(bench.hook->Source(), (RateSource{Kind::kEvdev, 1}));
  EXPECT_EQ(bench.desktop_watches, 0);

  bench.hook.reset();
  EXPECT_EQ(bench.desktop_watches, 0);
}

}  // namespace
}  // namespace mqt
