/*
 * Drives RunCaptureLoop against a device and an owner that both write into one shared Log, so each
 * test compares a single ordered trace of device calls and owner callbacks. ScriptedChannel
 * answers each call from a deque of Steps and goes broken at the first call out of order.
 * ScriptedOwner ends the loop at a chosen record or quiet step, or asks it to stop from the start.
 * Every scenario checks the trace, that the whole script was used, the outcome's end and that
 * FinishStep ran exactly once. Most scripts open with the drain in kQuietDrain, which ends with
 * the start request, before the capture proper.
 */
#include "capture/capture_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace mqt {
namespace {

using Log = std::vector<std::string>;
using ReadStatus = CaptureDeviceChannel::ReadStatus;

// One call the loop is expected to make, with what the device answers.
struct Step {
  std::string call;  // read, wait, query, cancel, start, close
  bool ok = true;    // wait: signalled; query, start: success
  // Only Read returns this; for the other calls the status is ignored.
  ReadStatus read = ReadStatus::Completed;
  std::vector<std::uint8_t> record;  // written into the buffer by a completed read
  std::size_t queued = 0;            // a completed read: reports still queued after it
};

// Fills a buffer of a full read's length through WriteCaptureRecord at frequency 1000, then trims
// it to the bytes written, so a scripted read copies no more than the record.
std::vector<std::uint8_t> Record(std::int64_t timestamp, std::int32_t dx, std::int32_t dy = 0,
                                 std::string_view text = "") {
  std::vector<std::uint8_t> bytes(kCaptureReadLength);
  bytes.resize(WriteCaptureRecord(bytes, 1000, timestamp, text, dx, dy));
  return bytes;
}
// The queued count stays 0 here; ReadNow is the only helper that sets it.
Step Make(std::string call, bool ok = true, ReadStatus read = ReadStatus::Completed,
          std::vector<std::uint8_t> record = {}) {
  return Step{std::move(call), ok, read, std::move(record)};
}
Step ReadNow(std::vector<std::uint8_t> record, std::size_t queued = 0) {
  Step step = Make("read", true, ReadStatus::Completed, std::move(record));
  step.queued = queued;
  return step;
}
Step ReadPending() { return Make("read", true, ReadStatus::Pending); }
Step ReadFails() { return Make("read", true, ReadStatus::Failed); }
// For a wait, ok true means the read completed within the timeout and false means the wait timed
// out.
Step Wait(bool signalled) { return Make("wait", signalled); }
Step Query(bool ok) { return Make("query", ok); }
Step Cancel() { return Make("cancel"); }
Step Start(bool ok) { return Make("start", ok); }
Step Close() { return Make("close"); }

// A device that answers the loop's calls from a script and writes every call
// into the shared log. A call out of script order fails the test and from
// then on every call fails, so the loop always ends.
class ScriptedChannel : public CaptureDeviceChannel {
 public:
  // The script is taken by value, so each scenario run consumes its own copy; the log is held by
  // reference and must outlive the channel.
  ScriptedChannel(std::deque<Step> script, Log& log) : script_(std::move(script)), log_(log) {}

  // started_ flips before the script is consulted, so even after a failed start the wait-timeout
  // check already expects kStopCheckStep.
  bool StartRecord() override {
    started_ = true;
    return Take("start").ok;
  }
  // Every read must offer the full kCaptureReadLength buffer; the scripted record is copied to its
  // front and the rest is left as the loop passed it.
  ReadStatus Read(std::span<std::uint8_t> buffer) override {
    EXPECT_EQ(buffer.size(), kCaptureReadLength);
    const Step step = Take("read");
    // A broken Take hands back a step named "broken"; answering Failed keeps the loop from parsing
    // a buffer nothing was written into.
    if (step.call != "read") return ReadStatus::Failed;
    if (!step.record.empty()) std::memcpy(buffer.data(), step.record.data(), step.record.size());
    // Overwritten on each scripted read, so QueuedReports tells the count from the most recent
    // read, 0 after a pending or failed one.
    queued_ = step.queued;
    return step.read;
  }
  bool WaitForRead(std::chrono::milliseconds timeout) override {
    // The drain waits for a quiet device; the capture waits in short steps.
    EXPECT_EQ(timeout, started_ ? kStopCheckStep : kCaptureWaitStep);
    return Take("wait").ok;
  }
  bool QueryCompletion() override { return Take("query").ok; }
  void CancelIo() override { Take("cancel"); }
  void Close() override { Take("close"); }
  // A fixed text, so a test can check that it travels into the outcome the owner receives.
  std::string FailureDetail() override { return "mouse unplugged"; }
  std::size_t QueuedReports() override { return queued_; }
  // Returns the public counts field unchanged; a test sets it before running the loop.
  CaptureDriverCounts Counts() override { return counts; }

