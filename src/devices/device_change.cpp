/*
 * Debounces device-change notifications. The first notification of a burst asks the window to
 * start TimerAdapter. Later ones, while it runs, restart the listing script. The timer step then
 * polls until the script's scan is done, or the wait limit passes, and rebuilds the list once.
 */
#include "devices/device_change.h"

#include "devices/device_list_refresh.h"
#include "devices/device_services.h"

namespace mqt {

bool DeviceChangeBurst::DeviceChanged(bool driver_check_busy, bool timer_adapter_running) {
  if (driver_check_busy) return false;
  if (timer_adapter_running) {
    StartListingScript(services_);
    script_started_ = true;
    return false;
  }
  burst_ = true;
  script_started_ = false;
  return true;
}

NextStep DeviceChangeBurst::TimerAdapterTimer(bool nb_mode) {
  if (burst_ && !script_started_) {
    StartListingScript(services_);
    script_started_ = true;
    return kTimerAdapterInterval;
  }
  // The list the last run writes, not the one before it.
  if (!ListingScanDone(services_) && waited_ < kListingWaitLimit) {
    waited_ += kListingPollInterval;
    return kListingPollInterval;
  }
  // Cleared so that the next burst starts with a fresh wait and a fresh script run.
  waited_ = {};
  burst_ = false;
  script_started_ = false;
  RefreshDeviceList(services_, nb_mode);
  return std::nullopt;
}

}  // namespace mqt
