#pragma once

#include <string>
#include <string_view>

namespace mqt {

// Name of the station's folders under the user's configuration and data folders.
inline constexpr std::string_view kAppFolderName = "mouse-quality-test";

// $XDG_CONFIG_HOME/mouse-quality-test/ (default ~/.config/...), ending in "/".
// Holds the settings, the model file and the single-instance lock.
std::string AppConfigFolder();

// $XDG_DATA_HOME/mouse-quality-test/ (default ~/.local/share/...), ending in
// "/". Holds the drive folders (drive_c for C:).
std::string AppDataFolder();

}  // namespace mqt