  CaptureDriverCounts counts;

  // True only when every scripted step was used and no call ever came out of order.
  bool Finished() const { return script_.empty() && !broken_; }

 private:
  // Each call is logged before it is matched, so the trace also shows the unexpected call. Only
  // the first mismatch adds a failure; its count, log size minus one, is the number of calls made
  // before it.
  Step Take(const std::string& call) {
    log_.push_back(call);
    if (broken_ || script_.empty() || script_.front().call != call) {
      if (!broken_)
        ADD_FAILURE() << "unexpected " << call << " after " << log_.size() - 1 << " calls";
      broken_ = true;
      return Make("broken", false, ReadStatus::Failed);
    }
    Step step = std::move(script_.front());
    script_.pop_front();
    return step;
  }

  std::deque<Step> script_;
  Log& log_;
  bool broken_ = false;
  bool started_ = false;
  std::size_t queued_ = 0;
};

// Logs each callback into the same Log as the device, which fixes the order of owner steps between
// device calls.
class ScriptedOwner : public CaptureLoopOwner {
 public:
  explicit ScriptedOwner(Log& log) : log_(log) {}
  // The terminate request is set from the start when true.
  bool terminate = false;
  // The per-record step ends the loop at this record (1-based); 0 never.
  int end_at_record = 0;
  // Each scenario expects this to end at exactly 1: the loop finishes once on every path.
  int finish_count = 0;
  CaptureOutcome finished;

  // Records are counted from 1; at end_at_record the record is logged as "end at dx" instead of
  // "place dx" and false ends the loop.
  bool RecordStep(const CaptureRecord& record) override {
    ++records_;
    if (records_ == end_at_record) {
      log_.push_back("end at dx " + std::to_string(record.dx));
      return false;
    }
    log_.push_back("place dx " + std::to_string(record.dx));
    return true;
  }
  void FinishStep(const CaptureOutcome& outcome) override {
    ++finish_count;
    finished = outcome;
    log_.push_back("finish");
  }
  // Every query is logged with its answer, so the trace shows how often the loop asked and when.
  bool TerminateRequested() override {
    log_.push_back(terminate ? "terminate? yes" : "terminate? no");
    return terminate;
  }
  void ShowMessage(std::string_view text) override {
    log_.push_back("message " + std::string(text));
  }
  void PauseAfterRead() override { log_.push_back("pause"); }
  // The quiet step ends the loop at this quiet step (1-based); 0 never.
  int end_at_quiet = 0;
  // The count is incremented before the comparison, so end_at_quiet 1 ends the loop at the first
  // quiet step.
  bool QuietStep() override {
    if (++quiets_ == end_at_quiet) {
      log_.push_back("end at quiet");
      return false;
    }
    log_.push_back("quiet");
    return true;
  }

