#pragma once

#include <string>
#include <string_view>

#include "base/text_lookup.h"

namespace mqt {

struct DeviceServices;
class DeviceWindow;

// Rebuilds cb_Adapter from the device list file and selects the first entry;
// with no entry the list shows the text of "MsgNoDevice", or where the file
// could not be used, "MsgDeviceListBad" naming the file and the reason.
// Files of the recordings folder the listing tool did not list are named,
// each once a run ("MsgRecordingsNotListed").
void RefreshDeviceList(const DeviceServices& services, bool nb_mode);

// "MsgDeviceListBad" with the file for %1 and the reason for %2.
std::string DeviceListProblemText(const TextLookup& text, const std::string& file,
                                  const std::string& problem);

// Selects each item whose instance ID equals `instance_id` (the last match
// stays selected); without a match the selection is left as it is.
void ReselectDevice(DeviceWindow& window, std::string_view instance_id);

}  // namespace mqt
