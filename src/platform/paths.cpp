/*
 * Finds the program's folder and turns Windows-style paths into host paths that can be opened. The
 * drive folder a path names is created first. A path that is missing as written is matched,
 * component by component, against entries that differ only in ASCII letter case. ProgramFolder
 * prefers Qt's answer, then the /proc link of the running executable, then the working folder.
 */
#include "platform/paths.h"

#include <QCoreApplication>
#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace mqt {
namespace {

namespace fs = std::filesystem;

std::string WithSlash(std::string folder) {
  // An empty folder becomes "/", so even a failed lookup yields a path that ends in a separator.
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

}  // namespace

std::string ProgramFolder() {
  if (QCoreApplication::instance() != nullptr) {
    return WithSlash(QCoreApplication::applicationDirPath().toStdString());
  }
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return WithSlash(fs::current_path(ec).string());
  return WithSlash(exe.parent_path().string());
}

std::vector<std::string> DefaultDumpPaths() {
  return {ResolveHostPath("c:\\MouseData.txt"), AppDataFolder() + "MouseData.txt"};
}

HostPathRoots DefaultHostPathRoots() { return {ProgramFolder(), AppDataFolder()}; }

std::string ExpandPath(std::string_view path) { return ExpandPath(path, ProgramFolder()); }

std::string ResolveHostPath(std::string_view windows_path, const HostPathRoots& roots) {
  if (const char drive = DriveLetterOf(windows_path)) {
    std::error_code ec;  // a folder that cannot be made shows when the file is opened
    fs::create_directories(roots.drives_folder + "drive_" + drive, ec);
  }
  return MatchLetterCase(WindowsToHostPath(windows_path, roots));
}

std::string ResolveHostPath(std::string_view windows_path) {
  return ResolveHostPath(windows_path, DefaultHostPathRoots());
}

std::string MatchLetterCase(const std::string& host_path) {
  std::error_code ec;
  if (host_path.empty() || fs::exists(host_path, ec)) return host_path;
  const fs::path path(host_path);
  fs::path matched = path.root_path();
  bool matching = true;
  for (const fs::path& part : path.relative_path()) {
    if (part.empty()) continue;  // after a trailing separator
    const fs::path exact = matched / part;
    // Once a component has had no match, the rest is appended as written; components that exist,
    // and "." and "..", need no search.
    if (!matching || fs::exists(exact, ec) || part == "." || part == "..") {
      matched = exact;
      continue;
    }
    std::vector<std::string> candidates;
    // A relative path starts from an empty root, so its first listing is of the working folder; a
    // folder that cannot be listed gives no candidates.
    for (fs::directory_iterator it(matched.empty() ? fs::path(".") : matched, ec), end;
         !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (EqualsIgnoringCase(name, part.string())) candidates.push_back(name);
    }
    if (candidates.empty()) {
      matching = false;  // the rest does not exist in any case
      matched = exact;
    } else {
      // Several entries can match, such as "Data" and "DATA"; the smallest in byte order is taken,
      // so the choice does not depend on listing order.
      matched /= *std::min_element(candidates.begin(), candidates.end());
    }
  }
  // Keep a trailing separator as written.
  std::string result = matched.string();
  if (host_path.back() == '/' && (result.empty() || result.back() != '/')) result += '/';
  return result;
}

}  // namespace mqt
