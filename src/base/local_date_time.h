#pragma once

namespace mqt {

// A wall-clock time in the station's time zone.
struct LocalDateTime {
  int year = 1970;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

}  // namespace mqt