 private:
  Log& log_;
  int records_ = 0;
  int quiets_ = 0;
};

// One run of the loop: the device script, the owner's settings, the trace expected and the way the
// loop must end.
struct Scenario {
  const char* name;
  std::deque<Step> script;
  bool terminate;
  int end_at_record;  // negative: the loop ends at that quiet step instead
  Log expected;
  CaptureEnd end;
};

// A drain that finds nothing: one pending read that times out.
const std::deque<Step> kQuietDrain = {ReadPending(), Wait(false), Cancel(), Start(true)};
// Must match kQuietDrain call for call, because the two are prefixed onto a script and its trace
// together.
const Log kQuietDrainLog = {"read", "wait", "cancel", "start"};

// Puts the quiet drain in front of the given capture steps, so the script starts the way the drain
// is expected to.
std::deque<Step> AfterQuietDrain(std::initializer_list<Step> steps) {
  std::deque<Step> script = kQuietDrain;
  script.insert(script.end(), steps);
  return script;
}
// The trace counterpart of AfterQuietDrain, for the expected log.
Log AfterQuietDrainLog(std::initializer_list<std::string> calls) {
  Log log = kQuietDrainLog;
  log.insert(log.end(), calls);
  return log;
}

TEST(CaptureLoop, FollowsTheScriptedDevice) {
  // In these traces "pause" follows a completed read only when that read left no further reports
  // queued, and each failure shows a message naming the failed call before "close" and "finish".
  const Scenario scenarios[] = {
      {"drain discards completed reads and reads that completed after waiting",
       {ReadNow(Record(1, 91)), ReadNow(Record(2, 92)), ReadPending(), Wait(true), Query(true),
        ReadPending(), Wait(false), Cancel(), Start(true), ReadFails(), Close()},
       false,
       0,
       {"read", "read", "read", "wait", "query", "read", "wait", "cancel", "start", "read",
        "message ERROR_IO_PENDING error", "close", "finish"},
       CaptureEnd::ReadFailed},
      {"drain read that fails at once goes on to the start request",
       {ReadFails(), Cancel(), Start(true), ReadFails(), Close()},
       false,
       0,
       {"read", "cancel", "start", "read", "message ERROR_IO_PENDING error", "close", "finish"},
       CaptureEnd::ReadFailed},
      {"drain completion failure ends before the start request",
       {ReadPending(), Wait(true), Query(false), Close()},
       false,
       0,
       {"read", "wait", "query", "message GetOverlappedResult error", "close", "finish"},
       CaptureEnd::CompletionFailed},
      {"failed start request closes the device and finishes",
       {ReadPending(), Wait(false), Cancel(), Start(false), Close()},
       false,
       0,
       {"read", "wait", "cancel", "start", "message IOCTL_MOUCAP_START_RECORD error", "close",
        "finish"},
       CaptureEnd::StartFailed},
      {"only reads that complete at once are parsed, after the pause",
       AfterQuietDrain({ReadNow(Record(10, 1)), Wait(true), Query(true), ReadPending(), Wait(true),
                        Query(true), ReadNow(Record(12, 2)), Wait(true), Query(true), ReadFails(),
                        Close()}),
       false, 0,
       AfterQuietDrainLog({"read", "pause", "place dx 1", "terminate? no", "wait", "query", "read",
                           "wait", "query", "read", "pause", "place dx 2", "terminate? no", "wait",
                           "query", "read", "message ERROR_IO_PENDING error", "close", "finish"}),
       CaptureEnd::ReadFailed},
      {"no pause while further reports are queued",
       AfterQuietDrain({ReadNow(Record(10, 1), 2), Wait(true), Query(true),
                        ReadNow(Record(11, 2), 1), Wait(true), Query(true),
                        ReadNow(Record(12, 3), 0), Wait(true), Query(true), ReadFails(), Close()}),
       false, 0,
       AfterQuietDrainLog({"read",       "place dx 1",    "terminate? no",
                           "wait",       "query",         "read",
                           "place dx 2", "terminate? no", "wait",
                           "query",      "read",          "pause",
                           "place dx 3", "terminate? no", "wait",
                           "query",      "read",          "message ERROR_IO_PENDING error",
                           "close",      "finish"}),
       CaptureEnd::ReadFailed},
      {"stop request during steady movement is seen after the record in hand",
       AfterQuietDrain({ReadNow(Record(10, 1), 5), Close()}), true, 0,
       AfterQuietDrainLog({"read", "place dx 1", "terminate? yes", "close", "finish"}),
       CaptureEnd::Stopped},
      {"stop request while the mouse is quiet is seen after a wait step",
       AfterQuietDrain({ReadPending(), Wait(false), Close()}), true, 0,
       AfterQuietDrainLog({"read", "wait", "terminate? yes", "close", "finish"}),
       CaptureEnd::Stopped},
      {"without a stop request the loop keeps waiting, quiet step by quiet step",
       AfterQuietDrain({ReadPending(), Wait(false), Wait(false), Wait(true), Query(true),
                        ReadFails(), Close()}),
       false, 0,
       AfterQuietDrainLog({"read", "wait", "terminate? no", "quiet", "wait", "terminate? no",
                           "quiet", "wait", "query", "read", "message ERROR_IO_PENDING error",
                           "close", "finish"}),
       CaptureEnd::ReadFailed},
      {"quiet step that ends the capture ends the loop, though no report follows",
       AfterQuietDrain({ReadPending(), Wait(false), Wait(false), Close()}), false, -2,
       AfterQuietDrainLog({"read", "wait", "terminate? no", "quiet", "wait", "terminate? no",
                           "end at quiet", "close", "finish"}),
       CaptureEnd::OwnerEnded},
      {"completion failure while capturing",
       AfterQuietDrain({ReadPending(), Wait(true), Query(false), Close()}), false, 0,
       AfterQuietDrainLog(
           {"read", "wait", "query", "message GetOverlappedResult error", "close", "finish"}),
       CaptureEnd::CompletionFailed},
      {"per-record step ends the loop before the record is used",
       AfterQuietDrain(
           {ReadNow(Record(10, 1)), Wait(true), Query(true), ReadNow(Record(11, 2)), Close()}),
       false, 2,
       AfterQuietDrainLog({"read", "pause", "place dx 1", "terminate? no", "wait", "query", "read",
                           "pause", "end at dx 2", "close", "finish"}),
       CaptureEnd::OwnerEnded},
  };
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.name);
    Log log;
    // A fresh device and owner per scenario, so no script, count or broken state leaks into the
    // next one.
    ScriptedChannel device(s.script, log);
    ScriptedOwner owner(log);
    owner.terminate = s.terminate;
    // A negative end: at that quiet step rather than at a record.
    owner.end_at_record = std::max(s.end_at_record, 0);
    // For -2 this gives end_at_record 0 and end_at_quiet 2; for a positive 2 it gives
    // end_at_record 2 and end_at_quiet 0.
    owner.end_at_quiet = std::max(-s.end_at_record, 0);

