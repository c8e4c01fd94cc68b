#include "base/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>

#include "base/printable_text.h"
#include "base/regular_file.h"

namespace mqt {
namespace {

// Created with every read and write bit the umask leaves: the kernel takes
// the umask off, as for any file the operator's programs make.
constexpr mode_t kNewFileMode = 0666;

// Names tried for a unique temporary before the folder is given up on.
constexpr int kTemporaryNameTries = 100;

std::string Reason(int error_number) { return std::strerror(error_number); }

std::string Described(const std::string& path, const std::string& reason) {
  return PrintableText(path) + ": " + reason;
}

// "<path>.XXXXXX" with six letters or digits no other file beside it has.
std::string UniqueName(const std::string& path) {
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  thread_local std::mt19937_64 random{std::random_device{}()};
  std::string name = path + ".";
  for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof(kLetters) - 1)];
  return name;
}

// A rename or a link is on the disk only once its folder is.
void SyncFolderOf(const std::string& path) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  const int fd = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool WriteAllBytes(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (written == 0) {
      errno = ENOSPC;  // a file that takes nothing would be written for ever
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

AtomicFileWriter::AtomicFileWriter(std::string path) : AtomicFileWriter(std::move(path), {}) {}

AtomicFileWriter::AtomicFileWriter(std::string path, Options options)
    : path_(std::move(path)), options_(std::move(options)) {}

AtomicFileWriter::~AtomicFileWriter() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_ && !temporary_.empty() && options_.temporary.empty()) {
    ::unlink(temporary_.c_str());
  }
}

bool AtomicFileWriter::Fail(const std::string& path, const std::string& reason) {
  if (error_.empty()) {
    error_ = Described(path, reason);
    reason_ = reason;
  }
  return false;
}

bool AtomicFileWriter::Open() {
  if (failed()) return false;
  if (fd_ >= 0) return true;
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(path_).parent_path();
  if (options_.create_folder && !parent.empty()) std::filesystem::create_directories(parent, ec);

  // A new file takes no name that anything holds, a dangling link included.
  if (options_.placing == FilePlacing::kNew &&
      std::filesystem::exists(std::filesystem::symlink_status(path_, ec))) {
    name_taken_ = true;
    return Fail(path_, "the name is taken");
  }
  if (const std::string kind = NotARegularFile(path_); !kind.empty()) return Fail(path_, kind);
  struct stat old {};
  replaces_ = ::stat(path_.c_str(), &old) == 0;
  if (replaces_) {
    mode_ = old.st_mode & 07777;
    // A read-only file stays read-only.
    if (::access(path_.c_str(), W_OK) != 0) return Fail(path_, Reason(errno));
  }
  return CreateTemporary();
}

bool AtomicFileWriter::CreateTemporary() {
  // Never waits: a named pipe at the temporary's name fails the open.
  constexpr int kFlags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  if (!options_.temporary.empty()) {
    if (const std::string kind = NotARegularFile(options_.temporary); !kind.empty()) {
      return Fail(options_.temporary, kind);
    }
    fd_ = ::open(options_.temporary.c_str(), kFlags | O_TRUNC,
                 static_cast<mode_t>(options_.new_file_mode));
    if (fd_ < 0) return Fail(path_, Reason(errno));
    temporary_ = options_.temporary;
  } else {
    for (int attempt = 0; fd_ < 0; ++attempt) {
      const std::string name = UniqueName(path_);
      fd_ = ::open(name.c_str(), kFlags | O_EXCL, static_cast<mode_t>(options_.new_file_mode));
      if (fd_ >= 0) {
        temporary_ = name;
      } else if (errno != EEXIST || attempt + 1 == kTemporaryNameTries) {
        return Fail(path_, Reason(errno));
      }
    }
  }
  if (struct stat info{}; ::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    return Fail(temporary_, "is not a regular file");
  }
  if (replaces_) ::fchmod(fd_, static_cast<mode_t>(mode_));
  return true;
}

