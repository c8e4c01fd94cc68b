#include "platform/app_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace mqt {
namespace {

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
  if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) {
    return pw->pw_dir;
  }
  return "/tmp";
}

// An XDG base folder: the variable when it holds an absolute path, otherwise
// the default below the home folder.
std::string XdgFolder(const char* variable, const char* default_below_home) {
  if (const char* value = std::getenv(variable); value != nullptr && value[0] == '/') {
    return WithSlash(value);
  }
  return WithSlash(HomeFolder()) + default_below_home + "/";
}

}  // namespace

std::string AppConfigFolder() {
  return XdgFolder("XDG_CONFIG_HOME", ".config") + std::string(kAppFolderName) + "/";
}

std::string AppDataFolder() {
  return XdgFolder("XDG_DATA_HOME", ".local/share") + std::string(kAppFolderName) + "/";
}

}  // namespace mqt
