#include "production/unit_judgement.h"

#include <cmath>

#include "base/real_text.h"

namespace mqt {
namespace {

std::string RateText(double hz) {
  // The measured rate is kept in tenths of a hertz.
  const double tenths = std::round(hz * 10.0) / 10.0;
  return NumberText(tenths);
}

}  // namespace

std::string FilledWords(std::string words, const std::vector<std::string>& values) {
  for (std::size_t k = values.size(); k > 0; --k) {
    const std::string mark = "%" + std::to_string(k);
    for (std::size_t at = words.find(mark); at != std::string::npos;
         at = words.find(mark, at + values[k - 1].size())) {
      words.replace(at, mark.size(), values[k - 1]);
    }
  }
  return words;
}

const char* UnitVerdictName(UnitVerdict verdict) {
  switch (verdict) {
    case UnitVerdict::Pass:
      return "PASS";
    case UnitVerdict::Fail:
      return "FAIL";
    case UnitVerdict::Aborted:
      return "ABORTED";
    case UnitVerdict::Error:
      return "ERROR";
  }
  return "";
}

std::optional<UnitVerdict> UnitVerdictNamed(std::string_view name) {
  for (const UnitVerdict verdict :
       {UnitVerdict::Pass, UnitVerdict::Fail, UnitVerdict::Aborted, UnitVerdict::Error}) {
    if (name == UnitVerdictName(verdict)) return verdict;
  }
  return std::nullopt;
}

UnitJudgement RecordingNotSaved(std::string cause) {
  return {UnitVerdict::Error, {{FailedLimit::Kind::RecordingNotSaved, {std::move(cause)}}}};
}

UnitJudgement JudgeUnit(const UnitMeasures& m, const ModelLimits& limits) {
  using Kind = FailedLimit::Kind;
  // A test that did not run to its end says nothing of the unit's limits.
  if (m.mouse_gone) return {UnitVerdict::Error, {{Kind::CaptureFailed, {}}}};
  if (m.no_movement) {
    return {UnitVerdict::Aborted, {{Kind::NoMovement, {DecimalText(StartWithinSeconds(limits))}}}};
  }
  switch (m.capture_end) {
    case CaptureEnd::OwnerEnded:
      break;
    case CaptureEnd::Stopped:
      return {UnitVerdict::Aborted, {{Kind::Stopped, {}}}};
    case CaptureEnd::ReadFailed:
    case CaptureEnd::CompletionFailed:
    case CaptureEnd::StartFailed:
      return {UnitVerdict::Error, {{Kind::CaptureFailed, {}}}};
  }
  UnitJudgement j;
  switch (m.verdict) {
    case Verdict::NotRun:
      j.failed.push_back({Kind::NotGraded, {}});
      break;
    case Verdict::FailScore:
      j.failed.push_back({Kind::NotContinuous, {}});
      break;
    case Verdict::FewPeak:
      j.failed.push_back({Kind::FewPeaks, {}});
      break;
    case Verdict::TooSlow:
      j.failed.push_back({Kind::TooSlow, {}});
      break;
    case Verdict::Scored:
      if (m.score && *m.score < limits.lowest_score) {
        j.failed.push_back(
            {Kind::ScoreTooLow, {DecimalText(*m.score), DecimalText(limits.lowest_score)}});
      }
      break;
  }
  if (limits.most_lost_reports && m.lost_reports > *limits.most_lost_reports) {
    j.failed.push_back(
        {Kind::TooManyLost, {DecimalText(m.lost_reports), DecimalText(*limits.most_lost_reports)}});
  }
  if (limits.report_rate_hz && limits.rate_tolerance) {
    if (!m.report_rate_hz) {
      j.failed.push_back({Kind::RateNotMeasured, {}});
    } else {
      const RateBounds bounds = RateBoundsOf(*limits.report_rate_hz, *limits.rate_tolerance);
      if (*m.report_rate_hz < bounds.lowest || *m.report_rate_hz > bounds.highest) {
        j.failed.push_back({Kind::RateOutside,
                            {RateText(*m.report_rate_hz), NumberText(*limits.report_rate_hz),
                             ToleranceText(*limits.rate_tolerance), RateText(bounds.lowest),
                             RateText(bounds.highest)}});
      }
    }
  }
  j.verdict = j.failed.empty() ? UnitVerdict::Pass : UnitVerdict::Fail;
  return j;
}

std::string FailedLimitWords(const FailedLimit& limit) {
  using Kind = FailedLimit::Kind;
  const char* words = "";
  switch (limit.kind) {
    case Kind::Stopped:
      words = "stopped before the test's end";
      break;
    case Kind::NoMovement:
      words = "no movement within %1 s";
      break;
    case Kind::CaptureFailed:
      words = "the mouse could not be read to the test's end";
      break;
    case Kind::RecordingNotSaved:
      words = "the recording could not be written: %1";
      break;
    case Kind::NotGraded:
      words = "not graded: the interval is not 8 ms";
      break;
    case Kind::NotContinuous:
      words = "no score: the movement was not continuous";
      break;
    case Kind::FewPeaks:
      words = "no score: too few large swings";
      break;
    case Kind::TooSlow:
      words = "no score: too few swings";
      break;
    case Kind::ScoreTooLow:
      words = "score %1, below the lowest score %2";
      break;
    case Kind::TooManyLost:
      words = "%1 reports lost, more than %2";
      break;
    case Kind::RateOutside:
      words = "report rate %1 Hz, outside %2 Hz +/- %3 (%4 to %5 Hz)";
      break;
    case Kind::RateNotMeasured:
      words = "report rate not measured: too few reports";
      break;
  }
  return FilledWords(words, limit.values);
}

const char* FailedLimitKey(FailedLimit::Kind kind) {
  using Kind = FailedLimit::Kind;
  switch (kind) {
    case Kind::Stopped:
      return "LimitStopped";
    case Kind::NoMovement:
      return "LimitNoMovement";
    case Kind::CaptureFailed:
      return "LimitCaptureFailed";
    case Kind::RecordingNotSaved:
      return "LimitRecordingNotSaved";
    case Kind::NotGraded:
      return "LimitNotGraded";
    // The analysis's own messages, which production mode shows here
    // instead of in a message box.
    case Kind::NotContinuous:
      return "MsgFailScore";
    case Kind::FewPeaks:
      return "MsgFewPeak";
    case Kind::TooSlow:
      return "MsgTooSlow";
    case Kind::ScoreTooLow:
      return "LimitScore";
    case Kind::TooManyLost:
      return "LimitLostReports";
    case Kind::RateOutside:
      return "LimitReportRate";
    case Kind::RateNotMeasured:
      return "LimitRateNotMeasured";
  }
  return "";
}

ProductionFields ProductionFieldsOf(const ProductionUnit& unit, const UnitJudgement& judgement) {
  ProductionFields f;
  f.serial = unit.serial;
  f.model = unit.model.name;
  f.operator_name = unit.operator_name;
  f.station = unit.station;
  f.limits_version = LimitsVersion(unit.model);
  f.verdict = UnitVerdictName(judgement.verdict);
  for (const FailedLimit& limit : judgement.failed) {
    if (!f.failed_limits.empty()) f.failed_limits += "; ";
    f.failed_limits += FailedLimitWords(limit);
  }
  f.retest = unit.retest;
  return f;
}

}  // namespace mqt
