#pragma once

#include <string>
#include <string_view>

namespace mqt {

// Name of the station's folders under the user's configuration and data folders.
inline constexpr std::string_view kAppFolderName = "mouse-quality-test";

// $XDG_CONFIG_HOME/mouse-quality-test/ (default ~/.config/...), ending in "/".
// Holds the settings and the model file.
std::string AppConfigFolder();

// $XDG_DATA_HOME/mouse-quality-test/ (default ~/.local/share/...), ending in
// "/". Holds the drive folders (drive_c for C:).
std::string AppDataFolder();

// $XDG_CACHE_HOME/mouse-quality-test/ (default ~/.cache/...), ending in "/".
// Holds the single-instance lock where there is no runtime folder.
std::string AppCacheFolder();

}  // namespace mqt
