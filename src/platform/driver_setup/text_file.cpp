#include "platform/driver_setup/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "base/file_store.h"
#include "base/printable_text.h"

namespace mqt {
namespace {

bool Failed(const std::filesystem::path& path, const std::string& reason, std::string* error) {
  if (error != nullptr) *error = PrintableText(path.string()) + ": " + reason;
  return false;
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

FileRead ReadTextFile(const std::filesystem::path& path) {
  return ReadRegularFile(path.string(), kMaxTextFileBytes);
}

std::optional<std::vector<std::string>> ReadTextLines(const std::filesystem::path& path,
                                                      std::string* error) {
  const FileRead file = ReadTextFile(path);
  if (!file.ok()) {
    Failed(path, file.reason, error);
    return std::nullopt;
  }
  return TextLines(file.bytes);
}

namespace {

enum class Placing { kReplace, kNew };

// The bytes into a temporary file beside `path`, synced, then put in its
// place: renamed over it, or for a new file linked to its name, which fails
// rather than replace a file that appeared meanwhile.
NewFileWrite WriteThroughTemporary(const std::filesystem::path& path, std::string_view bytes,
                                   Placing placing, std::string* error) {
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  // A new file takes no name that anything holds, a dangling link included.
  if (placing == Placing::kNew &&
      std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
    return NewFileWrite::kNameTaken;
  }
  // Only a file is replaced: a folder or a pipe in its place stays as it is.
  const std::filesystem::file_status old_status = std::filesystem::status(path, ec);
  const bool exists = std::filesystem::exists(old_status);
  if (exists && !std::filesystem::is_regular_file(old_status)) {
    Failed(path,
           std::filesystem::is_directory(old_status) ? "is a directory" : "is not a regular file",
           error);
    return NewFileWrite::kFailed;
  }
  if (exists && ::access(path.c_str(), W_OK) != 0) {
    Failed(path, std::strerror(errno), error);  // a read-only file stays read-only
    return NewFileWrite::kFailed;
  }

  std::string temp = path.string() + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    const std::string reason = std::strerror(errno);
    Failed(path, "cannot be written in its folder: " + reason, error);
    return NewFileWrite::kFailed;
  }
  // mkstemp creates the file for the owner only: a replaced file keeps its
  // mode, a new one gets the usual rw-r--r--.
  const auto mode = exists ? static_cast<mode_t>(old_status.permissions()) : mode_t{0644};
  ::fchmod(fd, mode);
  int failure = 0;
  if (!WriteAllBytes(fd, bytes) || ::fsync(fd) != 0) failure = errno;  // disk full shows here
  if (::close(fd) != 0 && failure == 0) failure = errno;
  bool taken = false;
  if (failure == 0 && placing == Placing::kReplace) {
    if (::rename(temp.c_str(), path.c_str()) != 0) failure = errno;
  } else if (failure == 0) {
    if (::link(temp.c_str(), path.c_str()) == 0) {
      ::unlink(temp.c_str());
      return NewFileWrite::kWritten;
    }
    if (errno == EEXIST) {
      taken = true;
    } else if (errno == EPERM || errno == EOPNOTSUPP) {
      // A file system without links: a name taken between the check above
      // and this rename is the one thing left to chance.
      if (::rename(temp.c_str(), path.c_str()) != 0) failure = errno;
    } else {
      failure = errno;
    }
  }
  if (failure != 0 || taken) {
    ::unlink(temp.c_str());
    if (taken) return NewFileWrite::kNameTaken;
    Failed(path, std::strerror(failure), error);
    return NewFileWrite::kFailed;
  }
  return NewFileWrite::kWritten;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string* error) {
  return WriteThroughTemporary(path, bytes, Placing::kReplace, error) == NewFileWrite::kWritten;
}

NewFileWrite WriteNewFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                    std::string* error) {
  return WriteThroughTemporary(path, bytes, Placing::kNew, error);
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

}  // namespace mqt
