#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/capture_recording_reader.h"
#include "base/recording_reader.h"
#include "capture/record_placement.h"
#include "capture/report_combiner.h"
#include "capture/sample_timeline.h"
#include "capture/stamp_guard.h"

namespace mqt {

// The interval lines a placed recording keeps. A test fills its timeline in
// far fewer records; only stamps that stop advancing (a stuck clock, a flood
// at one stamp, a clock stepping back) place more without filling it, and
// their lines past this are counted in a last line instead of kept.
inline constexpr std::size_t kMostIntervalLines = 65'536;

// What placing a recording gave besides the timeline.
struct PlacedRecording {
  // The interval lines placement wrote to AlgmAMemo, at most
  // kMostIntervalLines of them and then "... N more intervals".
  std::vector<std::string> interval_lines;
  // Whether a fast mouse's reports were combined per millisecond.
  ReportCombining combining;
  // Reports left out for a broken stamp, as the capture leaves them out.
  std::int64_t broken_stamps = 0;
};

// Lays a recording's reports on `timeline` exactly as one test would: the
// timeline reset as a new capture thread resets it, capture state 0, the
// slot carry the test started with, every report taken as a record that
// completed at once, a fast mouse's reports combined per millisecond as the
// capture combines them, and the test ended at the first record that finds
// the timeline full (or after the first placed past the settings' end
// position). The reports after that are read to the end but not
// kept, so memory stays small however long the recording is; a fault
// anywhere stops at reader.error(). The settings must pass
// CheckPlacementSettings. The station reopening a saved test and
// mouse-quality-analyze both place through here.
PlacedRecording PlaceRecording(RecordingReader& reader, const PlacementSettings& settings,
                               const std::string& operator_mode, SampleTimeline& timeline,
                               std::int32_t slot_carry = 0);

}  // namespace mqt
