#pragma once

#include <string>
#include <vector>

#include "base/capture_recording.h"
#include "base/evidence_store.h"
#include "evidence/evidence_format.h"

namespace mqt {

// Something of a test's evidence that could not be written, for the operator:
// the message's language key and the cause.
struct EvidenceFailure {
  std::string message_key;
  std::string cause;
  bool operator==(const EvidenceFailure&) const = default;
};

// Keeps the evidence of every finished test: its recording (unless saving is
// switched off) and a line of the results log that names it. A place that
// cannot be written is told once a run (the recordings' and the log's each
// once), not after every test; the test's result stands either way.
class EvidenceKeeper {
 public:
  static constexpr const char* kMsgRecordingNotSaved = "MsgRecordingNotSaved";
  static constexpr const char* kMsgResultsNotLogged = "MsgResultsNotLogged";

  explicit EvidenceKeeper(EvidenceStore& store) : store_(store) {}

  struct Kept {
    std::string recording_name;   // "" when none was saved
    std::string recording_bytes;  // the saved recording's file as written; "" when none
    std::vector<EvidenceFailure> to_tell;
  };
  Kept Keep(const TestSettings& settings, const TestOutcome& outcome,
            const std::vector<RecordedReport>& reports, bool save_recording);
  // Keep's two steps, for a keeper that decides between them what the log
  // line says: the recording (whose failure is also in `error`), then the
  // line that names it.
  Kept SaveRecording(const TestSettings& settings, const TestOutcome& outcome,
                     const std::vector<RecordedReport>& reports, std::string* error = nullptr);
  void AppendLine(const TestSettings& settings, const TestOutcome& outcome, Kept& kept);

  // The bytes of a test's recording file.
  static std::string RecordingBytes(const TestSettings& settings, const TestOutcome& outcome,
                                    const std::vector<RecordedReport>& reports);

 private:
  EvidenceStore& store_;
  bool recording_failure_told_ = false;
  bool log_failure_told_ = false;
};

}  // namespace mqt
