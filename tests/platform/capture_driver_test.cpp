/*
 * Exercises the capture driver against report sources that the tests feed by hand or from a
 * replay. A FunctionSourceProvider answers whether the capture interface is present and builds the
 * bound sources, and the driver queues their reports. A CaptureDeviceChannel opened through
 * OpenCaptureDevice serves those reports to reads in the capture record layout. Read answers
 * Pending, Completed or Failed, WaitForRead waits on the read event, and QueryCompletion tells
 * whether the pending read succeeded. StartRecord must come before any report is queued, and the
 * reader thread runs alongside the test, so its progress is polled with short sleeps.
 */
#include "platform/capture_driver/capture_driver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "capture/capture_loop.h"
#include "platform/capture_driver/replay_source.h"
#include "platform/capture_driver/simulated_mouse.h"
#include "platform/device_ids.h"
#include "support/manual_source.h"

namespace mqt {
namespace {

// The mouse chosen in the device list; the providers here open theirs for any.
const std::string kChosenMouse = "HID\\VID_0000&PID_0E57\\BENCH";

using namespace std::chrono_literals;
using ReadStatus = CaptureDeviceChannel::ReadStatus;

// A driver whose one bound mouse the test moves by hand.
class CaptureDriverTest : public ::testing::Test {
 protected:
  // The first lambda reads presence through the atomic, so a test can withdraw the interface while
  // the driver runs. The second builds the single bound source and keeps a raw pointer in mouse_,
  // so tests can still push reports after the unique_ptr has been handed over in the returned
  // vector.
  CaptureDriverTest()
      : provider_([this] { return present_.load(); },
                  [this] {
                    std::vector<BoundReportSource> sources;
                    auto source = std::make_unique<ManualSource>();
                    mouse_ = source.get();
                    // The source is bound under the same ID as kChosenMouse, so record text and
                    // failure details carry that ID.
                    sources.push_back({"HID\\VID_0000&PID_0E57\\BENCH", std::move(source)});
                    return sources;
                  }),
        driver_(provider_) {}

  // Opens member zero for the chosen mouse and sends the start request. A failure only adds a
  // non-fatal expectation, and the possibly null handle is still returned.
  std::unique_ptr<CaptureDeviceChannel> OpenAndStart() {
    auto device = OpenCaptureDevice(driver_, 0, kChosenMouse);
    EXPECT_TRUE(device);
    if (device) {
      EXPECT_TRUE(device->StartRecord());
    }
    return device;
  }

  // Each read writes into the fixture's buffer_, and tests parse buffer_ afterwards to see what
  // that one read left there.
  std::span<std::uint8_t> ReadSpan() { return {buffer_.data(), kCaptureReadLength}; }

  // Starts true; tests set it false to make the provider report the capture interface as gone.
  std::atomic<bool> present_{true};
  ManualSource* mouse_ = nullptr;
  // Declared before driver_ so it is constructed first, because driver_ is built from it in the
  // constructor's initializer list.
  FunctionSourceProvider provider_;
  CaptureDriver driver_;
  CaptureReadBuffer buffer_{};
};

// Member index 1 finds nothing, OpenInterface accepts the first interface string and refuses the
// second, and once present_ is false even member zero fails to open.
TEST_F(CaptureDriverTest, OpensOnlyMemberZeroOfThePresentCaptureInterface) {
  EXPECT_TRUE(OpenCaptureDevice(driver_, 0, kChosenMouse));
  EXPECT_FALSE(OpenCaptureDevice(driver_, 1, kChosenMouse));
  EXPECT_TRUE(driver_.OpenInterface("{215d3559-e677-4e8e-aa38-0e1fc3a92e9d}", 0, kChosenMouse));
  EXPECT_FALSE(driver_.OpenInterface("{00000000-0000-0000-0000-000000000000}", 0, kChosenMouse));
  present_ = false;
  EXPECT_FALSE(OpenCaptureDevice(driver_, 0, kChosenMouse));
}

// Without StartRecord nothing is queued, so the read stays pending. CancelIo signals the event,
// but QueryCompletion still reports no success.
TEST_F(CaptureDriverTest, NothingIsQueuedBeforeTheStartRequest) {
  auto device = OpenCaptureDevice(driver_, 0, kChosenMouse);
  ASSERT_TRUE(device);
  EXPECT_EQ(device->Read(ReadSpan()), ReadStatus::Pending);
  EXPECT_FALSE(device->WaitForRead(20ms));
  EXPECT_FALSE(device->QueryCompletion());
  device->CancelIo();
  EXPECT_TRUE(device->WaitForRead(0ms));  // a cancelled read signals its event
  EXPECT_FALSE(device->QueryCompletion());
}

// The pushed values are frequency, timestamp, dx and dy. If the reader thread has already queued
// the report, the read completes at once. Otherwise it pends, and after the wait it must be issued
// again, because a waited-for read carries no record.
TEST_F(CaptureDriverTest, QueuedReportCompletesAReadAtOnceInTheRecordLayout) {
  auto device = OpenAndStart();
  mouse_->Push({1'000'000, 123456, -7, 9});
  // Wait until the reader thread has queued it: a pending read then completes.
  if (device->Read(ReadSpan()) == ReadStatus::Pending) {
    ASSERT_TRUE(device->WaitForRead(5s));
    ASSERT_TRUE(device->QueryCompletion());
    ASSERT_EQ(device->Read(ReadSpan()), ReadStatus::Completed);
  }
  // A completed read leaves its event signalled, so a zero wait succeeds and QueryCompletion
  // reports success.
  EXPECT_TRUE(device->WaitForRead(0ms));
  EXPECT_TRUE(device->QueryCompletion());
  const auto record = ParseCaptureRecord(buffer_);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->frequency, 1'000'000);
  EXPECT_EQ(record->timestamp, 123456);
  EXPECT_EQ(record->text, "HID\\VID_0000&PID_0E57\\BENCH");
  EXPECT_EQ(record->dx, -7);
  EXPECT_EQ(record->dy, 9);
}

// Completing the pending read does not take the report. The waiting read returns without a record,
// the next Read delivers dx 5, and with the queue empty again the read after that pends.
TEST_F(CaptureDriverTest, ReportThatCompletesAPendingReadStaysQueued) {
  auto device = OpenAndStart();
  ASSERT_EQ(device->Read(ReadSpan()), ReadStatus::Pending);
  mouse_->Push({1000, 1, 5, 6});
  ASSERT_TRUE(device->WaitForRead(5s));
  EXPECT_TRUE(device->QueryCompletion());
  EXPECT_FALSE(ParseCaptureRecord(buffer_));  // the waited-for read carries no record

  ASSERT_EQ(device->Read(ReadSpan()), ReadStatus::Completed);
  const auto record = ParseCaptureRecord(buffer_);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->dx, 5);
  EXPECT_EQ(device->Read(ReadSpan()), ReadStatus::Pending);
}

