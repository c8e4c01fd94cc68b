#pragma once

#include <string>
#include <vector>

#include "results/result_record.h"

namespace mqt {

// A results log read back as result records.
struct LogImport {
  std::vector<ResultRecord> records;
  // Lines and recordings that could not be used, "<file>:<line>: <why>";
  // every other line is imported all the same.
  std::vector<std::string> warnings;
  std::string error;  // the log itself could not be read; "" when read
};

// Reads the results log at `log_path`. Its header names the columns, so a log
// with production mode's columns at the end reads as well as an older one.
// Each line's recording is looked for in `recordings_folder` (ending in "/"),
// its SHA-256 taken and its report rate measured; a missing recording leaves
// them empty and is warned of. Each line's key is fixed by its text, so a log
// imported twice gives the same records; `host` is stored with them.
LogImport ImportResultsLog(const std::string& log_path, const std::string& recordings_folder,
                           const std::string& host);

}  // namespace mqt
