#include "platform/host_evidence_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "base/printable_text.h"
#include "platform/driver_setup/text_file.h"

namespace mqt {
namespace {

// More tests of one mouse within one second than this are no real case.
constexpr int kMaxNameTries = 1000;

std::string NumberedName(const std::string& file_name, int number) {
  if (number == 1) return file_name;
  const std::size_t dot = file_name.rfind('.');
  const std::string stem = dot == std::string::npos ? file_name : file_name.substr(0, dot);
  const std::string extension = dot == std::string::npos ? "" : file_name.substr(dot);
  return stem + "_" + std::to_string(number) + extension;
}

StoreResult Failure(const std::string& path, const std::string& reason) {
  return {{}, PrintableText(path) + ": " + reason};
}

// Closes the descriptor, and with it the lock, however the append ends.
struct FdCloser {
  int fd;
  ~FdCloser() { ::close(fd); }
};

}  // namespace

HostEvidenceStore::HostEvidenceStore(std::string data_folder)
    : data_folder_(std::move(data_folder)) {
  if (!data_folder_.empty() && data_folder_.back() != '/') data_folder_ += '/';
}

StoreResult HostEvidenceStore::SaveRecording(const std::string& file_name, std::string_view bytes) {
  const std::string folder = RecordingsFolder();
  for (int number = 1; number <= kMaxNameTries; ++number) {
    const std::string name = NumberedName(file_name, number);
    std::string error;
    switch (WriteNewFileAtomically(folder + name, bytes, &error)) {
      case NewFileWrite::kWritten:
        return {name, {}};
      case NewFileWrite::kFailed:
        return {{}, error};
      case NewFileWrite::kNameTaken:
        break;
    }
  }
  return Failure(folder + file_name, "every name of this kind is taken");
}

FileRead HostEvidenceStore::ReadResults() const {
  // A line a test: years of a busy line stay far below this.
  constexpr std::size_t kLargestLog = std::size_t{1} << 30;
  return ReadRegularFile(ResultsLogPath(), kLargestLog);
}

StoreResult HostEvidenceStore::AppendResult(std::string_view header, std::string_view line) {
  return AppendLogLine(ResultsLogPath(), header, line);
}

StoreResult AppendLogLine(const std::string& path, std::string_view header, std::string_view line) {
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  // Read too, for its last byte. Non-blocking, so a named pipe in the log's
  // place is refused, not waited on.
  const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0) return Failure(path, std::strerror(errno));
  const FdCloser closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) return Failure(path, std::strerror(errno));
  if (!S_ISREG(st.st_mode)) return Failure(path, "is not a regular file");
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) return Failure(path, std::strerror(errno));
  }
  // The size under the lock: another writer may have added lines meanwhile.
  if (::fstat(fd, &st) != 0) return Failure(path, std::strerror(errno));
  std::string bytes;
  if (st.st_size == 0) {
    bytes = header;
  } else {
    char last = '\n';
    if (::pread(fd, &last, 1, st.st_size - 1) != 1) return Failure(path, std::strerror(errno));
    if (last != '\n') bytes = "\n";
  }
  bytes += line;
  if (!WriteAllBytes(fd, bytes) || ::fsync(fd) != 0) {
    const std::string reason = std::strerror(errno);
    // A part of the line is taken back; where that fails too, the next
    // append still starts on a line of its own.
    if (::ftruncate(fd, st.st_size) != 0) return Failure(path, reason + "; a part was written");
    return Failure(path, reason);
  }
  return {path, {}};
}

}  // namespace mqt
