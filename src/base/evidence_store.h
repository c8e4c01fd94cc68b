#pragma once

#include <string>
#include <string_view>

#include "base/regular_file.h"

namespace mqt {

// What a write of the evidence gave: the file name written, or why nothing was.
struct StoreResult {
  std::string written;
  std::string error;  // "<path>: <reason>"; "" when written
  bool ok() const { return error.empty(); }
};

// Where the evidence of finished tests goes: one recording file per test and
// the results log. The station's real one writes under its data folder;
// tests put in their own.
class EvidenceStore {
 public:
  virtual ~EvidenceStore() = default;
  // Writes `bytes` as a new file of the recordings folder, atomically, named
  // `file_name`, or where that name is taken "<stem>_2.csv", "<stem>_3.csv"
  // ...: an earlier test's file is never replaced. Creates the folder.
  virtual StoreResult SaveRecording(const std::string& file_name, std::string_view bytes) = 0;
  // Appends `line` (ended by LF) to the results log, after `header` when the
  // log is new or empty. Another writer's line is never cut or mixed into,
  // and a line an earlier writer left unfinished stays a line of its own.
  virtual StoreResult AppendResult(std::string_view header, std::string_view line) = 0;
  // The folder the recordings go to, ending in "/".
  virtual std::string RecordingsFolder() const = 0;
  // The results log as it stands: production mode reads the units tested
  // before. A log not yet written is kMissing.
  virtual FileRead ReadResults() const = 0;
};

}  // namespace mqt
