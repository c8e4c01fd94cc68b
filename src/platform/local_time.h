#pragma once

#include "base/local_date_time.h"

namespace mqt {

// The wall-clock time now, in the station's time zone.
LocalDateTime LocalNow();

}  // namespace mqt