// A source failure completes the pending read unsuccessfully. FailureDetail joins the instance ID
// and the source's reason with ": ".
TEST_F(CaptureDriverTest, SourceFailureFailsThePendingReadWithItsReason) {
  auto device = OpenAndStart();
  ASSERT_EQ(device->Read(ReadSpan()), ReadStatus::Pending);
  mouse_->Fail("No such device");
  ASSERT_TRUE(device->WaitForRead(5s));
  EXPECT_FALSE(device->QueryCompletion());
  EXPECT_EQ(device->FailureDetail(), "HID\\VID_0000&PID_0E57\\BENCH: No such device");
  // Every later read fails the same way.
  EXPECT_EQ(device->Read(ReadSpan()), ReadStatus::Pending);
  EXPECT_TRUE(device->WaitForRead(0ms));
  EXPECT_FALSE(device->QueryCompletion());
}

// The two reports pushed before Fail are still delivered in order, dx 1 and then dx 2, and only
// then does a read fail. FailureDetail is polled because the failure is recorded on the reader
// thread.
TEST_F(CaptureDriverTest, ReportsQueuedBeforeAFailureAreReadFirst) {
  auto device = OpenAndStart();
  mouse_->Push({1000, 1, 1, 0});
  mouse_->Push({1000, 2, 2, 0});
  mouse_->Fail("gone");
  while (device->FailureDetail().empty()) std::this_thread::sleep_for(1ms);
  EXPECT_EQ(device->Read(ReadSpan()), ReadStatus::Completed);
  EXPECT_EQ(device->Read(ReadSpan()), ReadStatus::Completed);
  EXPECT_EQ(ParseCaptureRecord(buffer_)->dx, 2);
  EXPECT_EQ(device->Read(ReadSpan()), ReadStatus::Pending);
  EXPECT_TRUE(device->WaitForRead(0ms));
  EXPECT_FALSE(device->QueryCompletion());
}

// Withdrawing the interface after a successful open makes the later start request fail.
TEST_F(CaptureDriverTest, StartRequestFailsOnceTheDriverIsGone) {
  auto device = OpenCaptureDevice(driver_, 0, kChosenMouse);
  ASSERT_TRUE(device);
  present_ = false;
  EXPECT_FALSE(device->StartRecord());
}

