#pragma once

#include <cstddef>
#include <istream>
#include <streambuf>
#include <string>

namespace mqt {

// Why a file could not be read.
enum class FileProblem {
  kNone,
  kMissing,     // nothing at the path
  kNotRegular,  // a folder, a named pipe, a device or a socket
  kUnreadable,  // the system refused to open or read it
  kTooLarge,    // larger than the reader takes
};

// A file the station or its tools read. Only a regular file is opened, and the
// open itself never blocks: a named pipe would wait for a writer for ever.
class RegularFile {
 public:
  RegularFile() = default;
  // Opens `path` for reading when it is a regular file.
  static RegularFile Open(const std::string& path);
  ~RegularFile();
  RegularFile(RegularFile&& other) noexcept;
  RegularFile& operator=(RegularFile&& other) noexcept;
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  bool is_open() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  FileProblem problem() const { return problem_; }
  // Why it is not open, as the operator reads it: "is a directory", "is a
  // named pipe, not a file", or the system's text ("No such file or directory").
  const std::string& reason() const { return reason_; }

 private:
  int fd_ = -1;
  FileProblem problem_ = FileProblem::kNone;
  std::string reason_;
};

// A whole file's bytes, or why there are none.
struct FileRead {
  std::string bytes;
  FileProblem problem = FileProblem::kNone;
  std::string reason;  // as RegularFile::reason(); "" when read
  bool ok() const { return problem == FileProblem::kNone; }
};

// What stands at `path` when it is there but is no regular file, as the
// operator reads it ("is a directory", "is a named pipe, not a file", ...);
// "" when nothing or a regular file is there. A writer asks before it opens:
// opening a named pipe to write waits for a reader for ever.
std::string NotARegularFile(const std::string& path);

// Reads the regular file at `path` whole; a file over `max_bytes` is kTooLarge.
FileRead ReadRegularFile(const std::string& path, std::size_t max_bytes);

// An input stream over an opened regular file, read in blocks, so a file of
// any length costs one block of memory.
class RegularFileStream : public std::istream {
 public:
  explicit RegularFileStream(RegularFile file);

 private:
  class Buffer : public std::streambuf {
   public:
    explicit Buffer(RegularFile file) : file_(std::move(file)) {}

   protected:
    int_type underflow() override;
    // Only a position from the start: a reader looks at a file's first
    // bytes, then goes back to read it whole.
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override;
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction,
                     std::ios_base::openmode which) override;

   private:
    RegularFile file_;
    char block_[64 * 1024];
  };
  Buffer buffer_;
};

}  // namespace mqt
