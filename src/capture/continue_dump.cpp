/*
 * Turns each combined record into a tab-separated dump line with its interval and slot position.
 * The first two records only set the reference timestamp, and the third starts the dump at
 * interval 0. Later records take their interval from the previous timestamp and advance the
 * position through AdvanceSlots with the process-wide slot carry.
 */
#include "capture/continue_dump.h"

#include <algorithm>
#include <limits>

namespace mqt {
namespace {

std::int32_t ToInt32(std::int64_t value) {
  // Clamps rather than truncates, so a huge interval prints as the int32 limit.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

std::string DumpLine(std::int32_t dx, std::int32_t dy, std::int64_t interval_ms,
                     std::int64_t position, std::int64_t combined_reports) {
  std::string line = "X=" + std::to_string(dx) + "\tY=" + std::to_string(dy) +
                     "\tT=" + std::to_string(interval_ms) + "ms\t" + std::to_string(position + 1);
  // For example, dx 3, dy -1, interval 2, position 4 and 5 combined reports give "X=3 Y=-1 T=2ms 5
  // R=5", tab-separated; R is omitted at 0.
  if (combined_reports > 0) line += "\tR=" + std::to_string(combined_reports);
  return line;
}

// A slot length below 1 is raised to 1.
RecordDump::RecordDump(SlotCarry& slot_carry, std::int32_t slot_length,
                       std::function<void(std::string_view)> add_interval_line)
    : slot_carry_(slot_carry),
      slot_length_(std::max(slot_length, 1)),
      add_interval_line_(std::move(add_interval_line)) {}

std::int64_t NakLinesFor(std::int32_t interval_ms) {
  // For example, 8 ms gives (8-2)/2 = 3 lines, 4 ms gives 1, and anything up to 3 gives 0.
  return interval_ms > 3 ? (static_cast<std::int64_t>(interval_ms) - 2) / 2 : 0;
}

std::optional<DumpEntry> RecordDump::Dump(const CaptureRecord& record,
                                          std::int64_t combined_reports) {
  if (capture_state_ == 0) {
    capture_state_ = 1;
    previous_timestamp_ = record.timestamp;
    return std::nullopt;
  }
  if (capture_state_ == 1) {
    // No start threshold: the second record only starts the dump.
    previous_timestamp_ = record.timestamp;
    capture_state_ = 2;
    return std::nullopt;
  }
  // The first dumped record has no earlier dumped record to measure from, so its interval is 0 and
  // it writes no interval line.
  if (position_ == 0) {
    latest_.interval_ms = 0;
    latest_.valid = 1;
    previous_timestamp_ = record.timestamp;
    position_ = 1;
    return Tail(record, combined_reports);
  }
  const std::int64_t interval =
      MillisecondsBetween(record.timestamp, previous_timestamp_, record.frequency);
  previous_timestamp_ = record.timestamp;
  if (add_interval_line_) add_interval_line_(std::to_string(interval));
  const SlotAdvance advance = AdvanceSlots(interval, slot_length_, slot_carry_.value);
  slot_carry_.value = advance.slot_carry;
  // On overflow, the position stays just below the int64 maximum instead of wrapping.
  if (__builtin_add_overflow(position_, advance.positions, &position_))
    position_ = std::numeric_limits<std::int64_t>::max() - 1;
  latest_.interval_ms = ToInt32(interval);
  latest_.valid = 1;
  return Tail(record, combined_reports);
}

DumpEntry RecordDump::Tail(const CaptureRecord& record, std::int64_t combined_reports) {
  latest_.dx = record.dx;
  latest_.dy = record.dy;
  return {NakLinesFor(latest_.interval_ms),
          DumpLine(latest_.dx, latest_.dy, latest_.interval_ms, position_, combined_reports)};
}

}  // namespace mqt
