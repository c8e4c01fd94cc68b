#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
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

// Writes `bytes` to a temporary file beside `path` and renames it over
// `path`, so a reader sees the old or the new file, never a part, and a crash
// leaves no half-written file. Creates the folder. False, with "<path>:
// <reason>" in `error` when given, when the file could not be written.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string* error = nullptr);

// Writes all of `bytes` to the open file `fd`, going on after a partial
// write or a signal. False with errno set when the file takes no more.
bool WriteAllBytes(int fd, std::string_view bytes);

// WriteFileAtomically for a file that must not replace another: kNameTaken
// when something is at `path` already (or appears there while writing), and
// nothing is written then.
enum class NewFileWrite { kWritten, kNameTaken, kFailed };
NewFileWrite WriteNewFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                    std::string* error = nullptr);

// WriteFileAtomically of the lines, each ended by LF.
bool WriteTextFileAtomically(const std::filesystem::path& path,
                             const std::vector<std::string>& lines, std::string* error = nullptr);

}  // namespace mqt
