#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/capture_recording.h"

namespace mqt {

// The reports a test read from the mouse, as they came, from the start request
// on: the evidence a saved recording is made of. Filled on the capture thread,
// read on the user-interface thread during test completion (the capture
// thread waits in the hand-over then).
//
// While the operator has not yet moved the mouse past the start threshold,
// only the newest reports are kept: the placement starts afresh from any of
// them (a state-0 record only takes the timestamp), so the test places and
// grades the same from the kept ones, and an idle mouse that keeps creeping
// costs no more than `max_waiting` reports of memory.
class CapturedReports {
 public:
  // About two minutes of an 8000 Hz mouse awaiting movement.
  static constexpr std::size_t kMaxWaiting = std::size_t{1} << 20;

  explicit CapturedReports(std::size_t max_waiting = kMaxWaiting) : max_waiting_(max_waiting) {}

  // One report read. `placing`: the placement had started placing (passed the
  // start threshold) before this report; until then every report held is
  // one that awaited movement.
  void Add(const RecordedReport& report, bool placing);

  // Whether the next Add() thins out the reports awaiting movement, unless
  // placing has begun.
  bool ThinsOutNext() const { return max_waiting_ > 0 && reports_.size() >= 2 * max_waiting_; }
  // Keeps the first `added` reports ever added (those left out included) and
  // forgets the later ones.
  void KeepFirst(std::int64_t added);

  const std::vector<RecordedReport>& reports() const { return reports_; }
  // Reports that awaited movement and were left out to bound the memory.
  std::int64_t left_out() const { return left_out_; }

 private:
  std::size_t max_waiting_;
  std::vector<RecordedReport> reports_;
  std::int64_t left_out_ = 0;
};

}  // namespace mqt
