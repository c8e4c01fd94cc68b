// The device list file as the device list reads it: whatever its lines, the
// entries taken are the file's own lines beginning with an ID, and the files
// it says were not listed come from its own marked lines.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/device_list_format.h"
#include "devices/device_list.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using mqt::fuzz::Require;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.emplace_back(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  for (const bool nb_mode : {false, true}) {
    for (const std::string& entry : mqt::ParseDeviceList(lines, nb_mode)) {
      Require(entry.starts_with("HID"), "an entry begins with an HID ID", entry);
    }
  }
  for (const std::string& unlisted : mqt::UnlistedFilesOf(lines)) {
    bool found = false;
    for (const std::string& line : lines) {
      found = found || (line.starts_with(mqt::kUnlistedFileMark) &&
                        line.find(unlisted) != std::string::npos);
    }
    Require(found, "an unlisted file comes from a marked line", unlisted);
  }
  return 0;
}
