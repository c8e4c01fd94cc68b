#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mqt {

// The header line the listing tool writes: the class marker, two characters,
// then the class description.
inline constexpr std::string_view kDeviceListHeader =
    "Class \"Mouse\": Mice and other pointing devices";

struct ListedDevice {
  std::string instance_id;
  std::string description;
};

// A file of the recordings folder that gives no mouse, and why.
struct UnlistedFile {
  std::string file;
  std::string reason;
};

// Begins a line of the device list file that names a file of the recordings
// folder that was not listed; the list itself takes no line that does not
// begin with an ID, so it reads past these.
inline constexpr std::string_view kUnlistedFileMark = "# not listed: ";

// The lines of the device list file: the header, then "<id> : <description>"
// per device in the given order, then kUnlistedFileMark "<file>: <reason>"
// per file that gave no mouse.
std::vector<std::string> FormatDeviceListFile(const std::vector<ListedDevice>& devices,
                                              const std::vector<UnlistedFile>& unlisted = {});

// The "<file>: <reason>" texts of the unlisted-file lines among `lines`.
std::vector<std::string> UnlistedFilesOf(const std::vector<std::string>& lines);

}  // namespace mqt
