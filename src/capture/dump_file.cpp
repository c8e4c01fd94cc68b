#include "capture/dump_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <set>

#include "base/log_note.h"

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

// "2026-12-11_14-03-22" of a file time, in local time.
std::string DateTimeOf(std::time_t time) {
  std::tm local{};
  ::localtime_r(&time, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", &local);
  return text;
}

// Renames `from` to `to` unless something is at `to`.
int RenameNoReplace(const std::string& from, const std::string& to) {
  return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
}

}  // namespace

std::vector<KeptPart> KeepInterruptedParts(const std::vector<std::string>& dump_paths) {
  namespace fs = std::filesystem;
  std::vector<KeptPart> kept;
  for (const std::string& dump : dump_paths) {
    const fs::path dump_path(dump);
    const std::string name = dump_path.filename().string();
    std::error_code ec;
    for (fs::directory_iterator it(dump_path.parent_path(), ec), end; !ec && it != end;
         it.increment(ec)) {
      const std::string entry = it->path().filename().string();
      // "<dump>.part" or "<dump>.<n>.part"
      if (!entry.starts_with(name + ".") || !entry.ends_with(kDumpPartSuffix)) continue;
      const std::string middle =
          entry.substr(name.size(), entry.size() - name.size() - kDumpPartSuffix.size());
      const bool numbered =
          middle.size() > 1 && std::all_of(middle.begin() + 1, middle.end(),
                                           [](char c) { return c >= '0' && c <= '9'; });
      if (!middle.empty() && !numbered) continue;
      const std::string part = it->path().string();
      struct stat info {};
      if (::lstat(part.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
      if (info.st_size == 0) {
        ::unlink(part.c_str());
        continue;
      }
      const std::string stem = (dump_path.parent_path() / dump_path.stem()).string() +
                               "-interrupted-" + DateTimeOf(info.st_mtime);
      const std::string extension = dump_path.extension().string();
      KeptPart result{part, {}, {}};
      for (int n = 1; n < 1000; ++n) {
        const std::string target = stem + (n == 1 ? "" : "-" + std::to_string(n)) + extension;
        if (RenameNoReplace(part, target) == 0) {
          result.kept_as = target;
          break;
        }
        if (errno != EEXIST) {
          result.failure = std::strerror(errno);
          break;
        }
      }
      if (result.kept_as.empty() && result.failure.empty()) result.failure = "no free name";
      kept.push_back(result);
    }
  }
  return kept;
}

DumpFileWriter::DumpFileWriter(std::vector<std::string> dump_paths,
                               std::function<Clock::time_point()> now)
    : dump_paths_(std::move(dump_paths)), now_(std::move(now)) {
  block_.reserve(kBlockSize);
  last_write_ = last_sync_ = now_();
}

DumpFileWriter::~DumpFileWriter() {
  // An unfinished part file stays where it is.
  file_.reset();
  if (!part_.empty()) ReleasePart(part_);
}

bool DumpFileWriter::Open() {
  // After a failure nothing more is written: the part file keeps what it has.
  if (failed_) return false;
  if (file_) return true;
  for (; chosen_ < dump_paths_.size(); ++chosen_) {
    const std::string& path = dump_paths_[chosen_];
    part_ = FreePartOf(path);
    // The part file has a name of its own, so what a crash leaves is found;
    // a folder that is not there is the next place's turn, not made.
    file_ = std::make_unique<AtomicFileWriter>(
        path, AtomicFileWriter::Options{
                  .placing = FilePlacing::kReplace, .temporary = part_, .create_folder = false});
    if (file_->Open()) return true;
    result_.failures.push_back(file_->error());
    file_.reset();
    ReleasePart(part_);
    part_.clear();
  }
  failed_ = true;
  return false;
}

void DumpFileWriter::Fail() {
  failed_ = true;
  result_.failures.push_back(file_->error());
  result_.kept_part = part_;
}

void DumpFileWriter::Add(const DumpEntry& entry) {
  any_line_ = true;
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
  const bool written = file_->Write(block_);
  block_.clear();
  if (!written) return Fail();
  // A sync can take a while on a slow disk: once a second is enough to keep
  // a power cut from taking more than the last second.
  if (last_write_ - last_sync_ >= kLongestHeld) {
    last_sync_ = last_write_;
    if (!file_->Sync()) Fail();
  }
}

DumpSaveResult DumpFileWriter::Finish() {
  // Capturing nothing never replaces a dump.
  if (!any_line_) {
    result_.nothing_captured = true;
    return result_;
  }
  WriteOut();
  if (!failed_ && file_) {
    if (file_->Commit() == NewFileWrite::kWritten) {
      result_.written_path = dump_paths_[chosen_];
    } else {
      Fail();
    }
  }
  file_.reset();
  for (const std::string& failure : result_.failures) {
    LogNote(LogArea::kEvidence, LogLevel::kWarning, "dump not written: " + failure);
  }
  if (!result_.kept_part.empty()) {
    LogNote(LogArea::kEvidence, LogLevel::kWarning,
            "the captured lines are kept in " + result_.kept_part);
  }
  // The name is free for the next capture; a kept part file stays on disk.
  if (!part_.empty()) ReleasePart(part_);
  part_.clear();
  return result_;
}

}  // namespace mqt
