#include "production/unit_scan.h"

#include "base/device_entry.h"
#include "production/serial_pattern.h"

namespace mqt {
namespace {

constexpr std::size_t kLongestSerial = 64;

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

std::string InstanceIdOf(std::string_view entry) { return Upper(ChosenMouseOf(entry).instance_id); }

}  // namespace

std::string ScannedSerial(std::string_view typed) {
  while (!typed.empty() && (typed.front() == ' ' || typed.front() == '\t')) typed.remove_prefix(1);
  while (!typed.empty() && (typed.back() == ' ' || typed.back() == '\t')) typed.remove_suffix(1);
  return std::string(typed);
}

SerialProblem CheckSerial(std::string_view serial, const ModelLimits& model) {
  if (serial.empty()) return SerialProblem::Empty;
  if (serial.size() > kLongestSerial) return SerialProblem::TooLong;
  for (const char c : serial) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) return SerialProblem::NotPrintable;
  }
  // The pattern was tried when the model file was read.
  if (model.serial_pattern && !SerialMatches(serial, *model.serial_pattern)) {
    return SerialProblem::NotOfModel;
  }
  return SerialProblem::None;
}

std::optional<std::string> UsbIdOf(std::string_view entry) {
  const std::string hardware = Upper(ChosenMouseOf(entry).hardware_id);
  const std::size_t at = hardware.find("VID_");
  if (at == std::string::npos || hardware.size() < at + 17) return std::nullopt;
  const std::string id = hardware.substr(at, 17);
  if (id.substr(8, 5) != "&PID_") return std::nullopt;
  return id;
}

bool MouseFitsModel(std::string_view entry, const ModelLimits& model) {
  return !model.usb_id || UsbIdOf(entry) == model.usb_id;
}

std::vector<std::string> ProductionMice(const std::vector<std::string>& entries) {
  std::vector<std::string> mice;
  for (const std::string& entry : entries) {
    const std::optional<std::string> id = UsbIdOf(entry);
    if (!id || !id->starts_with("VID_0000&")) mice.push_back(entry);
  }
  return mice;
}

std::optional<std::size_t> NewlyListed(const std::vector<std::string>& before,
                                       const std::vector<std::string>& now) {
  for (std::size_t k = 0; k < now.size(); ++k) {
    const std::string id = InstanceIdOf(now[k]);
    bool known = false;
    for (const std::string& old : before) known = known || InstanceIdOf(old) == id;
    if (!known) return k;
  }
  return std::nullopt;
}

}  // namespace mqt
