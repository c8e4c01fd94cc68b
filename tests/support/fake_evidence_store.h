/*
 * In-memory evidence store for tests: saved recordings and result lines go into vectors, unless
 * the matching error string is set, in which case that write returns the error and keeps nothing.
 */
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/evidence_store.h"

namespace mqt::testing {

// Keeps the recordings and log lines in memory; a set error makes that
// write fail with it.
class FakeEvidenceStore : public EvidenceStore {
 public:
  std::vector<std::pair<std::string, std::string>> recordings;  // name, bytes
  std::vector<std::string> log_lines;
  std::string recording_error;
  std::string log_error;

  StoreResult SaveRecording(const std::string& file_name, std::string_view bytes) override {
    if (!recording_error.empty()) return {{}, recording_error};
    recordings.emplace_back(file_name, bytes);
    return {file_name, {}};
  }
  StoreResult AppendResult(std::string_view header, std::string_view line) override {
    if (!log_error.empty()) return {{}, log_error};
    // The header goes in only before the first line, so the first append adds two entries and
    // later appends add one.
    if (log_lines.empty()) log_lines.emplace_back(header);
    log_lines.emplace_back(line);
    return {"results.csv", {}};
  }
  std::string RecordingsFolder() const override { return "/tests/"; }
  FileRead ReadResults() const override {
    // Before any append, reading the results reports a missing file.
    if (log_lines.empty()) return {{}, FileProblem::kMissing, "No such file or directory"};
    std::string log;
    // Lines are joined with nothing between them, so each line must carry its own line end.
    for (const std::string& line : log_lines) log += line;
    return {log, FileProblem::kNone, {}};
  }
};

}  // namespace mqt::testing