bool AtomicFileWriter::Write(std::string_view bytes) {
  if (!Open()) return false;
  const off_t before = ::lseek(fd_, 0, SEEK_CUR);
  if (!WriteAllBytes(fd_, bytes)) {
    const int error = errno;
    // A full disk may take part of the bytes: the file ends where the last
    // whole Write ended (a dump line is never cut in two).
    if (before >= 0 && ::ftruncate(fd_, before) == 0) ::lseek(fd_, before, SEEK_SET);
    return Fail(path_, Reason(error));
  }
  return true;
}

bool AtomicFileWriter::Sync() {
  if (!Open()) return false;
  if (::fdatasync(fd_) != 0) return Fail(path_, Reason(errno));
  return true;
}

void AtomicFileWriter::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (options_.temporary.empty() && !temporary_.empty()) ::unlink(temporary_.c_str());
}

NewFileWrite AtomicFileWriter::Commit() {
  if (!Open()) {
    Discard();
    return name_taken_ ? NewFileWrite::kNameTaken : NewFileWrite::kFailed;
  }
  // A full disk often shows only here.
  if (::fsync(fd_) != 0) Fail(path_, Reason(errno));
  if (::close(fd_) != 0) Fail(path_, Reason(errno));
  fd_ = -1;
  // Something put at the name meanwhile is not replaced.
  if (const std::string kind = NotARegularFile(path_); !kind.empty()) Fail(path_, kind);
  if (failed()) {
    Discard();
    return NewFileWrite::kFailed;
  }

  if (options_.placing == FilePlacing::kReplace) {
    if (::rename(temporary_.c_str(), path_.c_str()) != 0) {
      Fail(path_, Reason(errno));
      Discard();
      return NewFileWrite::kFailed;
    }
  } else if (::link(temporary_.c_str(), path_.c_str()) == 0) {
    ::unlink(temporary_.c_str());
  } else if (errno == EEXIST) {
    name_taken_ = true;
    Fail(path_, "the name is taken");
    Discard();
    return NewFileWrite::kNameTaken;
  } else if (errno == EPERM || errno == EOPNOTSUPP) {
    // A file system without links: a name taken between the check at Open()
    // and this rename is the one thing left to chance.
    if (::rename(temporary_.c_str(), path_.c_str()) != 0) {
      Fail(path_, Reason(errno));
      Discard();
      return NewFileWrite::kFailed;
    }
  } else {
    Fail(path_, Reason(errno));
    Discard();
    return NewFileWrite::kFailed;
  }
  committed_ = true;
  SyncFolderOf(path_);
  return NewFileWrite::kWritten;
}

namespace {

NewFileWrite WriteWhole(const std::filesystem::path& path, std::string_view bytes,
                        FilePlacing placing, std::string* error) {
  AtomicFileWriter file(path.string(),
                        {.placing = placing, .temporary = {}, .create_folder = true});
  file.Write(bytes);
  const NewFileWrite result = file.Commit();
  if (result == NewFileWrite::kFailed && error != nullptr) *error = file.error();
  return result;
}

// Closes the descriptor, and with it the lock, however the append ends.
struct FdCloser {
  int fd;
  ~FdCloser() { ::close(fd); }
};

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string* error) {
  return WriteWhole(path, bytes, FilePlacing::kReplace, error) == NewFileWrite::kWritten;
}

NewFileWrite WriteNewFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                    std::string* error) {
  return WriteWhole(path, bytes, FilePlacing::kNew, error);
}

bool WriteTextFileAtomically(const std::filesystem::path& path,
                             const std::vector<std::string>& lines, std::string* error) {
  std::string content;
  for (const std::string& line : lines) {
    content += line;
    content += '\n';
  }
  return WriteFileAtomically(path, content, error);
}

bool HeaderGrew(std::string_view first_line, std::string_view header) {
  if (!header.empty() && header.back() == '\n') header.remove_suffix(1);
  return !first_line.empty() && header.size() > first_line.size() &&
         header.starts_with(first_line) && header[first_line.size()] == ',';
}

