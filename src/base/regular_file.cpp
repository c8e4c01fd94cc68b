/*
 * Opens only regular files for reading: it checks the path with stat before a non-blocking open
 * and checks again with fstat afterwards, and on refusal records a FileProblem and a reason the
 * operator can read. One RegularFile owns the descriptor, and moves hand it over. ReadRegularFile
 * reads the whole file through it, up to a byte limit. RegularFileStream wraps it in an istream
 * that reads in blocks and can seek to a position from the start.
 */
#include "base/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace mqt {
namespace {

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "is a directory";
  if (S_ISFIFO(mode)) return "is a named pipe, not a file";
  if (S_ISSOCK(mode)) return "is a socket, not a file";
  // Character and block devices share one text; any other kind of object gets the general one.
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
  return "is not a regular file";
}

}  // namespace

RegularFile RegularFile::Open(const std::string& path) {
  RegularFile file;
  struct stat info {};
  // Looked at before opening, so no device or pipe is ever opened; checked
  // again on the open file, in case the path changed meanwhile.
  if (::stat(path.c_str(), &info) != 0) {
    // ENOTDIR means a part of the path is no folder, so "a/file/b" reads as missing rather than
    // unreadable.
    file.problem_ =
        errno == ENOENT || errno == ENOTDIR ? FileProblem::kMissing : FileProblem::kUnreadable;
    file.reason_ = std::strerror(errno);
    return file;
  }
  if (!S_ISREG(info.st_mode)) {
    file.problem_ = FileProblem::kNotRegular;
    file.reason_ = KindOf(info.st_mode);
    return file;
  }
  // O_NONBLOCK keeps the open from waiting if a pipe takes the path's place after the stat;
  // O_NOCTTY keeps a terminal from becoming the controlling one.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    file.problem_ = errno == ENOENT ? FileProblem::kMissing : FileProblem::kUnreadable;
    file.reason_ = std::strerror(errno);
    return file;
  }
  // Judges the object actually opened, which is the one that will be read.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    file.problem_ = FileProblem::kNotRegular;
    file.reason_ = KindOf(info.st_mode);
    ::close(fd);
    return file;
  }
  file.fd_ = fd;
  return file;
}

RegularFile::~RegularFile() {
  if (fd_ >= 0) ::close(fd_);
}

// The moved-from object gets -1, so only one destructor closes the descriptor.
RegularFile::RegularFile(RegularFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      problem_(other.problem_),
      reason_(std::move(other.reason_)) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
  if (this != &other) {
    // The descriptor already held is closed first; otherwise it would leak.
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    problem_ = other.problem_;
    reason_ = std::move(other.reason_);
  }
  return *this;
}

std::string NotARegularFile(const std::string& path) {
  struct stat info {};
  // A failed stat (nothing there) and a regular file both give "", so only an existing object of
  // another kind yields text.
  if (::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return {};
  return KindOf(info.st_mode);
}

FileRead ReadRegularFile(const std::string& path, std::size_t max_bytes) {
  FileRead result;
  const RegularFile file = RegularFile::Open(path);
  if (!file.is_open()) {
    result.problem = file.problem();
    result.reason = file.reason();
    return result;
  }
  char block[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(file.fd(), block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result = {{}, FileProblem::kUnreadable, std::strerror(errno)};
      return result;
    }
    // End of file returns what was gathered; an empty file is ok with empty bytes.
    if (n == 0) return result;
    // The limit is checked before appending. With a limit of 100, 90 bytes held and 20 more read,
    // 110 exceeds it and the bytes are dropped. A file of exactly 100 bytes passes.
    if (result.bytes.size() + static_cast<std::size_t>(n) > max_bytes) {
      result = {{},
                FileProblem::kTooLarge,
                "is too large (over " + std::to_string(max_bytes) + " bytes)"};
      return result;
    }
    result.bytes.append(block, static_cast<std::size_t>(n));
  }
}

RegularFileStream::RegularFileStream(RegularFile file)
    : std::istream(nullptr), buffer_(std::move(file)) {
  // The istream base is built before buffer_ exists, so it starts with no buffer and gets buffer_
  // once it does.
  rdbuf(&buffer_);
}

RegularFileStream::Buffer::int_type RegularFileStream::Buffer::underflow() {
  // Data left in the block is returned without another read.
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (!file_.is_open()) return traits_type::eof();
  for (;;) {
    const ssize_t n = ::read(file_.fd(), block_, sizeof block_);
    if (n < 0 && errno == EINTR) continue;
    // The stream catches this and sets its badbit, so readers see a read error.
    if (n < 0) throw std::system_error(errno, std::generic_category());
    if (n == 0) return traits_type::eof();
    setg(block_, block_, block_ + n);
    return traits_type::to_int_type(*gptr());
  }
}

RegularFileStream::Buffer::pos_type RegularFileStream::Buffer::seekpos(
    pos_type position, std::ios_base::openmode which) {
  const auto fail = pos_type(off_type(-1));
  if (!file_.is_open() || (which & std::ios_base::in) == 0) return fail;
  const off_t at = ::lseek(file_.fd(), static_cast<off_t>(position), SEEK_SET);
  if (at < 0) return fail;
  // The buffered block is dropped, so the next underflow reads from the new offset.
  setg(block_, block_, block_);  // read afresh from there
  return pos_type(off_type(at));
}

RegularFileStream::Buffer::pos_type RegularFileStream::Buffer::seekoff(
    off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode which) {
  // Seeks relative to the current position or the end fail, including the tellg query seekoff(0,
  // cur).
  if (direction != std::ios_base::beg) return pos_type(off_type(-1));
  return seekpos(pos_type(offset), which);
}

}  // namespace mqt
