#pragma once

#include <functional>
#include <string>
#include <string_view>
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
// its SHA-256 taken and its report rate measured; a missing recording, or a
// name that is no file of that folder, leaves them empty and is warned of.
// A line that carries its test's identity (uuid) is imported under it, so a
// test the station stored is recognised; an older line's key is fixed by its
// text, so a log imported twice gives the same records. Text that is not
// UTF-8 is read as Latin-1, and a line whose count cannot be read is left
// out, each warned of with its line; `host` is stored with them.
// A test's key, and whether its line carried it (or it came from the line's
// text): whether the test is wanted (its recording is then read); none: all.
using WantedResult = std::function<bool(const std::string& uuid, bool carried)>;

LogImport ImportResultsLog(const std::string& log_path, const std::string& recordings_folder,
                           const std::string& host, const WantedResult& wanted = {});
// The same of a log's text already read; `log_name` names it in warnings.
LogImport ImportResultsLogText(std::string_view text, const std::string& log_name,
                               const std::string& recordings_folder, const std::string& host,
                               const WantedResult& wanted = {});

}  // namespace mqt
