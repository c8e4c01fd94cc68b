#include "platform/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/paths.h"

namespace mqt {
namespace {

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// A real folder (no link) of this user that nobody else may write to.
bool IsOwnPrivateFolder(std::string folder, std::string* why) {
  // With a final "/" the system would follow a link to a folder.
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0) {
    *why = folder + ": " + std::strerror(errno);
    return false;
  }
  if (!S_ISDIR(info.st_mode)) {
    *why = folder + ": is not a folder";
    return false;
  }
  if (info.st_uid != ::getuid()) {
    *why = folder + ": belongs to another user";
    return false;
  }
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    *why = folder + ": others may write to it";
    return false;
  }
  return true;
}

// AppCacheFolder(), made with mode 0700 where missing (its parent too).
std::string PrivateCacheFolder(std::string* why) {
  const std::string folder = AppCacheFolder();
  const std::string parent = folder.substr(0, folder.rfind('/', folder.size() - 2) + 1);
  for (const std::string& f : {parent, folder}) {
    if (::mkdir(f.c_str(), 0700) != 0 && errno != EEXIST) {
      *why = f + ": " + std::strerror(errno);
      return {};
    }
  }
  if (!IsOwnPrivateFolder(folder, why)) return {};
  return folder;
}

}  // namespace

std::string SingleInstanceLockFolder(std::string* error) {
  std::string why;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
      runtime != nullptr && runtime[0] == '/') {
    if (IsOwnPrivateFolder(WithSlash(runtime), &why)) return WithSlash(runtime);
  }
  std::string folder = PrivateCacheFolder(&why);
  if (folder.empty() && error != nullptr) *error = why;
  return folder;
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