namespace {

enum class LogOpen { kLocked, kReplaced, kFailed };

// The log opened and locked in `fd`, still the file at `path` (another writer
// may have replaced it while this one waited), its header grown where it had
// to: then kReplaced, and the caller opens the new file.
LogOpen OpenLockedLog(const std::string& path, std::string_view header, int& fd,
                      std::string& reason) {
  // Read too, for its last byte. Non-blocking, so a named pipe in the log's
  // place is refused, not waited on.
  fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, kNewFileMode);
  if (fd < 0) {
    reason = Reason(errno);
    return LogOpen::kFailed;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    reason = Reason(errno);
    return LogOpen::kFailed;
  }
  if (!S_ISREG(st.st_mode)) {
    reason = "is not a regular file";
    return LogOpen::kFailed;
  }
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) {
      reason = Reason(errno);
      return LogOpen::kFailed;
    }
  }
  struct stat at_path {};
  if (::stat(path.c_str(), &at_path) != 0 || at_path.st_ino != st.st_ino ||
      at_path.st_dev != st.st_dev) {
    return LogOpen::kReplaced;
  }
  if (::fstat(fd, &st) != 0) {
    reason = Reason(errno);
    return LogOpen::kFailed;
  }
  // A log begun before its header grew (production mode's columns) gets the
  // header it names now, written whole beside it and renamed over it; its
  // lines stay as they are.
  std::string first(std::min<std::size_t>(header.size() + 1, static_cast<std::size_t>(st.st_size)),
                    '\0');
  const ssize_t got = ::pread(fd, first.data(), first.size(), 0);
  if (got < 0) {
    reason = Reason(errno);
    return LogOpen::kFailed;
  }
  first.resize(static_cast<std::size_t>(got));
  const std::size_t end = first.find('\n');
  if (end == std::string::npos || !HeaderGrew(std::string_view(first).substr(0, end), header)) {
    return LogOpen::kLocked;
  }
  std::string log(static_cast<std::size_t>(st.st_size), '\0');
  if (::pread(fd, log.data(), log.size(), 0) != static_cast<ssize_t>(log.size())) {
    reason = Reason(errno);
    return LogOpen::kFailed;
  }
  std::string grown(header);
  if (grown.empty() || grown.back() != '\n') grown += '\n';
  grown += std::string_view(log).substr(end + 1);
  std::string error;
  if (!WriteFileAtomically(path, grown, &error)) {
    reason = error;
    return LogOpen::kFailed;
  }
  return LogOpen::kReplaced;
}

}  // namespace

bool AppendToFileAtomically(const std::string& path, std::string_view header, std::string_view line,
                            std::string* error) {
  const auto fail = [&](const std::string& reason) {
    if (error != nullptr) *error = Described(path, reason);
    return false;
  };
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  int fd = -1;
  std::string reason;
  LogOpen opened = LogOpen::kReplaced;
  // A file replaced while this writer waited is opened again; a few times is
  // plenty, however many stations share the log.
  for (int attempt = 0; attempt < 10 && opened == LogOpen::kReplaced; ++attempt) {
    if (fd >= 0) ::close(fd);
    opened = OpenLockedLog(path, header, fd, reason);
  }
  const FdCloser closer{fd};
  if (opened == LogOpen::kFailed) return fail(reason);
  if (opened == LogOpen::kReplaced) return fail("replaced by other writers again and again");
  struct stat st {};
  // The size under the lock: another writer may have added lines meanwhile.
  if (::fstat(fd, &st) != 0) return fail(Reason(errno));
  std::string bytes;
  if (st.st_size == 0) {
    bytes = header;
  } else {
    char last = '\n';
    if (::pread(fd, &last, 1, st.st_size - 1) != 1) return fail(Reason(errno));
    if (last != '\n') bytes = "\n";
  }
  bytes += line;
  if (!WriteAllBytes(fd, bytes) || ::fsync(fd) != 0) {
    const std::string reason = Reason(errno);
    // A part of the line is taken back; where that fails too, the next
    // append still starts on a line of its own.
    if (::ftruncate(fd, st.st_size) != 0) return fail(reason + "; a part was written");
    return fail(reason);
  }
  return true;
}

}  // namespace mqt
