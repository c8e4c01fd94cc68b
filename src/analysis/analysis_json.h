#pragma once

#include <string>
#include <vector>

#include "analysis/analysis_run.h"
#include "capture/report_combiner.h"
#include "capture/report_timing.h"
#include "capture/sample_timeline.h"

namespace mqt {

// One JSON object with everything a run produced from a placed timeline:
// the timeline itself, the interval lines placement wrote to AlgmAMemo, the
// axis log, the verdict with its counts, the score and the console texts.
// Members that the run did not produce are null. 32-bit floats are written so
// that reading the number back gives the same float. Only when a fast mouse's
// reports were combined per millisecond does it say so, with the measured
// report rate and the counts, after the interval lines: the result of any
// other recording is the same to the byte as before combining existed. So
// too the reports left out for a broken stamp: "broken_stamps", after those
// counts, only when there were any.
//
// Given `timing`, "report_timing" holds the figures of how evenly the mouse
// sent its reports (ReportTiming; mean, rate, jitter and the histogram null
// when there was no interval to measure). `production`, a JSON object, becomes
// the last member when given (a unit judged by its model's limits); without it
// nothing changes.
std::string AnalysisJson(const SampleTimeline& timeline,
                         const std::vector<std::string>& interval_lines,
                         const AnalysisResult& result, const ReportCombining& combining = {},
                         std::int64_t broken_stamps = 0, const std::string& production = {},
                         const ReportTiming* timing = nullptr);

// The "report_timing" object alone.
std::string ReportTimingJson(const ReportTiming& timing);

// A JSON string literal, quotes included.
std::string JsonString(const std::string& text);

}  // namespace mqt
