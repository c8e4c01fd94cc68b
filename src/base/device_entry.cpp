/*
 * Builds and takes apart the text of device list entries: an instance ID and a description joined
 * by kEntrySeparator, and the IDs the driver operations need from that text. Matching a typed text
 * against the list ignores ASCII letter case only.
 */
#include "base/device_entry.h"

#include <algorithm>

#include "base/extract_field.h"

namespace mqt {
namespace {

// Only A to Z are lowered, so other bytes, including non-ASCII ones, compare exactly and the
// locale plays no part.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return AsciiLower(x) == AsciiLower(y);
         });
}

}  // namespace

std::string FormatDeviceEntry(std::string_view instance_id, std::string_view description) {
  std::string entry(instance_id);
  entry += kEntrySeparator;
  entry += description;
  return entry;
}

std::string HardwareIdOf(std::string_view instance_id) {
  // "HID\VID_1&PID_2\7&abc" gives "HID\VID_1&PID_2".
  return ExtractField(instance_id, '\\', 0) + "\\" + ExtractField(instance_id, '\\', 1);
}

ChosenMouse ChosenMouseOf(std::string_view entry_text) {
  ChosenMouse mouse;
  mouse.instance_id = ExtractField(entry_text, ':', 0);
  mouse.hardware_id = HardwareIdOf(mouse.instance_id);
  mouse.description = ExtractField(entry_text, ':', 1);
  return mouse;
}

bool IsFilterDescription(std::string_view description) {
  return description == kUsbFilterDescription || description == kPs2FilterDescription;
}

std::optional<std::size_t> FindListedEntry(std::string_view text,
                                           const std::vector<std::string>& items) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    // With entries that differ only in case, the first one wins.
    if (EqualsIgnoringCase(text, items[i])) return i;
  }
  return std::nullopt;
}

}  // namespace mqt
