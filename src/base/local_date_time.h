#pragma once

#include <optional>

namespace mqt {

// A wall-clock time in the station's time zone, and how far that zone was
// from UTC then (east positive), where known: a line's stations in other
// zones, or either side of a clock change, still order right.
struct LocalDateTime {
  LocalDateTime() = default;
  LocalDateTime(int y, int mo, int d, int h, int mi, int s, std::optional<int> offset = {})
      : year(y), month(mo), day(d), hour(h), minute(mi), second(s), utc_offset_minutes(offset) {}

  int year = 1970;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  std::optional<int> utc_offset_minutes;
};

}  // namespace mqt
