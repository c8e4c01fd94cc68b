#pragma once

#include <cstdint>
#include <string>

#include "capture/report_timing.h"
#include "display/canvas.h"

namespace mqt {

inline constexpr Color kTimingTrace{0, 200, 255};    // the intervals, the bars
inline constexpr Color kTimingGap{255, 64, 64};      // what lies beyond the scale
inline constexpr Color kTimingGuide{110, 110, 110};  // the gap threshold, the grid

// "0.125 ms", "8 ms", "1.5 s": a time of microseconds with at most three
// decimals and no trailing zeros, '.' whatever the locale; milliseconds
// below ten seconds.
std::string TimeText(std::int64_t microseconds);
// "9.992 s", "2 s": a time in seconds with at most three decimals.
std::string SecondsText(std::int64_t microseconds);
// `value` with `decimals` decimals, '.' whatever the locale ("12.5").
std::string FixedText(double value, int decimals);

// The scale both plots share: intervals from 0 to twice the typical interval.
std::int64_t IntervalScaleUs(const ReportTiming& timing);

// The interval between successive reports over the test, on a black canvas:
// time from the first report across, the interval up to twice the typical
// interval; each stretch of the test a line from its shortest to its longest
// interval, in red where it runs off the top (a gap); the gap threshold as a
// grey line where it lies on the scale. An unmeasured timing draws the frame
// alone.
void DrawIntervalsOverTime(Canvas& canvas, const ReportTiming& timing);

// The histogram of the intervals: a bar per bin over the same scale, and in
// red, apart at the right, the intervals beyond it with their count.
void DrawIntervalHistogram(Canvas& canvas, const ReportTiming& timing);

}  // namespace mqt
