#pragma once

#include <functional>
#include <optional>

#include "evidence/evidence_keeper.h"
#include "session/session_settings.h"
#include "session/unit_flow.h"

namespace mqt {

// Stores a finished test's row in the results database beside its evidence.
// A row it cannot store is followed up by the keeper itself: the log line
// written before it is what the database is mended from. Empty: no database.
using ResultRowKeeper =
    std::function<void(const TestSessionResult& result, const EvidenceKeeper::Kept& kept)>;

// Keeps a finished test: its recording (unless `save_recording` is off),
// the results-log line that names it and its database row, in that order. A
// unit whose recording could not be written is an ERROR, and its line and
// row say so (KeptTest::judgement). `result.outcome` is what the test came
// to; the verdict of a unit as kept is in the returned value.
KeptTest KeepFinishedTest(const TestSessionResult& result, bool save_recording,
                          EvidenceKeeper& keeper, const ResultRowKeeper& keep_row);

}  // namespace mqt
