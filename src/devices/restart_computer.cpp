#include "devices/restart_computer.h"

#include "base/restarter.h"

namespace mqt {

void RestartComputer(Restarter& restarter) { restarter.Restart(); }

}  // namespace mqt
