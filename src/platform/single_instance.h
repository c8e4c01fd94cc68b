#pragma once

#include <string>
#include <string_view>

namespace mqt {

// The named mutex that keeps a second copy of the station from starting: a
// lock (flock) on a file named after the mutex. The kernel drops the lock when
// the process ends in any way, a crash included; the file itself stays.
class SingleInstance {
 public:
  enum class State {
    Acquired,       // this process is the only copy
    AlreadyExists,  // another process holds the lock
    Unavailable,    // no lock could be taken; error() says why, and the
                    // operator is told so before the program starts
  };

  // Takes the lock in `lock_folder` (ending in "/"), or in
  // SingleInstanceLockFolder() when none is given. The lock file is never
  // reached through a symbolic link.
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

// Where the lock lives, ending in "/": $XDG_RUNTIME_DIR when it names a
// folder of this user; otherwise a private folder of this user that is
// created with mode 0700, $XDG_CACHE_HOME/mouse-quality-test (default
// ~/.cache/...), never a shared temporary folder. "" with `error` set when
// neither can be had.
std::string SingleInstanceLockFolder(std::string* error = nullptr);

// The lock file's name for a mutex name: characters other than letters,
// digits, ".", "-" and "_" become "_".
std::string SingleInstanceLockName(std::string_view mutex_name);

}  // namespace mqt
