#include "devices/device_list.h"

#include "base/device_entry.h"
#include "base/extract_field.h"
#include "base/file_store.h"
#include "base/retry_clock.h"

namespace mqt {
namespace {

constexpr std::string_view kUsbEnumerator = "HID";
constexpr std::string_view kUsbIdStart = "HID\\VID";
constexpr std::size_t kModelPrefixLength = 21;  // HID\VID_vvvv&PID_pppp

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The header line holds the class marker, two more characters and free text;
// a device ID may follow in the same line.
std::string EntryTextOfHeader(const std::string& line) {
  const std::size_t marker = line.find(kClassMarker);
  const std::size_t from = marker == std::string::npos ? 8 : marker + 9;
  std::string text = from < line.size() ? line.substr(from) : std::string();
  if (!StartsWith(ExtractField(text, ':', 0), kUsbEnumerator)) {
    const std::size_t id = line.find(kUsbIdStart);
    if (id != std::string::npos) text = line.substr(id);
  }
  return text;
}

bool IsReservedModel(std::string_view instance_id) {
  for (std::string_view model : kReservedModels) {
    if (instance_id.substr(0, kModelPrefixLength) == model) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> ParseDeviceList(const std::vector<std::string>& lines, bool nb_mode) {
  std::vector<std::string> entries;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string text = k == 0 ? EntryTextOfHeader(lines[k]) : lines[k];
    const std::string id = ExtractField(text, ':', 0);
    if (!StartsWith(id, kUsbEnumerator)) continue;
    if (!nb_mode && IsReservedModel(id)) continue;
    entries.push_back(FormatDeviceEntry(id, ExtractField(text, ':', 1)));
  }
  return entries;
}

DeviceListRead ReadDeviceListFile(FileStore& files, RetryClock& clock, const std::string& path) {
  const std::chrono::milliseconds start = clock.Now();
  while (files.Exists(path)) {
    const FileRead file = files.Read(path);
    if (file.ok()) {
      // The listing tool writes text; NUL comes only with something else.
      if (file.bytes.find('\0') != std::string::npos) {
        return {{}, "is a binary file, not a device list"};
      }
      return {TextLines(file.bytes), {}};
    }
    // A folder, a pipe or a huge file stays what it is: no point in waiting.
    if (file.problem == FileProblem::kNotRegular || file.problem == FileProblem::kTooLarge ||
        clock.Now() - start >= kDeviceListReadLimit) {
      return {{}, file.reason};
    }
    if (file.problem == FileProblem::kMissing) break;  // gone meanwhile
    clock.Sleep(kDeviceListRetryInterval);
  }
  return {};
}

}  // namespace mqt
