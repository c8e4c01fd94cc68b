#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "capture/capture_loop.h"
#include "evidence/evidence_format.h"

namespace mqt {

// What a saved test's outcome lines say that judging its unit again needs,
// and its production lines. A line that is missing stays unset (empty).
struct RecordedUnit {
  std::optional<CaptureEnd> capture_end;
  std::optional<std::int64_t> lost_reports;
  // Empty for a test outside production mode.
  ProductionFields production;
};

// Reads them among a recording's comment lines as ReadRecordedSettings reads
// the settings: "" on success, otherwise "<name>:<line>: <what is wrong>" for
// a value no station writes (a capture end it does not know, lost reports
// that are no whole number, a retest other than yes or no) or a line given
// twice; `out` is then untouched.
std::string ReadRecordedUnit(const std::vector<std::string>& comments, std::string_view name,
                             RecordedUnit& out);

}  // namespace mqt