// A real mouse cannot wait for the capture: what finds the queue full is
// lost, and counted with the reports the system dropped before.
TEST(CaptureDriver, CountsWhatARealMouseLoses) {
  // The factory captures this by reference, so the test can drive the source that the driver ends
  // up holding.
  ManualSource* mouse = nullptr;
  FunctionSourceProvider provider([] { return true; },
                                  [&] {
                                    auto source = std::make_unique<ManualSource>();
                                    mouse = source.get();
                                    std::vector<BoundReportSource> sources;
                                    sources.push_back({kChosenMouse, std::move(source)});
                                    return sources;
                                  });
  // The second argument makes the queue hold 4 reports. With nobody reading, the 10 pushes leave
  // dx 0 to 3 queued and 6 overflows, Lose(3) becomes dropped_by_system 3, and peak_backlog is 4.
  CaptureDriver driver(provider, 4);
  auto device = OpenCaptureDevice(driver, 0, kChosenMouse);
  ASSERT_TRUE(device->StartRecord());
  mouse->Lose(3);
  for (int i = 0; i < 10; ++i) mouse->Push({1000, i, i, 0});
  while (!mouse->Taken()) std::this_thread::sleep_for(1ms);
  // The reader thread may still be queueing the last one.
  for (int i = 0; i < 1000 && device->Counts().queue_overflows < 6; ++i)
    std::this_thread::sleep_for(1ms);

  EXPECT_EQ(device->QueuedReports(), 4u);
  CaptureReadBuffer buffer{};
  ASSERT_EQ(device->Read({buffer.data(), kCaptureReadLength}), ReadStatus::Completed);
  EXPECT_EQ(ParseCaptureRecord(buffer)->dx, 0) << "the oldest stay, the newest are lost";
  // Counts are read after Close, which ends the reader thread, so they no longer change under the
  // test.
  device->Close();
  const CaptureDriverCounts counts = device->Counts();
  EXPECT_EQ(counts.dropped_by_system, 3);
  EXPECT_EQ(counts.queue_overflows, 6);
  EXPECT_EQ(counts.peak_backlog, 4);
}

TEST(CaptureDriver, CloseEndsReaderThreadsThatWaitForTimeOrForRoom) {
  // A real-time mouse that is waiting for its next report, and a fast one whose
  // queue is full because nobody reads: both must let the handle close.
  SimulatedMouseProvider slow({.report_rate_hz = 1}, Pacing::RealTime);
  // Default options, paced as fast as the reader takes them. With no reads its queue fills and its
  // reader waits for room, while the 1 Hz mouse waits for time.
  SimulatedMouseProvider fast({}, Pacing::AsFastAsRead);
  for (CaptureSourceProvider* provider :
       {static_cast<CaptureSourceProvider*>(&slow), static_cast<CaptureSourceProvider*>(&fast)}) {
    // Each provider gets a fresh driver. After 20 ms of reading, Close must end the waiting
    // reader, and a read on the closed handle must then fail.
    CaptureDriver driver(*provider);
    auto device = OpenCaptureDevice(driver, 0, kSimulatedInstanceId);
    ASSERT_TRUE(device);
    ASSERT_TRUE(device->StartRecord());
    std::this_thread::sleep_for(20ms);
    device->Close();
    CaptureReadBuffer buffer{};
    EXPECT_EQ(device->Read({buffer.data(), kCaptureReadLength}), ReadStatus::Failed);
  }
}

// The capture loop reading a fast replay through the driver sees every report,
// in order: reads that had to wait are not parsed, yet nothing is lost, and
// a replay that fills the queue waits for room.
TEST(CaptureDriver, FastReplayThroughTheCaptureLoopIsLossless) {
  std::vector<RecordedReport> reports;
  // Timestamps rise by 1000 per report, dx cycles through -30..30 and dy through 0..-6, so any
  // loss or reordering shows in the final comparison.
  for (int i = 0; i < 20000; ++i) reports.push_back({1'000'000, 1000 * i, (i % 61) - 30, -(i % 7)});
  FunctionSourceProvider provider(
      [] { return true; },
      [&] {
        std::vector<BoundReportSource> sources;
        sources.push_back({"REPLAY", std::make_unique<ReplaySource>(
                                         reports, MakeReportClock(Pacing::AsFastAsRead))});
        return sources;
      });
  // A queue of only 64 makes the replay fill it and wait for room, which is why peak_backlog is
  // expected between 1 and 64.
  CaptureDriver driver(provider, 64);

  // Keeps every record in arrival order and asks the loop to stop once all 20000 have been seen;
  // any message from the loop fails the test.
  struct Collector : CaptureLoopOwner {
    std::vector<RecordedReport> seen;
    std::size_t expected = 0;
    bool RecordStep(const CaptureRecord& r) override {
      seen.push_back({r.frequency, r.timestamp, r.dx, r.dy});
      return true;
    }
    void FinishStep(const CaptureOutcome&) override {}
    bool TerminateRequested() override { return seen.size() >= expected; }
    void ShowMessage(std::string_view text) override { ADD_FAILURE() << text; }
    void PauseAfterRead() override {}
  } collector;
  collector.expected = reports.size();

  auto device = OpenCaptureDevice(driver, 0, kChosenMouse);
  ASSERT_TRUE(device);
  const CaptureOutcome outcome = RunCaptureLoop(*device, collector);
  EXPECT_EQ(outcome.end, CaptureEnd::Stopped);
  // No loss of any kind is counted, because the replay waits for room instead of dropping reports.
  EXPECT_EQ(outcome.losses, CaptureLosses{});
  EXPECT_GT(outcome.peak_backlog, 0);
  EXPECT_LE(outcome.peak_backlog, 64);
  EXPECT_EQ(collector.seen, reports);
}

}  // namespace
}  // namespace mqt
