/*
 * Writes each finished test's evidence through an EvidenceStore: the recording first, then a
 * results-log line whose recording column is the saved file's name. Keep runs both steps;
 * SaveRecording and AppendLine can also be called apart, sharing one Kept. Every failure goes to
 * the log, but each of the two kinds is added to to_tell only the first time for a keeper, through
 * two flags.
 */
#include "evidence/evidence_keeper.h"

#include <sstream>

#include "base/log_note.h"

namespace mqt {

// Builds the whole file in memory, so the bytes saved are the very bytes SaveRecording hands back
// in Kept.
std::string EvidenceKeeper::RecordingBytes(const TestSettings& settings, const TestOutcome& outcome,
                                           const std::vector<RecordedReport>& reports) {
  std::ostringstream out;
  WriteCaptureRecording(out, RecordingComments(settings, outcome), reports);
  return std::move(out).str();
}

EvidenceKeeper::Kept EvidenceKeeper::Keep(const TestSettings& settings, const TestOutcome& outcome,
                                          const std::vector<RecordedReport>& reports,
                                          bool save_recording) {
  Kept kept;
  // With saving off, recording_name stays "" and the log line's recording field is empty.
  if (save_recording) kept = SaveRecording(settings, outcome, reports);
  AppendLine(settings, outcome, kept);
  return kept;
}

EvidenceKeeper::Kept EvidenceKeeper::SaveRecording(const TestSettings& settings,
                                                   const TestOutcome& outcome,
                                                   const std::vector<RecordedReport>& reports,
                                                   std::string* error) {
  Kept kept;
  std::string bytes = RecordingBytes(settings, outcome, reports);
  // The log names the file by saved.written, the name the store reports writing.
  const StoreResult saved =
      store_.SaveRecording(RecordingFileName(outcome.started, settings.mouse_entry), bytes);
  if (saved.ok()) {
    kept.recording_name = saved.written;
    // The bytes are moved into Kept only after a successful save; on failure recording_bytes stays
    // "".
    kept.recording_bytes = std::move(bytes);
    return kept;
  }
  LogNote(LogArea::kEvidence, LogLevel::kWarning, "recording not saved: " + saved.error);
  if (error != nullptr) *error = saved.error;
  // The flag is set on the first failure, so later failures reach only the log note and the
  // optional error.
  if (!recording_failure_told_) {
    recording_failure_told_ = true;
    kept.to_tell.push_back({kMsgRecordingNotSaved, saved.error});
  }
  return kept;
}

void EvidenceKeeper::AppendLine(const TestSettings& settings, const TestOutcome& outcome,
                                Kept& kept) {
  // The header is passed along with every line.
  const StoreResult logged = store_.AppendResult(
      ResultsLogHeader(), ResultsLogLine(settings, outcome, kept.recording_name));
  if (!logged.ok()) {
    LogNote(LogArea::kEvidence, LogLevel::kWarning,
            "results-log line not written: " + logged.error);
  }
  // A log failure is told once per keeper, as a recording failure is.
  if (!logged.ok() && !log_failure_told_) {
    log_failure_told_ = true;
    kept.to_tell.push_back({kMsgResultsNotLogged, logged.error});
  }
}

}  // namespace mqt
