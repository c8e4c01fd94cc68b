#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/analysis_run.h"
#include "capture/capture_loop.h"
#include "evidence/evidence_format.h"
#include "production/model_limits.h"

namespace mqt {

// What a finished test shows of its unit, all of it kept in the test's
// recording, so grading the recording again judges the unit alike.
struct UnitMeasures {
  CaptureEnd capture_end = CaptureEnd::OwnerEnded;
  // The test was ended because no movement came within the model's
  // start-within limit, or because its mouse went away.
  bool no_movement = false;
  bool mouse_gone = false;
  Verdict verdict = Verdict::NotRun;
  std::optional<std::int32_t> score;  // set for a scored test
  std::int64_t lost_reports = 0;
  std::optional<double> report_rate_hz;  // MeasuredReportRate of the test's reports
};

// A limit the unit failed, with the values its words name.
struct FailedLimit {
  enum class Kind {
    Stopped,            // ABORTED: the operator stopped the test before its end
    NoMovement,         // ABORTED: values: the seconds the unit was given
    CaptureFailed,      // ERROR: the mouse could no longer be read
    RecordingNotSaved,  // ERROR: values: why the unit's recording could not be written
    NotGraded,          // the analysis did not run (an interval other than 8 ms)
    NotContinuous,      // MsgFailScore: a gap, a late start or a missing end
    FewPeaks,           // MsgFewPeak
    TooSlow,            // MsgTooSlow
    ScoreTooLow,        // values: score, lowest score
    TooManyLost,        // values: lost reports, most lost reports
    RateOutside,        // values: rate, nominal rate, tolerance, lowest, highest
    RateNotMeasured,    // too few reports to measure the rate
  };
  Kind kind;
  std::vector<std::string> values;
  bool operator==(const FailedLimit&) const = default;
};

// How a unit's test came out. Only PASS and FAIL are a test of the unit:
// ABORTED (the operator stopped it, or no movement came) and ERROR (the
// mouse went away, the capture failed, the evidence could not be written)
// say nothing of the unit and count in no yield or day's count.
enum class UnitVerdict { Pass, Fail, Aborted, Error };

// "PASS", "FAIL", "ABORTED", "ERROR": the evidence's and the database's words.
const char* UnitVerdictName(UnitVerdict verdict);
std::optional<UnitVerdict> UnitVerdictNamed(std::string_view name);

struct UnitJudgement {
  UnitVerdict verdict = UnitVerdict::Pass;
  // FAIL: every limit the unit failed, in the order above. ABORTED and
  // ERROR: their cause. PASS: none.
  std::vector<FailedLimit> failed;
  bool Passed() const { return verdict == UnitVerdict::Pass; }
};

// Judges a unit by its model's limits: ABORTED when the test was stopped or
// no movement came, ERROR when the mouse could not be read to the end;
// otherwise it passes when it was scored and meets each limit the model sets.
UnitJudgement JudgeUnit(const UnitMeasures& measures, const ModelLimits& limits);

// The unit's verdict once its recording could not be written: ERROR, with why.
UnitJudgement RecordingNotSaved(std::string cause);

// The failed limit in English words, as the evidence keeps it
// ("score 72, below the lowest score 80").
std::string FailedLimitWords(const FailedLimit& limit);
// `words` with %1, %2 ... replaced by the values, the first by values[0].
std::string FilledWords(std::string words, const std::vector<std::string>& values);
// The language key of the failed limit's words on screen; its %1, %2 ...
// stand for the values.
const char* FailedLimitKey(FailedLimit::Kind kind);

// What production mode carries of a unit from its scan to its verdict.
struct ProductionUnit {
  std::string serial;
  ModelLimits model;
  std::string operator_name;
  std::string station;
  bool retest = false;
  bool operator==(const ProductionUnit&) const = default;
};

// The fields the test's evidence keeps of the unit and its judgement: its
// verdict's name, and every failed limit's words (or the cause of an ABORTED
// or ERROR), "; " between them.
ProductionFields ProductionFieldsOf(const ProductionUnit& unit, const UnitJudgement& judgement);

}  // namespace mqt
