#include "results/results_summary.h"

#include <map>

namespace mqt {

std::string GroupOf(const ResultRecord& record, YieldBy by) {
  switch (by) {
    case YieldBy::Day:
      return DayOf(record);
    case YieldBy::Model:
      return record.production.model;
    case YieldBy::Station:
      return StationOf(record);
    case YieldBy::Operator:
      return record.production.operator_name;
    case YieldBy::All:
      return "all";
  }
  return "";
}

double YieldRow::FirstPassYield() const {
  return units == 0 ? 0.0 : 100.0 * static_cast<double>(first_pass) / static_cast<double>(units);
}

double YieldRow::FinalYield() const {
  return units == 0 ? 0.0 : 100.0 * static_cast<double>(final_pass) / static_cast<double>(units);
}

std::vector<YieldRow> YieldOf(const std::vector<ResultRecord>& records, YieldBy by) {
  struct Unit {
    std::string group;
    bool first_passed = false;
    bool last_passed = false;
    bool first_is_retest = false;
  };
  std::map<std::string, Unit> units;
  std::map<std::string, YieldRow> rows;
  std::map<std::string, std::pair<double, std::int64_t>> scores;
  for (const ResultRecord& record : records) {
    if (!CountsAsTest(record)) continue;
    const std::string group = GroupOf(record, by);
    const std::string key =
        record.production.serial.empty() ? "#" + record.uuid : "s" + record.production.serial;
    const bool passed = Passed(record);
    const bool retest = record.production.retest.value_or(false);
    const auto [unit, first] = units.try_emplace(key, Unit{group, passed, passed, retest});
    if (!first) {
      // Tests stored within one second come in any order: a unit's test that
      // is no retest was its first, wherever it comes.
      if (unit->second.first_is_retest && !retest) {
        unit->second.group = group;
        unit->second.first_passed = passed;
        unit->second.first_is_retest = false;
      } else {
        unit->second.last_passed = passed;
      }
    }
    YieldRow& row = rows[group];
    row.group = group;
    ++row.tests;
    if (record.score) {
      scores[group].first += *record.score;
      ++scores[group].second;
    }
  }
  for (const auto& [key, unit] : units) {
    YieldRow& row = rows[unit.group];
    ++row.units;
    if (unit.first_passed) ++row.first_pass;
    if (unit.last_passed) ++row.final_pass;
  }
  std::vector<YieldRow> table;
  for (auto& [group, row] : rows) {
    row.retests = row.tests - row.units;
    if (const auto s = scores.find(group); s != scores.end()) {
      row.mean_score = s->second.first / static_cast<double>(s->second.second);
    }
    table.push_back(row);
  }
  return table;
}

std::vector<ScoreBin> ScoreDistribution(const std::vector<ResultRecord>& records,
                                        std::int32_t width) {
  if (width < 1) width = 1;
  std::map<std::string, std::map<std::int32_t, std::int64_t>> counts;
  for (const ResultRecord& record : records) {
    if (!record.score) continue;
    const std::int32_t score = *record.score;
    // Floor division, so a negative score falls in its own bin.
    const std::int32_t bin = (score >= 0 ? score / width : (score - width + 1) / width) * width;
    ++counts[record.production.model][bin];
  }
  std::vector<ScoreBin> bins;
  for (const auto& [model, by_bin] : counts) {
    const std::int32_t lowest = by_bin.begin()->first;
    const std::int32_t highest = by_bin.rbegin()->first;
    for (std::int32_t from = lowest; from <= highest; from += width) {
      const auto found = by_bin.find(from);
      bins.push_back({model, from, from + width - 1, found == by_bin.end() ? 0 : found->second});
    }
  }
  return bins;
}

}  // namespace mqt