    const CaptureOutcome outcome = RunCaptureLoop(device, owner);

    EXPECT_EQ(log, s.expected);
    // Fails if the loop stopped before using the whole script or made a call the script did not
    // hold.
    EXPECT_TRUE(device.Finished());
    EXPECT_EQ(outcome.end, s.end);
    EXPECT_EQ(owner.finish_count, 1);
    // The outcome passed to FinishStep must carry the same end as the one RunCaptureLoop returns.
    EXPECT_EQ(owner.finished.end, s.end);
  }
}

TEST(CaptureLoop, FailureDetailAndTheDriverCountsReachTheOwner) {
  Log log;
  ScriptedChannel device(AfterQuietDrain({ReadPending(), Wait(true), Query(false), Close()}), log);
  // With counts {3, 5, 700}, the test expects losses {3, 5, 0} and a peak backlog of 700: the
  // malformed count is not taken from the driver.
  device.counts = {3, 5, 700};
  ScriptedOwner owner(log);
  RunCaptureLoop(device, owner);
  EXPECT_EQ(owner.finished.detail, "mouse unplugged");
  EXPECT_EQ(owner.finished.losses, (CaptureLosses{3, 5, 0}));
  EXPECT_EQ(owner.finished.peak_backlog, 700);
}

TEST(CaptureLoop, MalformedRecordIsDroppedAndCounted) {
  // A text of 1000 characters leaves no room for dx and dy in the 1024 bytes read.
  std::vector<std::uint8_t> too_long(kCaptureReadLength, 'x');
  // The header before the text is zeroed, so only the frequency byte set next is non-zero.
  std::memset(too_long.data(), 0, kRecordTextOffset);
  too_long[0] = 1;  // frequency 1
  // The terminator after exactly 1000 'x' characters gives the text its length, leaving no room
  // for dx and dy.
  too_long[kRecordTextOffset + 1000] = 0;
  Log log;
  ScriptedChannel device(
      AfterQuietDrain({ReadNow(too_long), Wait(true), Query(true), ReadNow(Record(5, 7)),
                       Wait(true), Query(true), ReadFails(), Close()}),
      log);
  ScriptedOwner owner(log);
  const CaptureOutcome outcome = RunCaptureLoop(device, owner);

  // The bad record is dropped and counted as malformed, while the loop goes on to the next read.
  EXPECT_EQ(outcome.losses.malformed, 1);
  EXPECT_EQ(owner.finished.losses, (CaptureLosses{0, 0, 1}));
  EXPECT_EQ(std::count(log.begin(), log.end(), "place dx 7"), 1);
  // Only the second record, with dx 7, reaches the owner; the dropped one is never placed.
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& line) { return line.starts_with("place"); }),
            1);
}

}  // namespace
}  // namespace mqt
