/*
 * Builds and reads back the lines of a device list file: the header, one line per listed device,
 * then lines that start with a mark and name recordings that gave no mouse. UnlistedFilesOf picks
 * those lines out again by their mark.
 */
#include "base/device_list_format.h"

namespace mqt {

std::vector<std::string> FormatDeviceListFile(const std::vector<ListedDevice>& devices,
                                              const std::vector<UnlistedFile>& unlisted) {
  std::vector<std::string> lines;
  lines.reserve(devices.size() + unlisted.size() + 1);
  lines.emplace_back(kDeviceListHeader);
  for (const ListedDevice& device : devices) {
    lines.push_back(device.instance_id + " : " + device.description);
  }
  for (const UnlistedFile& file : unlisted) {
    std::string line = std::string(kUnlistedFileMark) + file.file + ": " + file.reason;
    // One line each, whatever a reason holds.
    for (char& c : line) {
      if (c == '\n' || c == '\r') c = ' ';
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<std::string> UnlistedFilesOf(const std::vector<std::string>& lines) {
  std::vector<std::string> files;
  for (const std::string& line : lines) {
    if (line.starts_with(kUnlistedFileMark)) files.push_back(line.substr(kUnlistedFileMark.size()));
  }
  return files;
}

}  // namespace mqt
