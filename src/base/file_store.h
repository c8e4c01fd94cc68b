#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/regular_file.h"

namespace mqt {

// The files the device steps read and edit: the device list file and the
// filter INF files. Paths are in the system's own form ("c:\DevList.txt", an
// expanded ".\Driver\MFilter.inf"); the implementation maps them to the host.
class FileStore {
 public:
  virtual ~FileStore() = default;
  // Something is at `path`: a file, or a folder or pipe where one should be.
  virtual bool Exists(const std::string& path) = 0;
  // The whole file, or its problem and the reason. Only a regular file is
  // read (a named pipe is never waited on).
  virtual FileRead Read(const std::string& path) = 0;
  // Replaces the file as a whole: a reader sees the old or the new bytes,
  // never a part. False, with "<path>: <reason>" in `error`, when the file
  // could not be written; it is then as it was.
  virtual bool Write(const std::string& path, std::string_view bytes, std::string& error) = 0;
};

// The lines of a file's text without their ends (LF, CR LF).
std::vector<std::string> TextLines(std::string_view bytes);

}  // namespace mqt
