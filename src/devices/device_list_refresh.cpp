/*
 * Fills the window's device list from the device list file. It reads the file, parses it for the
 * mode and logs the entries, then selects the first entry or shows why the list is empty. It also
 * names, once each, recordings-folder files the listing tool did not list.
 */
#include "devices/device_list_refresh.h"

#include <utility>

#include "base/device_list_format.h"
#include "base/extract_field.h"
#include "base/log_note.h"
#include "devices/device_list.h"
#include "devices/device_services.h"
#include "devices/device_window.h"

namespace mqt {

void RefreshDeviceList(const DeviceServices& services, bool nb_mode) {
  const DeviceListRead read =
      ReadDeviceListFile(services.files, services.clock, services.paths.device_list_file);
  const std::vector<std::string> entries = ParseDeviceList(read.lines, nb_mode);
  std::string note = "device list: " + std::to_string(entries.size()) + " mice";
  for (std::size_t i = 0; i < entries.size(); ++i) note += (i == 0 ? ": " : "; ") + entries[i];
  LogNote(LogArea::kDevices, LogLevel::kInfo, note);
  services.window.SetDeviceItems(entries);
  // A read problem comes with no lines, so it can only show when there are no entries; a missing
  // or empty file falls through to "MsgNoDevice".
  if (!entries.empty()) {
    services.window.SelectDeviceItem(0);
  } else if (!read.problem.empty()) {
    services.window.SetDeviceText(
        DeviceListProblemText(services.text, services.paths.device_list_file, read.problem));
  } else {
    services.window.SetDeviceText(services.text("MsgNoDevice"));
  }
  // Files of the recordings folder that are no recordings: named once.
  std::string untold;
  for (const std::string& file : UnlistedFilesOf(read.lines)) {
    // The told set outlives this call, so insert reports false for a file already named, and it is
    // left out.
    if (services.unlisted_told->insert(file).second) untold += "\n" + file;
  }
  if (!untold.empty())
    ShowPlainMessage(services.prompter, services.text("MsgRecordingsNotListed") + untold);
}

std::string DeviceListProblemText(const TextLookup& text, const std::string& file,
                                  const std::string& problem) {
  std::string message = text("MsgDeviceListBad");
  for (const auto& [mark, value] : {std::pair<std::string_view, std::string>{"%1", file},
                                    std::pair<std::string_view, std::string>{"%2", problem}}) {
    // Only the first occurrence of each mark is replaced. For example, "%1 %2" with file list.txt
    // and problem "is a directory" gives "list.txt is a directory".
    if (const std::size_t at = message.find(mark); at != std::string::npos) {
      message.replace(at, mark.size(), value);
    }
  }
  return message;
}

void ReselectDevice(DeviceWindow& window, std::string_view instance_id) {
  // Only the wanted ID is trimmed; each item's first field is compared as extracted.
  const std::string wanted(TrimBlanks(instance_id));
  const std::vector<std::string> items = window.DeviceItems();
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (ExtractField(items[i], ':', 0) == wanted) window.SelectDeviceItem(i);
  }
}

}  // namespace mqt
