#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace mqt {

// Instance IDs of the mice the station knows besides real hardware. They take
// the shape of USB HID IDs (HID\VID_vvvv&PID_pppp\instance) so the device list,
// the filter's model lines and the capture driver treat them like any mouse.
// Vendor 0000 is not assigned to any maker, so they never clash with hardware.
inline constexpr std::string_view kSimulatedHardwareId = "HID\\VID_0000&PID_0001";
inline constexpr std::string_view kSimulatedInstanceId = "HID\\VID_0000&PID_0001\\SIMULATED";

// Device IDs compare without regard to ASCII letter case.
constexpr bool SameDeviceId(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// A recording in the user's recordings folder is a mouse of its own:
// HID\VID_0000&PID_pppp\REC_<stem>, its product ID taken from the file's stem,
// so the filter binds and removes recordings one by one. Product IDs 0000 to
// 0002 are never given (0001 is the simulated mouse; 0002 was once every
// recording's). Two stems that give the same product ID are like two mice of
// one model: each is listed and captured on its own, but the filter binds and
// removes them together.
inline constexpr std::string_view kRecordingHardwarePrefix = "HID\\VID_0000&PID_";
inline constexpr std::string_view kRecordingInstanceMarker = "\\REC_";

// The recording's product ID: FNV-1a of the stem folded to 16 bits, then
// spread over 0003..FFFF. The same on every machine and in every run.
constexpr std::uint16_t RecordingProductId(std::string_view stem) {
  std::uint32_t hash = 2166136261u;
  for (const char c : stem) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  const std::uint32_t folded = (hash >> 16) ^ (hash & 0xFFFFu);
  return static_cast<std::uint16_t>(3 + folded % 0xFFFDu);
}

// HID\VID_0000&PID_pppp for the recording with this stem (pppp in upper-case hex).
inline std::string RecordingHardwareId(std::string_view stem) {
  constexpr char kHex[] = "0123456789ABCDEF";
  const std::uint16_t product = RecordingProductId(stem);
  std::string id(kRecordingHardwarePrefix);
  for (int shift = 12; shift >= 0; shift -= 4) id += kHex[(product >> shift) & 0xF];
  return id;
}

// HID\VID_0000&PID_pppp\REC_<stem>.
inline std::string RecordingInstanceId(std::string_view stem) {
  return RecordingHardwareId(stem) + std::string(kRecordingInstanceMarker) + std::string(stem);
}

// The stem of a recording's instance ID; empty when `instance_id` is not one
// (its product ID must be the stem's own).
inline std::string RecordingStemOf(std::string_view instance_id) {
  constexpr std::size_t kHardwareLength = kRecordingHardwarePrefix.size() + 4;
  if (instance_id.size() <= kHardwareLength + kRecordingInstanceMarker.size() ||
      !instance_id.starts_with(kRecordingHardwarePrefix) ||
      instance_id.substr(kHardwareLength, kRecordingInstanceMarker.size()) !=
          kRecordingInstanceMarker) {
    return {};
  }
  const std::string_view stem =
      instance_id.substr(kHardwareLength + kRecordingInstanceMarker.size());
  if (instance_id.substr(0, kHardwareLength) != RecordingHardwareId(stem)) return {};
  return std::string(stem);
}

}  // namespace mqt
