// The results log as the day's count and the retest mark read it at the
// station's start: whatever the bytes, a count that adds up, never negative.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "production/unit_tally.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using mqt::fuzz::Require;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  mqt::UnitTally tally("bench-1");
  tally.ReadLog(text, "2026-12-11");
  const mqt::DayCount day = tally.Day("2026-12-11");
  const std::string shown = std::to_string(day.tested) + " tested, " + std::to_string(day.passed) +
                            " passed, " + std::to_string(day.failed) + " failed, " +
                            std::to_string(day.retests) + " retests";
  Require(day.passed >= 0 && day.failed >= 0 && day.retests >= 0, "no count is negative", shown);
  Require(day.tested == day.passed + day.failed, "every unit tested passed or failed", shown);
  Require(day.retests <= day.tested, "a retest is a test", shown);
  // A unit added after reading counts once more, whatever was read.
  tally.Add("2026-12-11", "K2-000001", true, tally.Tested("K2-000001"));
  const mqt::DayCount after = tally.Day("2026-12-11");
  Require(after.tested == day.tested + 1 && after.passed == day.passed + 1,
          "a unit added counts once", shown);
  return 0;
}
