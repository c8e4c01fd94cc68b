#include "capture/dump_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>

#include "base/regular_file.h"

namespace mqt {
namespace {

constexpr std::string_view kNakLine = "Nak\r\n";

// As many Nak lines as fit a block, copied from here in one piece.
const std::string& NakBlock() {
  static const std::string block = [] {
    std::string lines;
    for (std::size_t i = 0; i < DumpFileWriter::kBlockSize / kNakLine.size(); ++i)
      lines += kNakLine;
    return lines;
  }();
  return block;
}

// Part files being written by captures of this process. Two continuous
// captures may run at once on the same dump; each writes a part of its own.
std::mutex parts_mutex;
std::set<std::string>& PartsInUse() {
  static std::set<std::string> parts;
  return parts;
}

// "<dump>.part", or "<dump>.2.part" ... while another capture writes that.
std::string FreePartOf(const std::string& path) {
  std::lock_guard lock(parts_mutex);
  std::string part = path + std::string(kDumpPartSuffix);
  for (int n = 2; PartsInUse().count(part) > 0; ++n)
    part = path + "." + std::to_string(n) + std::string(kDumpPartSuffix);
  PartsInUse().insert(part);
  return part;
}

void ReleasePart(const std::string& part) {
  std::lock_guard lock(parts_mutex);
  PartsInUse().erase(part);
}

// "<path>: is a named pipe, not a file" for the first of `paths` where
// something other than a regular file stands; "" when there is none.
std::string SpecialFileAt(std::initializer_list<std::string> paths) {
  for (const std::string& path : paths) {
    if (const std::string kind = NotARegularFile(path); !kind.empty()) return path + ": " + kind;
  }
  return {};
}

}  // namespace

DumpFileWriter::DumpFileWriter(std::vector<std::string> dump_paths,
                               std::function<Clock::time_point()> now)
    : dump_paths_(std::move(dump_paths)), now_(std::move(now)) {
  block_.reserve(kBlockSize);
  last_write_ = last_sync_ = now_();
}

DumpFileWriter::~DumpFileWriter() {
  if (fd_ >= 0) ::close(fd_);
  if (!part_.empty()) ReleasePart(part_);
}

bool DumpFileWriter::Open() {
  // After a failure nothing more is written: the part file keeps what it has.
  if (failed_) return false;
  if (fd_ >= 0) return true;
  for (; chosen_ < dump_paths_.size(); ++chosen_) {
    const std::string& path = dump_paths_[chosen_];
    part_ = FreePartOf(path);
    std::string refusal = SpecialFileAt({path, part_});
    if (refusal.empty()) {
      // Never waits: a named pipe that appeared meanwhile fails the open.
      fd_ = ::open(part_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK | O_NOCTTY,
                   0644);
      if (fd_ < 0) {
        refusal = path + ": " + std::strerror(errno);
      } else if (struct stat info{}; ::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        refusal = part_ + ": is not a regular file";
      }
    }
    if (fd_ >= 0) return true;
    ReleasePart(part_);
    part_.clear();
    result_.failures.push_back(refusal);
  }
  failed_ = true;
  return false;
}

void DumpFileWriter::Fail(const std::string& reason) {
  failed_ = true;
  result_.failures.push_back(dump_paths_[chosen_] + ": " + reason);
  result_.kept_part = part_;
}

void DumpFileWriter::Add(const DumpEntry& entry) {
  if (!Open()) return;
  for (std::int64_t naks = entry.naks; naks > 0;) {
    const std::size_t room = (kBlockSize - std::min(block_.size(), kBlockSize)) / kNakLine.size();
    if (room == 0) {
      WriteOut();
      if (failed_) return;
      continue;
    }
    const std::size_t take = static_cast<std::size_t>(std::min<std::int64_t>(naks, room));
    block_.append(NakBlock(), 0, take * kNakLine.size());
    naks -= static_cast<std::int64_t>(take);
  }
  block_ += entry.line;
  block_ += "\r\n";
  if (block_.size() >= kBlockSize || now_() - last_write_ >= kLongestHeld) WriteOut();
}

void DumpFileWriter::Flush() {
  if (!block_.empty()) WriteOut();
}

void DumpFileWriter::WriteOut() {
  last_write_ = now_();
  if (!Open()) {
    block_.clear();
    return;
  }
  for (std::size_t at = 0; at < block_.size();) {
    const ssize_t written = ::write(fd_, block_.data() + at, block_.size() - at);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      block_.clear();
      Fail(written < 0 ? std::strerror(errno) : "nothing could be written");
      return;
    }
    at += static_cast<std::size_t>(written);
  }
  block_.clear();
  // A sync can take a while on a slow disk: once a second is enough to keep
  // a power cut from taking more than the last second.
  if (last_write_ - last_sync_ >= kLongestHeld) {
    last_sync_ = last_write_;
    if (::fdatasync(fd_) != 0) Fail(std::strerror(errno));
  }
}

DumpSaveResult DumpFileWriter::Finish() {
  WriteOut();
  if (fd_ >= 0) {
    if (!failed_ && ::fsync(fd_) != 0) Fail(std::strerror(errno));
    if (::close(fd_) != 0 && !failed_) Fail(std::strerror(errno));
    fd_ = -1;
  }
  if (!failed_) {
    const std::string& path = dump_paths_[chosen_];
    // Something put in the dump's place meanwhile is not replaced.
    if (const std::string refusal = SpecialFileAt({path}); !refusal.empty()) {
      result_.failures.push_back(refusal);
      result_.kept_part = part_;
    } else if (std::rename(part_.c_str(), path.c_str()) == 0) {
      result_.written_path = path;
    } else {
      result_.failures.push_back(path + ": " + std::strerror(errno));
      result_.kept_part = part_;
    }
  }
  // The name is free for the next capture; a kept part file stays on disk.
  if (!part_.empty()) ReleasePart(part_);
  part_.clear();
  return result_;
}

}  // namespace mqt
