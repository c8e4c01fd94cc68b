#pragma once

#include <cstdint>
#include <string>

#include "base/capture_recording.h"

namespace mqt {

// What a report source yields: the next movement report, reports it knows
// were lost before it could make them (the system's buffer overflowed), the
// end of the source (a replay that ran out, or a stopped source), or a
// failure (a device that went away) with its reason for the operator.
struct SourceEvent {
  enum class Kind { Report, Lost, End, Failed };
  Kind kind = Kind::End;
  RecordedReport report;
  std::string failure;
  std::int64_t lost = 0;  // Kind::Lost: how many, at least

  static SourceEvent Of(const RecordedReport& r) { return {Kind::Report, r, {}, 0}; }
  static SourceEvent LostReports(std::int64_t count) { return {Kind::Lost, {}, {}, count}; }
  static SourceEvent Ended() { return {}; }
  static SourceEvent FailedWith(std::string reason) {
    return {Kind::Failed, {}, std::move(reason), 0};
  }
};

// One mouse behind the capture driver: the simulated mouse, a replayed
// recording, or a real mouse. The driver pulls reports from it on a reader
// thread of its own.
class ReportSource {
 public:
  virtual ~ReportSource() = default;
  // Blocks until the next report is due and returns it with its own frequency
  // and timestamp. After End or Failed it is not called again.
  virtual SourceEvent Next() = 0;
  // Whether reports come at the mouse's own pace. Such a source cannot wait
  // for the capture: a report that finds the driver's queue full is lost and
  // counted. A source that is not real time (a replay as fast as the capture
  // reads) waits for room instead, and loses nothing.
  virtual bool RealTime() const { return true; }
  // Whether the next Next() may well return at once, with a report that came
  // together with the one just returned (several in one read of a node): the
  // driver then queues them together, waking the capture once for all.
  virtual bool HasMore() const { return false; }
  // Called from another thread while Next() may be blocked in it: Next()
  // returns End soon after.
  virtual void Stop() = 0;
};

// A source that fails at once, for a mouse that could not be opened; the
// capture then ends with the reason instead of waiting for reports that never come.
class FailedSource final : public ReportSource {
 public:
  explicit FailedSource(std::string reason) : reason_(std::move(reason)) {}
  SourceEvent Next() override { return SourceEvent::FailedWith(reason_); }
  void Stop() override {}

 private:
  std::string reason_;
};

}  // namespace mqt
