#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "production/model_limits.h"

namespace mqt {

// Why a scanned serial starts no test.
enum class SerialProblem {
  None,
  Empty,
  TooLong,       // more than 64 bytes: no label's serial
  NotPrintable,  // a control character (a scanner's prefix or suffix)
  NotOfModel,    // it does not match the model's serial pattern
};

// A scan as the serial field took it, blanks before and after taken off.
std::string ScannedSerial(std::string_view typed);
SerialProblem CheckSerial(std::string_view serial, const ModelLimits& model);

// "VID_1A2B&PID_0001" of a device entry or instance ID ("HID\VID_1A2B&PID_0001\...")
// in upper case; none when it names no USB IDs.
std::optional<std::string> UsbIdOf(std::string_view entry);

// Whether the mouse of this device entry may be tested as the model: a model
// that names its USB IDs takes only mice with them.
bool MouseFitsModel(std::string_view entry, const ModelLimits& model);

// The device list as production mode offers it: real mice only. The station's
// own mice, the simulated mouse and the recordings, carry vendor 0000, which
// belongs to no maker.
std::vector<std::string> ProductionMice(const std::vector<std::string>& entries);

// The first entry of `now` that `before` did not hold (instance IDs compared,
// letter case ignored): the mouse just plugged in. None when no mouse came.
std::optional<std::size_t> NewlyListed(const std::vector<std::string>& before,
                                       const std::vector<std::string>& now);

}  // namespace mqt
