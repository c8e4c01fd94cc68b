/*
 * Keeps a finished test in order: the recording first, when asked for, then the results-log line,
 * then the optional database row, so both later steps see the recording's name. A recording error
 * on a production unit turns the copy's outcome into an ERROR verdict; the caller's result stays
 * untouched.
 */
#include "session/unit_keeping.h"

namespace mqt {

KeptTest KeepFinishedTest(const TestSessionResult& result, bool save_recording,
                          EvidenceKeeper& keeper, const ResultRowKeeper& keep_row) {
  KeptTest done;
  TestSessionResult kept_result = result;
  // A reference into the copy, so the verdict written below reaches AppendLine and the row.
  TestOutcome& outcome = kept_result.outcome;
  EvidenceKeeper::Kept kept;
  if (save_recording) {
    std::string error;
    kept = keeper.SaveRecording(result.settings, outcome, result.reports, &error);
    // A unit's recording is its evidence: without it the unit was not tested.
    if (!error.empty() && outcome.production.Set()) {
      done.judgement = RecordingNotSaved(error);
      ProductionFields& unit = outcome.production;
      unit.verdict = UnitVerdictName(done.judgement->verdict);
      unit.failed_limits = FailedLimitWords(done.judgement->failed.front());
      kept_result.judgement = done.judgement;
    }
  }
  keeper.AppendLine(result.settings, outcome, kept);
  if (keep_row) keep_row(kept_result, kept);
  done.recording_name = std::move(kept.recording_name);
  done.to_tell = std::move(kept.to_tell);
  return done;
}

}  // namespace mqt
