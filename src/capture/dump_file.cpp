#include "capture/dump_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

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

std::string PartOf(const std::string& path) { return path + std::string(kDumpPartSuffix); }

}  // namespace

DumpFileWriter::DumpFileWriter(std::vector<std::string> dump_paths,
                               std::function<Clock::time_point()> now)
    : dump_paths_(std::move(dump_paths)), now_(std::move(now)) {
  block_.reserve(kBlockSize);
  last_write_ = last_sync_ = now_();
}

DumpFileWriter::~DumpFileWriter() {
  if (fd_ >= 0) ::close(fd_);
}

bool DumpFileWriter::Open() {
  if (fd_ >= 0) return true;
  if (failed_) return false;
  for (; chosen_ < dump_paths_.size(); ++chosen_) {
    const std::string part = PartOf(dump_paths_[chosen_]);
    fd_ = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ >= 0) return true;
    result_.failures.push_back(dump_paths_[chosen_] + ": " + std::strerror(errno));
  }
  failed_ = true;
  return false;
}

void DumpFileWriter::Fail(const std::string& reason) {
  failed_ = true;
  result_.failures.push_back(dump_paths_[chosen_] + ": " + reason);
  result_.kept_part = PartOf(dump_paths_[chosen_]);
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
  if (failed_) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    return result_;
  }
  const std::string& path = dump_paths_[chosen_];
  const std::string part = PartOf(path);
  if (::fsync(fd_) != 0) Fail(std::strerror(errno));
  if (::close(fd_) != 0 && !failed_) Fail(std::strerror(errno));
  fd_ = -1;
  if (failed_) return result_;
  if (std::rename(part.c_str(), path.c_str()) != 0) {
    result_.failures.push_back(path + ": " + std::strerror(errno));
    result_.kept_part = part;
    return result_;
  }
  result_.written_path = path;
  return result_;
}

}  // namespace mqt
