#pragma once

#include <set>
#include <string>
#include <string_view>

namespace mqt {

// The day's count at one station, as the verdict area shows it.
struct DayCount {
  int tested = 0;
  int passed = 0;
  int failed = 0;
  int retests = 0;
  bool operator==(const DayCount&) const = default;
};

// The units a station knows of: every serial tested before (in the results
// log, by any station sharing it), so a second test of one is a retest, and
// the day's count of this station's production tests. Only PASS and FAIL are
// tests of a unit; an ABORTED or ERROR line of the log is left out.
class UnitTally {
 public:
  explicit UnitTally(std::string station) : station_(std::move(station)) {}

  // Takes in the production lines of a results log (its header names the
  // columns; a line without a serial is no production test). Lines of other
  // days and stations count for retests only. A line it cannot read is left
  // out; the log's own lines are never changed.
  void ReadLog(std::string_view log, std::string_view today);

  bool Tested(const std::string& serial) const { return serials_.contains(serial); }
  // A test of `serial` on `day` ("2026-12-11") with its verdict.
  void Add(std::string_view day, const std::string& serial, bool passed, bool retest);
  // The count of `day`; a day after the one counted so far starts at zero.
  DayCount Day(std::string_view day) const;

 private:
  std::string station_;
  std::set<std::string> serials_;
  std::string day_;
  DayCount count_;
};

}  // namespace mqt
