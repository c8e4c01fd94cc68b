#pragma once

#include <array>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace mqt {

class FileStore;
class RetryClock;

// The word Mouse between double quotes in the first line of the device list file.
inline constexpr std::string_view kClassMarker = "\"Mouse\"";

// Notebook pointing devices that report as USB mice (a touchpad, an integrated
// touchpad and a pointing stick; the IDs are the station's own made-up ones).
// They are no test subjects, so they are listed only in NB mode.
inline constexpr std::array<std::string_view, 3> kReservedModels = {
    "HID\\VID_F0C3&PID_0001",
    "HID\\VID_F0C3&PID_0002",
    "HID\\VID_F0C3&PID_0007",
};

// An unreadable device list file is tried again at this interval, for at most
// kDeviceListReadLimit; then the list is built without it.
inline constexpr std::chrono::milliseconds kDeviceListRetryInterval{100};
inline constexpr std::chrono::milliseconds kDeviceListReadLimit{3000};

// The entries of the device list, in file order, from the lines of the device
// list file: only IDs beginning with "HID", reserved models only in NB mode.
std::vector<std::string> ParseDeviceList(const std::vector<std::string>& lines, bool nb_mode);

// The device list file as read.
struct DeviceListRead {
  std::vector<std::string> lines;
  // Why something at the path gave no lines, as the operator reads it after
  // the file's name ("is a directory", "is a binary file, not a device
  // list", "Permission denied"); "" when it was read or nothing is there.
  std::string problem;
};

// The lines of the device list file. A missing file gives no lines; a file
// that exists but cannot be read (the listing script may still be writing it)
// is tried again every kDeviceListRetryInterval while it exists, for at most
// kDeviceListReadLimit, so the window never hangs on it. Something that is
// no file (a folder, a named pipe), a file too large or one holding NUL bytes
// gives no lines at once, with its problem.
DeviceListRead ReadDeviceListFile(FileStore& files, RetryClock& clock, const std::string& path);

}  // namespace mqt
