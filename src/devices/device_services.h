#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "base/driver_setup_library.h"
#include "base/program_runner.h"
#include "base/prompter.h"
#include "base/restarter.h"
#include "base/settings.h"
#include "base/text_lookup.h"
#include "devices/listing_scan.h"

namespace mqt {

class DeviceWindow;
class FileStore;
class RetryClock;

// Files beside the program that the device steps use, before ExpandPath.
inline constexpr std::string_view kDeviceListFile = "c:\\DevList.txt";
inline constexpr std::string_view kListingScript = ".\\Tool\\GetList.bat";
inline constexpr std::string_view kDeviceConsoleTool = ".\\Tool\\devcon.exe";
inline constexpr std::string_view kCaptureInf = ".\\Driver\\MouseCapture.inf";
inline constexpr std::string_view kUsbFilterInf = ".\\Driver\\MFilter.inf";
inline constexpr std::string_view kPs2FilterInf = ".\\Driver\\PS2MouseMonitor.inf";

struct DevicePaths {
  std::string device_list_file;
  std::string listing_script;
  std::string device_console_tool;
  std::string capture_inf;
  std::string usb_filter_inf;
  std::string ps2_filter_inf;
};

// The paths above, each resolved with `expand_path` (the settings' ExpandPath).
DevicePaths ExpandDevicePaths(const std::function<std::string(std::string_view)>& expand_path);

// Everything the device steps reach outside themselves.
struct DeviceServices {
  DeviceWindow& window;
  Prompter& prompter;
  ProgramRunner& runner;
  DriverSetupLibrary& driver_setup;
  FileStore& files;
  RetryClock& clock;
  Restarter& restarter;
  Settings& settings;
  TextLookup text;
  DevicePaths paths;
  // The files of the recordings folder the operator was told are not
  // listed, each "<file>: <reason>" told once a run.
  std::shared_ptr<std::set<std::string>> unlisted_told = std::make_shared<std::set<std::string>>();
  // The listing script's runs, one at a time.
  std::shared_ptr<ListingScan> listing = std::make_shared<ListingScan>();
};

// The application's plain message dialog: OK only, the application title as
// caption (an empty caption asks the prompter for it).
void ShowPlainMessage(Prompter& prompter, const std::string& text);

// Starts the listing script hidden, without waiting for it; while a run goes,
// it runs once more after it.
void StartListingScript(const DeviceServices& services);
// True once the listing script has no run going (ListingScan::Done).
bool ListingScanDone(const DeviceServices& services);

// The entry the list's current text names: the matching item when the
// operator typed it in other letter case, else the text itself.
std::string CurrentDeviceEntry(DeviceWindow& window);

}  // namespace mqt
