#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/capture_record.h"
#include "capture/record_placement.h"

namespace mqt {

// The last record a continuous capture dumped.
struct LatestRecord {
  std::int32_t valid = 0;
  std::int32_t dx = 0;
  std::int32_t dy = 0;
  std::int32_t interval_ms = 0;
};

// "X=<dx>\tY=<dy>\tT=<interval>ms\t<position + 1>"; a record that combined
// a fast mouse's reports of one millisecond adds "\tR=<reports in it>".
std::string DumpLine(std::int32_t dx, std::int32_t dy, std::int64_t interval_ms,
                     std::int64_t position, std::int64_t combined_reports = 0);

// What one record adds to the dump: `naks` lines "Nak", then `line`. The Nak
// lines are a count, never held as text: a long pause (or a mouse whose clock
// jumps) costs no memory, only the lines written.
struct DumpEntry {
  std::int64_t naks = 0;
  std::string line;
};

// record dump: the continuous capture's per-record work, on the
// user-interface thread. No start threshold and no end: every record after
// the first two becomes one dump line, preceded by a "Nak" line for every
// 2 ms its interval has beyond 3 ms. The lines go to the dump file as the
// capture runs; nothing of them is kept here.
class RecordDump {
 public:
  // `add_interval_line` gets each interval line, for the expert console's
  // AlgmAMemo. A slot length below 1 is taken as 1 (the starter refuses it
  // first).
  RecordDump(SlotCarry& slot_carry, std::int32_t slot_length,
             std::function<void(std::string_view)> add_interval_line);

  // The lines this record adds; none for the first two records.
  // `combined_reports` is that of a CombinedRecord: 0 for a report passed on
  // as it came.
  std::optional<DumpEntry> Dump(const CaptureRecord& record, std::int64_t combined_reports = 0);

  const LatestRecord& latest_record() const { return latest_; }
  std::int32_t capture_state() const { return capture_state_; }
  std::int64_t position() const { return position_; }

 private:
  DumpEntry Tail(const CaptureRecord& record, std::int64_t combined_reports);

  SlotCarry& slot_carry_;
  std::int32_t slot_length_;
  std::function<void(std::string_view)> add_interval_line_;
  std::int32_t capture_state_ = 0;
  // Grows for as long as the capture runs; 64 bits so it never wraps.
  std::int64_t position_ = 0;
  std::int64_t previous_timestamp_ = 0;
  LatestRecord latest_;
};

// "Nak" lines for an interval: one for every 2 ms beyond 3 ms.
std::int64_t NakLinesFor(std::int32_t interval_ms);

}  // namespace mqt
