/*
 * Reads the clock once and breaks it into local calendar fields through localtime_r.
 */
#include "platform/local_time.h"

#include <ctime>

namespace mqt {

LocalDateTime LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  LocalDateTime t;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = local.tm_sec;
  // tm_gmtoff is in seconds east of UTC: 3600 gives 60.
  t.utc_offset_minutes = static_cast<int>(local.tm_gmtoff / 60);
  return t;
}

}  // namespace mqt
