// The evdev report source fed through a socket as a mouse's node would feed
// it: frames into reports, overflows, the end of the data, a mouse that goes
// away, a stop while it waits, and the path into capture records.

#include "platform/capture_driver/evdev_source.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

#include "base/capture_record.h"
#include "platform/capture_driver/capture_driver.h"
#include "platform/capture_driver/evdev_open.h"
#include "support/event_feed.h"

namespace mqt {
namespace {

// The mouse chosen in the device list; the providers here open theirs for any.
const std::string kChosenMouse = "HID\\VID_0000&PID_0E57\\BENCH";

using namespace std::chrono_literals;
using testing::Event;
using testing::EventFeed;

// The node name every source here carries; the failure tests expect failure text to begin with
// this name followed by ": ".
constexpr const char* kNode = "/dev/input/event7";

// Each helper builds one input_event at microsecond time t. Syn closes a frame, and Dropped marks
// a kernel overflow.
input_event RelX(std::int64_t t, int v) { return Event(t, EV_REL, REL_X, v); }
input_event RelY(std::int64_t t, int v) { return Event(t, EV_REL, REL_Y, v); }
input_event Syn(std::int64_t t) { return Event(t, EV_SYN, SYN_REPORT, 0); }
input_event Dropped(std::int64_t t) { return Event(t, EV_SYN, SYN_DROPPED, 0); }

// Every evdev report carries kEvdevFrequency. The capture test compares frequency too, so a record
// made any other way would not match.
RecordedReport Report(std::int64_t t, int dx, int dy) { return {kEvdevFrequency, t, dx, dy}; }

// Every report until the source ends or fails, the losses it said on the
// way, and how it ended.
struct Drained {
  std::vector<RecordedReport> reports;
  std::int64_t lost = 0;
  // Report means the source has not ended yet. Drain always overwrites it with whichever other
  // kind stopped the loop.
  SourceEvent::Kind end = SourceEvent::Kind::Report;
  std::string failure;
};

// Drain calls Next until a kind other than Report or Lost arrives. It sums the Lost counts so they
// can be checked against the source's own tally. It returns only when the source ends or fails, so
// callers close or vanish the feed first.
Drained Drain(ReportSource& source) {
  Drained drained;
  for (;;) {
    SourceEvent event = source.Next();
    if (event.kind == SourceEvent::Kind::Lost) {
      drained.lost += event.lost;
      continue;
    }
    if (event.kind != SourceEvent::Kind::Report) {
      drained.end = event.kind;
      drained.failure = event.failure;
      return drained;
    }
    drained.reports.push_back(event.report);
  }
}

TEST(EvdevSource, FramesBecomeReportsAndOverflowsLoseOnlyWholeFrames) {
  struct Case {
    const char* name;
    std::vector<input_event> events;
    std::vector<RecordedReport> reports;
    EvdevFrameLosses losses;
  };
  // In the summing case, X is 1+2-1=2 and Y is -3+7=4, and the report takes the Syn's time 12, not
  // the events' 10. In the first overflow case, the cut frame at 200 and the frame ending at 950
  // are both discarded. That gives one overflow and two lost frames, and the 1000 frame reports
  // normally.
  const Case cases[] = {
      {"x only", {RelX(1000, 5), Syn(1000)}, {Report(1000, 5, 0)}, {}},
      {"y only", {RelY(2000, -4), Syn(2000)}, {Report(2000, 0, -4)}, {}},
      {"both", {RelX(3000, 7), RelY(3000, -2), Syn(3000)}, {Report(3000, 7, -2)}, {}},
      {"many events in one frame are summed; buttons, wheel and scan codes are not movement",
       {RelX(10, 1), Event(10, EV_MSC, MSC_SCAN, 90001), RelX(10, 2), RelY(10, -3),
        Event(10, EV_KEY, BTN_LEFT, 1), RelX(10, -1), Event(10, EV_REL, REL_WHEEL, 1), RelY(10, 7),
        Syn(12)},
       {Report(12, 2, 4)},
       {}},
      {"frames without X or Y movement are no reports",
       {Event(10, EV_KEY, BTN_LEFT, 1), Syn(10), Event(20, EV_REL, REL_WHEEL, -1), Syn(20), Syn(30),
        RelX(40, 1), Syn(40)},
       {Report(40, 1, 0)},
       {}},
      {"movement that cancels out within a frame is still a report",
       {RelX(50, 3), RelX(50, -3), Syn(50)},
       {Report(50, 0, 0)},
       {}},
      {"an overflow loses the frame it cut and the frame it ends in",
       {RelX(100, 1), Syn(100), RelX(200, 2), Dropped(900), RelX(950, 9), RelY(950, 9), Syn(950),
        RelX(1000, 3), Syn(1000)},
       {Report(100, 1, 0), Report(1000, 3, 0)},
       {1, 2}},
      {"an overflow between frames loses the frame it ends in",
       {RelX(100, 1), Syn(100), Dropped(900), Syn(950), RelY(1000, 3), Syn(1000)},
       {Report(100, 1, 0), Report(1000, 0, 3)},
       {1, 1}},
      {"a second overflow before the first one's frame has ended",
       {RelX(100, 1), Dropped(900), RelX(920, 4), Dropped(930), RelY(950, 5), Syn(950),
        RelX(1000, 3), Syn(1000)},
       {Report(1000, 3, 0)},
       {2, 2}},
      {"a frame the data ends in is lost, not reported",
       {RelX(100, 1), Syn(100), RelX(200, 4), RelY(200, 4)},
       {Report(100, 1, 0)},
       {}},
      {"kernel timestamps are kept to the microsecond",
       {RelX(1329846856201613, -1), Syn(1329846856201621), RelY(1329846856999999, 2),
        Syn(1329846856999999), RelY(1329846857000000, 3), Syn(1329846857000000)},
       {Report(1329846856201621, -1, 0), Report(1329846856999999, 0, 2),
        Report(1329846857000000, 0, 3)},
       {}},
  };
  // Each case gets a fresh feed and source. The feed is closed before draining so the source sees
  // the end of the data and Drain returns.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EventFeed feed;
    EvdevSource source(feed.TakeReadEnd(), kNode);
    ASSERT_TRUE(feed.Write(c.events));
    feed.Close();
    const Drained drained = Drain(source);
    EXPECT_EQ(drained.end, SourceEvent::Kind::End);
    EXPECT_EQ(drained.reports, c.reports);
    // The losses the source keeps must agree with what it reported frame by frame through Lost
    // events.
    EXPECT_EQ(source.losses().overflows, c.losses.overflows);
    EXPECT_EQ(source.losses().discarded_frames, c.losses.discarded_frames);
    // Every lost frame is said to the driver, once.
    EXPECT_EQ(drained.lost, c.losses.discarded_frames);
  }
}

TEST(EvdevSource, AnEventThatArrivesInPiecesIsTakenWhole) {
  EventFeed feed;
  EvdevSource source(feed.TakeReadEnd(), kNode);
  const std::vector<input_event> events = {RelX(5, 11), RelY(5, -12), Syn(5)};
  // The cut is one whole event plus 5 bytes, so the first write ends partway through the RelY
  // event.
  const std::size_t cut = sizeof(input_event) + 5;  // inside the second event
  ASSERT_TRUE(feed.Write(events, 0, cut));
  std::thread rest([&] {
    // The sleep lets the source read and hold the partial event before the rest arrives.
    std::this_thread::sleep_for(20ms);  // the source has read the first piece by now
    feed.Write(events, cut);
    feed.Close();
  });
  const Drained drained = Drain(source);
  // The thread captures the feed by reference, so it must be joined before the feed goes out of
  // scope.
  rest.join();
  EXPECT_EQ(drained.reports, (std::vector<RecordedReport>{Report(5, 11, -12)}));
  EXPECT_EQ(drained.end, SourceEvent::Kind::End);
}

TEST(EvdevSource, AMouseThatGoesAwayFailsWithItsNodeAfterItsLastWholeFrame) {
  EventFeed feed;
  EvdevSource source(feed.TakeReadEnd(), kNode);
  // RelX at 200 has no Syn, so it is an unfinished frame when the mouse vanishes.
  ASSERT_TRUE(feed.Write({RelX(100, 1), Syn(100), RelX(200, 6)}));
  // Vanish makes the read fail rather than end, so the expected end is Failed, not End.
  feed.Vanish();
  const Drained drained = Drain(source);
  EXPECT_EQ(drained.reports, (std::vector<RecordedReport>{Report(100, 1, 0)}));
  ASSERT_EQ(drained.end, SourceEvent::Kind::Failed);
  EXPECT_TRUE(drained.failure.starts_with(std::string(kNode) + ": ")) << drained.failure;
}

TEST(EvdevSource, StopEndsAWaitForAQuietMouse) {
  EventFeed feed;
  EvdevSource source(feed.TakeReadEnd(), kNode);
  // Next runs on another thread and blocks because nothing has been written. The 30ms timeout
  // shows it is really waiting.
  auto waiting = std::async(std::launch::async, [&] { return source.Next().kind; });
  EXPECT_EQ(waiting.wait_for(30ms), std::future_status::timeout);  // nothing to read yet
  // Stop, called from this thread, must wake the blocked Next. The 5s bound turns a hang into a
  // test failure instead of a stuck run.
  source.Stop();
  ASSERT_EQ(waiting.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(waiting.get(), SourceEvent::Kind::End);
  // Stopped for good, even with reports waiting.
  ASSERT_TRUE(feed.Write({RelX(1, 1), Syn(1)}));
  EXPECT_EQ(source.Next().kind, SourceEvent::Kind::End);
}

// The kernel's timestamps reach the capture records unchanged, with the
// frequency of microseconds.
TEST(EvdevSource, TimestampsReachTheCaptureRecordsExactly) {
  EventFeed feed;
  // The second callable pairs kChosenMouse with an EvdevSource on the feed's read end, so opening
  // that mouse reads from this feed.
  FunctionSourceProvider provider(
      [] { return true; },
      [&feed] {
        std::vector<BoundReportSource> bound;
        bound.push_back({kChosenMouse, std::make_unique<EvdevSource>(feed.TakeReadEnd(), kNode)});
        return bound;
      });
  CaptureDriver driver(provider);
  auto device = OpenCaptureDevice(driver, 0, kChosenMouse);
  ASSERT_TRUE(device);
  ASSERT_TRUE(device->StartRecord());
  // The sent reports mix negative and positive deltas and different timestamps, each to be matched
  // field for field.
  const std::vector<RecordedReport> sent = {Report(1700000000000001, 3, -1),
                                            Report(1700000000000998, -128, 127),
                                            Report(1700000001000000, 0, 1)};
  for (const RecordedReport& r : sent) {
    // Each sent report becomes one whole frame, with both axes and a Syn at its own timestamp.
    ASSERT_TRUE(feed.Write({RelX(r.timestamp, r.dx), RelY(r.timestamp, r.dy), Syn(r.timestamp)}));
  }
  CaptureReadBuffer buffer{};
  std::vector<RecordedReport> recorded;
  // Read either completes with one record or does not. When it does not, the loop waits up to 5s
  // for more, failing the test if nothing comes.
  while (recorded.size() < sent.size()) {
    if (device->Read({buffer.data(), kCaptureReadLength}) ==
        CaptureDeviceChannel::ReadStatus::Completed) {
      const std::optional<CaptureRecord> record = ParseCaptureRecord(buffer);
      ASSERT_TRUE(record);
      // Record fields are copied back into a RecordedReport so the final comparison covers
      // frequency, timestamp, dx and dy.
      recorded.push_back({record->frequency, record->timestamp, record->dx, record->dy});
      continue;
    }
    ASSERT_TRUE(device->WaitForRead(5s));
  }
  EXPECT_EQ(recorded, sent);
  device->Close();
}

TEST(OpenEvdevMouse, WhatCannotBeCapturedFailsAtOnceNamingTheNode) {
  const std::string missing = "/dev/input/event-that-is-not-there";
  const std::string not_a_node = std::string(MQT_FIXTURES_DIR) + "/evdev/README.md";
  // Both a missing path and a regular file that is no input node still yield a source, and the
  // failure shows on its first Next.
  for (const std::string& node : {missing, not_a_node}) {
    SCOPED_TRACE(node);
    std::unique_ptr<ReportSource> source = OpenEvdevMouse(node, "/opt/station/udev/rule");
    const SourceEvent event = source->Next();
    ASSERT_EQ(event.kind, SourceEvent::Kind::Failed);
    EXPECT_TRUE(event.failure.starts_with(node + ": ")) << event.failure;
  }
}

TEST(OpenEvdevMouse, RefusedPermissionTellsHowToGetAccess) {
  // Both permission errors must lead to the same advice, naming the input group and the given
  // rules path.
  for (const int error : {EACCES, EPERM}) {
    const std::string text = EvdevOpenFailure(kNode, error, "/opt/station/udev/70-mqt.rules");
    EXPECT_TRUE(text.starts_with(std::string(kNode) + ": no permission")) << text;
    EXPECT_NE(text.find("group \"input\""), std::string::npos) << text;
    EXPECT_NE(text.find("/opt/station/udev/70-mqt.rules"), std::string::npos) << text;
  }
  // The rule the advice names by default lies beside the program.
  EXPECT_TRUE(std::filesystem::is_regular_file(std::string(MQT_BIN_DIR) + "/" + kUdevRuleFile));

  // A vanished device gets a "not there" message instead of access advice.
  const std::string gone = EvdevOpenFailure(kNode, ENODEV, "rule");
  EXPECT_NE(gone.find("not there"), std::string::npos) << gone;
  EXPECT_EQ(gone.find("input"), gone.find("input/event7"));  // no access advice
}

}  // namespace
}  // namespace mqt
