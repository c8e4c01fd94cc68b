#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

#include "results/sql_database.h"

namespace mqt {

// Makes the folder of `path` and its parents, as `mkdir -p`.
void MakeFoldersOf(const std::string& path);

// The station's results file as one connection that follows the path: when
// the file there is no longer the one open (removed, replaced, restored from
// a copy) or SQLite finds it damaged, it is opened afresh, a damaged one
// first moved aside. Rows the old file held are mended from the results log
// by whoever keeps it (StationResults::Reconcile).
class StationFile {
 public:
  explicit StationFile(std::string path) : path_(std::move(path)) {}

  // The connection to the file now at the path, its folder made first.
  // Throws SqlError; after a throw the next call opens afresh.
  SqlDatabase& Open();
  // To be called after a statement failed: a damaged file is moved aside
  // and the next Open() starts a new one; any other failure just reopens.
  void Failed(const SqlError& error);
  // Whether the file was found removed, replaced or damaged since the last
  // call; the new one lacks what the old held.
  bool TakeRenewed();

  const std::string& path() const { return path_; }

 private:
  void MoveAside();

  std::string path_;
  std::unique_ptr<SqlDatabase> db_;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  bool opened_before_ = false;
  bool renewed_ = false;
};

}  // namespace mqt
