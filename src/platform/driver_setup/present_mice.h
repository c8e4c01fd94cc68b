#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "base/device_list_format.h"
#include "base/real_mice.h"

namespace mqt {

// Where a present mouse's reports come from.
enum class MouseSource {
  kSimulated,  // the built-in virtual mouse
  kRecording,  // a capture recording, replayed
  kReal,       // a mouse attached to this machine, read through its event nodes
};

// A mouse the station can test, with the instance ID it shows in the device
// list (HID\VID_vvvv&PID_pppp\instance) and its own description.
struct PresentMouse {
  std::string instance_id;
  std::string description;
  MouseSource source = MouseSource::kSimulated;
  std::filesystem::path recording;       // kRecording: the recording file
  std::vector<std::string> event_nodes;  // kReal: its evdev nodes
};

// A recording in the recordings folder becomes a mouse when its file name can
// stand in an instance ID: a file ending in this (the station's own) by its
// stem, as it always has; any other by its whole name once its content reads
// as a recording (an evemu or libinput record file, or the station's CSV
// under another name).
inline constexpr std::string_view kRecordingExtension = ".csv";

// AppDataFolder()/recordings.
std::filesystem::path UserRecordingsFolder();

PresentMouse SimulatedMouse();

// One mouse per recording in `folder`, ordered by file name: a .csv file, or
// a file of any other name whose content reads as a recording (not one whose
// whole name is the stem of a .csv beside it), that reads without a fault up
// to its first report or its end. Any other .csv file (empty, binary, no
// header) or recording, and one whose name holds a control character, ':',
// '\' or '"' or starts or ends with a blank (it cannot be carried through the
// device list), gives no mouse; it goes to `unlisted`, when given, with why.
std::vector<PresentMouse> RecordedMice(const std::filesystem::path& folder,
                                       std::vector<UnlistedFile>* unlisted = nullptr);

// Setting this environment variable to "0" keeps the attached mice out of
// the present mice: for tests, and for a station that must offer only the
// simulated mouse and recordings.
inline constexpr const char* kRealMiceVariable = "MQT_REAL_MICE";

PresentMouse PresentMouseOf(const RealMouse& mouse);

// The real mice attached now (udev), unless kRealMiceVariable is "0".
std::vector<PresentMouse> AttachedMice();

// Every present mouse: the real mice `real`, then the simulated one, then the
// recordings of `recordings`. Hardware comes first, so a station with a mouse
// attached preselects that mouse in the device list.
std::vector<PresentMouse> PresentMiceOf(std::vector<PresentMouse> real,
                                        const std::filesystem::path& recordings,
                                        std::vector<UnlistedFile>* unlisted = nullptr);

// PresentMiceOf(AttachedMice(), recordings).
std::vector<PresentMouse> EnumeratePresentMice(const std::filesystem::path& recordings,
                                               std::vector<UnlistedFile>* unlisted = nullptr);

// The present mice of this user.
std::vector<PresentMouse> EnumeratePresentMice(std::vector<UnlistedFile>* unlisted = nullptr);

}  // namespace mqt
