#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/regular_file.h"

namespace mqt {

// The device steps' text files (device list, INF files, driver set-up state)
// are small; a larger file is none of them.
inline constexpr std::size_t kMaxTextFileBytes = 16 * 1024 * 1024;

// The whole file at `path` when it is a regular file of at most
// kMaxTextFileBytes; a named pipe or a device is never opened for reading.
FileRead ReadTextFile(const std::filesystem::path& path);

// The lines of a text file without their line ends (LF or CR LF); nullopt
// when it cannot be read, with "<path>: <reason>" in `error` when given.
std::optional<std::vector<std::string>> ReadTextLines(const std::filesystem::path& path,
                                                      std::string* error = nullptr);

// Written through base/atomic_file.h, as every file of the station.

}  // namespace mqt
