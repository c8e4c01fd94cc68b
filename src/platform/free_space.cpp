/*
 * Asks statvfs how many bytes remain on the file system of a folder.
 */
#include "platform/free_space.h"

#include <sys/statvfs.h>

#include <filesystem>

namespace mqt {

std::optional<std::uint64_t> AvailableBytes(const std::string& folder) {
  std::filesystem::path path(folder);
  std::error_code ec;
  // Climbs to the nearest existing ancestor. A relative path such as "a/b" can climb to empty,
  // which gives nullopt.
  while (!path.empty() && !std::filesystem::exists(path, ec) && path != path.root_path()) {
    path = path.parent_path();
  }
  struct statvfs info {};
  if (path.empty() || ::statvfs(path.c_str(), &info) != 0) return std::nullopt;
  // f_bavail counts only the blocks an unprivileged user may use, in units of f_frsize.
  return static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
}

}  // namespace mqt
