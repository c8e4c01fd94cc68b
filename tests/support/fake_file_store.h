#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_store.h"

namespace mqt::testing {

// Files as lines (read back with LF ends), or as exact bytes in `raw`, which
// a write then keeps; `not_files` are paths where a folder or pipe stands.
class FakeFileStore : public FileStore {
 public:
  bool Exists(const std::string& path) override {
    return files.count(path) > 0 || raw.count(path) > 0 || not_files.count(path) > 0;
  }
  FileRead Read(const std::string& path) override {
    ++reads;
    if (not_files.count(path)) return {{}, FileProblem::kNotRegular, "is a named pipe, not a file"};
    auto failures = failing_reads.find(path);
    if (failures != failing_reads.end() && failures->second != 0) {
      if (failures->second > 0) --failures->second;  // -1: fails for ever
      return {{}, FileProblem::kUnreadable, "Permission denied"};
    }
    if (auto bytes = raw.find(path); bytes != raw.end()) return {bytes->second, {}, {}};
    auto file = files.find(path);
    if (file == files.end()) return {{}, FileProblem::kMissing, "No such file or directory"};
    std::string bytes;
    for (const std::string& line : file->second) bytes += line + "\n";
    return {bytes, {}, {}};
  }
  bool Write(const std::string& path, std::string_view bytes, std::string& error) override {
    ++writes;
    if (writes_fail) {
      error = path + ": No space left on device";
      return false;
    }
    if (raw.count(path)) {
      raw[path] = std::string(bytes);
    } else {
      files[path] = TextLines(bytes);
    }
    return true;
  }

  std::map<std::string, std::vector<std::string>> files;
  std::map<std::string, std::string> raw;
  std::set<std::string> not_files;
  std::map<std::string, int> failing_reads;  // path -> reads that fail first
  bool writes_fail = false;
  int reads = 0;
  int writes = 0;
};

}  // namespace mqt::testing
