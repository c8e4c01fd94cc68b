/*
 * Combines the driver set-up state with the present mice: it picks the mice whose hardware ID has
 * a filter binding, and builds the device listing, where a bound mouse shows the binding's
 * description.
 */
#include "platform/driver_setup/bound_mice.h"

#include "base/device_entry.h"

namespace mqt {

std::vector<PresentMouse> BoundMice(const DriverSetupState& state,
                                    const std::vector<PresentMouse>& present) {
  std::vector<PresentMouse> bound;
  for (const PresentMouse& mouse : present) {
    // The hardware ID is the hardware part of the instance ID, and FilterOf matches it without
    // regard to letter case.
    if (state.FilterOf(HardwareIdOf(mouse.instance_id)) != nullptr) bound.push_back(mouse);
  }
  return bound;
}

// Reads the state file and enumerates the mice on every call; nothing is cached.
std::vector<PresentMouse> ReadBoundMice() {
  return BoundMice(DriverSetupStore::ForThisUser().Load(), EnumeratePresentMice());
}

std::vector<ListedDevice> ListDevices(const DriverSetupState& state,
                                      const std::vector<PresentMouse>& present) {
  std::vector<ListedDevice> listed;
  listed.reserve(present.size());
  for (const PresentMouse& mouse : present) {
    const InstalledDriver* filter = state.FilterOf(HardwareIdOf(mouse.instance_id));
    listed.push_back(
        {mouse.instance_id, filter != nullptr ? filter->description : mouse.description});
  }
  return listed;
}

}  // namespace mqt
