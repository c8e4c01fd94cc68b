#pragma once

#include <string>
#include <string_view>

namespace mqt {

// The named mutex that keeps a second copy of the station from starting: a
// lock (flock) on a file named after the mutex, of this user and never
// reached through a link. The kernel drops the lock when the process ends in
// any way, a crash included; the file itself stays.
class SingleInstance {
 public:
  enum class State {
    Acquired,       // this process is the only copy
    AlreadyExists,  // another process holds the lock
    Unavailable,    // no lock could be taken; error() says why, and the
                    // operator is told so before the program starts
  };

  // Takes the lock in `lock_folder` (ending in "/"), or in
  // SingleInstanceLockFolder() when none is given.
  explicit SingleInstance(std::string_view mutex_name, std::string lock_folder = {});
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  State state() const { return state_; }
  bool already_exists() const { return state_ == State::AlreadyExists; }
  const std::string& lock_path() const { return lock_path_; }
  // Why the lock is Unavailable: the file or folder and the reason.
  const std::string& error() const { return error_; }

 private:
  State state_ = State::Unavailable;
  std::string lock_path_;
  std::string error_;
  int fd_ = -1;
};

// Where the lock lives, ending in "/": beside the settings, in
// AppConfigFolder(), so every copy that shares the settings (and with them
// the dump and the driver set-up state) finds the same lock whatever the
// session's runtime folder is. The folder is made with mode 0700 where
// missing and must belong to this user. "" with `error` set when it cannot
// be had.
std::string SingleInstanceLockFolder(std::string* error = nullptr);

// The lock file's name for a mutex name: characters other than letters,
// digits, ".", "-" and "_" become "_".
std::string SingleInstanceLockName(std::string_view mutex_name);

}  // namespace mqt
