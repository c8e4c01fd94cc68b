#pragma once

#include <string>

#include "base/evidence_store.h"

namespace mqt {

// The evidence on this machine: recordings in <data folder>tests/, the
// results log <data folder>results.csv. The data folder is the station's
// ($XDG_DATA_HOME/mouse-quality-test/).
class HostEvidenceStore : public EvidenceStore {
 public:
  explicit HostEvidenceStore(std::string data_folder);

  // Through WriteNewFileAtomically, trying the next name while one is taken.
  StoreResult SaveRecording(const std::string& file_name, std::string_view bytes) override;
  // One write of the whole line to the log opened for appending, under an
  // exclusive lock of the file: two stations, or a station and a script that
  // locks too, each add whole lines. A log that does not end in a line end
  // (a writer died mid-line, the disk was full) first gets one, so the new
  // line is never glued to the broken one; a write that fails is taken back.
  StoreResult AppendResult(std::string_view header, std::string_view line) override;
  std::string RecordingsFolder() const override { return data_folder_ + "tests/"; }
  FileRead ReadResults() const override;

  std::string ResultsLogPath() const { return data_folder_ + "results.csv"; }

 private:
  std::string data_folder_;
};

// The results log's append on its own: `path`, header and line as above.
StoreResult AppendLogLine(const std::string& path, std::string_view header, std::string_view line);

}  // namespace mqt
