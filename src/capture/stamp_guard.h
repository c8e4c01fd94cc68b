#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/capture_record.h"

namespace mqt {

// Keeps a broken timestamp out of a capture. A report stamped far ahead of
// or behind the one before it (a stamp the driver garbled, a clock stepped
// by hours) would make placement and the dump count the whole jump as time
// the mouse was quiet: a "Nak" line for every 2 ms of it. Such a report is a
// fault of the capture: it is left out and counted with the lost reports,
// and the capture goes on. Which side was wrong shows with the next report:
// back beside the reports before, the stamp alone was broken; beside the
// jumped one, the clock stepped, and every later stamp is moved back by the
// step so that time runs on evenly from the reports before it.
//
// A jump counts as far beyond an hour of the report's counter: no test or
// dump needs a pause that long, and a backward step below it keeps to the
// station's rule for stamps that run backward.
//
// One object per capture, before the reports are combined; plain logic,
// used by the capture threads and the analyser alike.
class StampGuard {
 public:
  static constexpr std::int64_t kFarSeconds = 3600;

  // The next report in the order read; appends what may go on (none, one
  // or two reports), stamps moved by any clock step.
  void Add(const CaptureRecord& report, std::vector<CaptureRecord>& out);
  // The capture has ended: a report still held for its jump is left out.
  void Finish();

  // Reports left out for their stamps.
  std::int64_t broken() const { return broken_; }
  // What broken() would be after Finish() now.
  std::int64_t BrokenOnFinish() const { return broken_ + (jumped_ ? 1 : 0); }

 private:
  // `report` as it goes on: moved by the clock steps so far.
  CaptureRecord Moved(const CaptureRecord& report) const;

  bool seen_ = false;
  std::int64_t frequency_ = 0;
  std::int64_t last_ = 0;  // the stamp of the last report passed on, as the mouse sent it
  std::optional<CaptureRecord> jumped_;
  std::int64_t step_ = 0;  // taken off every later stamp
  std::int64_t broken_ = 0;
};

// Whether two stamps of a counter at `frequency` lie far apart.
bool FarApart(std::int64_t a, std::int64_t b, std::int64_t frequency);

}  // namespace mqt
