#pragma once

#include <cstdint>

namespace mqt {

// The timeline entries an analysis run grades (the main window range):
// entries 161 to 960, or to 710 on a screen exactly 800 pixels wide.
struct GradedStretch {
  std::int32_t first_entry = 161;
  std::int32_t last_entry = 960;
};
GradedStretch GradedStretchOf(int screen_width);

// The position past which a test has captured its graded stretch: once
// placement has moved past it, entries up to the stretch's end can no longer
// change. A test that ends with the first record placed past it (stored
// where the full test stores it) gives the score, the grade, the D value and
// the deviation sum the full test gives; the one thing a longer test could
// still change is the verdict's peak limit, when a report less than 4 ms
// after its predecessor came only after that record
// (AnalysisResult::shortest_interval).
std::int32_t GradedEndPosition(int screen_width);

}  // namespace mqt
