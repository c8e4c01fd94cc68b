#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "results/result_record.h"

namespace mqt {

enum class YieldBy { Day, Model, Station, Operator, All };

// Yield of one group. A unit is a serial number, or a test of its own where
// none was scanned; a unit counts in the group of its first test. First-pass
// yield counts units whose first test passed, final yield units whose last
// test passed (a retest may have been on another day or station).
struct YieldRow {
  std::string group;
  std::int64_t tests = 0;
  std::int64_t units = 0;
  std::int64_t retests = 0;  // tests beyond each unit's first
  std::int64_t first_pass = 0;
  std::int64_t final_pass = 0;
  std::optional<double> mean_score;  // of the group's scored tests
  double FirstPassYield() const;     // percent; 0 without units
  double FinalYield() const;

  bool operator==(const YieldRow&) const = default;
};

// Groups in order of their names; `records` in the order the tests started.
std::vector<YieldRow> YieldOf(const std::vector<ResultRecord>& records, YieldBy by);

// What a unit is known by: "s" and its serial, or "#" and the test's uuid
// where no serial was scanned.
std::string UnitKeyOf(const ResultRecord& record);

// YieldOf for results read one at a time: each unit's tests together, in
// the order they started (ResultsStore::Order::ByUnit). It holds one unit
// and the groups, never the results.
class YieldTally {
 public:
  explicit YieldTally(YieldBy by) : by_(by) {}
  void Add(const ResultRecord& record);
  std::vector<YieldRow> Rows();

 private:
  struct Unit {
    std::string key;
    std::string group;
    bool first_passed = false;
    bool last_passed = false;
    bool first_is_retest = false;
  };
  void EndUnit();

  YieldBy by_;
  std::optional<Unit> unit_;
  std::map<std::string, YieldRow> rows_;
  std::map<std::string, std::pair<double, std::int64_t>> scores_;
};

// One bar of a model's score distribution: the scored tests with `from` <=
// score <= `to`.
struct ScoreBin {
  std::string model;
  std::int32_t from = 0;
  std::int32_t to = 0;
  std::int64_t count = 0;
  bool operator==(const ScoreBin&) const = default;
};

// Per model, in order of their names: bins `width` wide (0-4, 5-9 ...) from
// the lowest to the highest scored bin, empty ones included so the shape
// shows. Tests without a score are left out.
std::vector<ScoreBin> ScoreDistribution(const std::vector<ResultRecord>& records,
                                        std::int32_t width = 5);

// The same for results read one at a time, in any order.
class ScoreTally {
 public:
  explicit ScoreTally(std::int32_t width = 5) : width_(width < 1 ? 1 : width) {}
  void Add(const ResultRecord& record);
  std::vector<ScoreBin> Bins() const;

 private:
  std::int32_t width_;
  std::map<std::string, std::map<std::int32_t, std::int64_t>> counts_;
};

// The group a record falls in.
std::string GroupOf(const ResultRecord& record, YieldBy by);

}  // namespace mqt
