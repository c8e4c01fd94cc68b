#include "platform/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/paths.h"

namespace mqt {
namespace {

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// A folder of this user, made with mode 0700 where missing (its parents
// too). It may be reached through a link, as the settings beside it are.
bool MakeOwnFolder(const std::string& folder, std::string* why) {
  for (std::size_t slash = folder.find('/', 1); slash != std::string::npos;
       slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      *why = part + ": " + std::strerror(errno);
      return false;
    }
  }
  const std::string path = folder.substr(0, folder.size() - 1);
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    *why = path + ": " + std::strerror(errno);
    return false;
  }
  if (!S_ISDIR(info.st_mode)) {
    *why = path + ": is not a folder";
    return false;
  }
  if (info.st_uid != ::getuid()) {
    *why = path + ": belongs to another user";
    return false;
  }
  return true;
}

}  // namespace

std::string SingleInstanceLockFolder(std::string* error) {
  std::string folder = WithSlash(AppConfigFolder());
  std::string why;
  if (MakeOwnFolder(folder, &why)) return folder;
  if (error != nullptr) *error = why;
  return {};
}

std::string SingleInstanceLockName(std::string_view mutex_name) {
  std::string name;
  for (const char c : mutex_name) {
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '.' || c == '-' || c == '_';
    name += keep ? c : '_';
  }
  return name + ".lock";
}

SingleInstance::SingleInstance(std::string_view mutex_name, std::string lock_folder) {
  if (lock_folder.empty()) {
    lock_folder = SingleInstanceLockFolder(&error_);
    if (lock_folder.empty()) return;
  }
  lock_path_ = WithSlash(lock_folder) + SingleInstanceLockName(mutex_name);
  // Close-on-exec: a program we start must not inherit the lock and keep it
  // after the station has ended. No link is followed, and a pipe put there
  // cannot make the open wait.
  fd_ = open(lock_path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  struct stat info {};
  if (fd_ >= 0 && (fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode))) {
    close(fd_);
    fd_ = -1;
    error_ = lock_path_ + ": is not a regular file";
    return;
  }
  // Somebody else's file there could be held by them to keep the station out.
  if (fd_ >= 0 && info.st_uid != ::getuid()) {
    close(fd_);
    fd_ = -1;
    error_ = lock_path_ + ": belongs to another user";
    return;
  }
  if (fd_ < 0) {
    error_ = lock_path_ + ": " + (errno == ELOOP ? "is a symbolic link" : std::strerror(errno));
    return;
  }
  int rc = 0;
  while ((rc = flock(fd_, LOCK_EX | LOCK_NB)) < 0 && errno == EINTR) {
  }
  if (rc == 0) {
    state_ = State::Acquired;
    return;
  }
  state_ = errno == EWOULDBLOCK ? State::AlreadyExists : State::Unavailable;
  if (state_ == State::Unavailable) error_ = lock_path_ + ": " + std::strerror(errno);
  close(fd_);
  fd_ = -1;
}

SingleInstance::~SingleInstance() {
  if (fd_ >= 0) close(fd_);  // closing drops the lock
}

}  // namespace mqt
