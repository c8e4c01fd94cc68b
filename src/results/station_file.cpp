/*
 * Keeps one SQLite connection tied to a path and notices when the file under it changes. Open
 * compares the device and inode recorded at the last open with those now at the path, drops the
 * connection when they differ, and reopens. Failed drops the connection too, and renames a damaged
 * file aside first. Each of these sets a renewed flag that TakeRenewed reads and clears, telling
 * the caller to refill the file.
 */
#include "results/station_file.h"

#include <sys/stat.h>

#include <cstdio>

#include "base/log_note.h"
#include "results/result_time.h"
#include "results/sqlite_database.h"

namespace mqt {
namespace {

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // A path without '/' has no folder part, so MakeFoldersOf makes nothing.
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

void MakeFoldersOf(const std::string& path) {
  const std::string folder = FolderOf(path);
  if (folder.empty()) return;
  // Starting the search at index 1 skips an absolute path's leading '/'; for "a/b/c.db" it makes
  // "a" and then "a/b". mkdir failures, an existing folder among them, are ignored, and a real
  // problem surfaces when SQLite opens the file.
  for (std::size_t at = folder.find('/', 1); at != std::string::npos;
       at = folder.find('/', at + 1)) {
    ::mkdir(folder.substr(0, at).c_str(), 0777);
  }
  ::mkdir(folder.c_str(), 0777);
}

SqlDatabase& StationFile::Open() {
  struct stat now {};
  const bool there = ::stat(path_.c_str(), &now) == 0;
  // A connection is kept only while the path still names the same inode on the same device it was
  // opened on.
  if (db_ && !(there && now.st_dev == device_ && now.st_ino == inode_)) {
    LogNote(LogArea::kEvidence, LogLevel::kWarning,
            path_ + ": removed or replaced while the station ran; opened afresh");
    db_.reset();
    renewed_ = true;
  }
  if (db_) return *db_;
  MakeFoldersOf(path_);
  try {
    db_ = SqliteDatabase::Open(path_);
  } catch (const SqlError& error) {
    Failed(error);
    throw;
  }
  struct stat opened {};
  if (::stat(path_.c_str(), &opened) == 0) {
    device_ = opened.st_dev;
    inode_ = opened.st_ino;
  }
  // A file missing at a later open means an earlier one went away; the very first open of a new
  // file is no renewal.
  if (!there && opened_before_) renewed_ = true;
  opened_before_ = true;
  return *db_;
}

void StationFile::Failed(const SqlError& error) {
  db_.reset();
  if (error.failure() == SqlFailure::Damaged) MoveAside();
}

void StationFile::MoveAside() {
  std::string stamp = UtcNowText();
  std::erase(stamp, ':');
  const std::string aside = path_ + ".damaged-" + stamp;
  if (std::rename(path_.c_str(), aside.c_str()) != 0) return;  // said by the next Open()
  // The WAL file moves with the main file because it may hold committed pages the main file lacks;
  // the shared-memory index is only removed, not kept.
  std::rename((path_ + "-wal").c_str(), (aside + "-wal").c_str());
  std::remove((path_ + "-shm").c_str());
  LogNote(LogArea::kEvidence, LogLevel::kWarning,
          path_ + ": damaged; kept as " + aside + ", a new file made from the results log");
  renewed_ = true;
}

bool StationFile::TakeRenewed() {
  const bool renewed = renewed_;
  renewed_ = false;
  return renewed;
}

}  // namespace mqt
