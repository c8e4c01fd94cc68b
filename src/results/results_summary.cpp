/*
 * Turns stored results into yield rows per group and score histograms per model. YieldOf
 * stable-sorts records by unit key, which keeps start order within a unit, and feeds them to
 * YieldTally. YieldTally keeps only the current unit open and closes it into its group's row when
 * a record with another key arrives or Rows() is called. ScoreTally floors each score into a
 * width-wide bin per model, and Bins() fills the empty bins between each model's lowest and
 * highest bin.
 */
#include "results/results_summary.h"

#include <algorithm>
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
  // Reached only for a YieldBy value outside the five cases above.
  return "";
}

double YieldRow::FirstPassYield() const {
  return units == 0 ? 0.0 : 100.0 * static_cast<double>(first_pass) / static_cast<double>(units);
}

double YieldRow::FinalYield() const {
  return units == 0 ? 0.0 : 100.0 * static_cast<double>(final_pass) / static_cast<double>(units);
}

std::string UnitKeyOf(const ResultRecord& record) {
  // The prefixes keep a serial apart from a uuid: serial "A1" gives "sA1", while a test without a
  // serial and with uuid "u9" gives "#u9", a unit of its own.
  return record.production.serial.empty() ? "#" + record.uuid : "s" + record.production.serial;
}

void YieldTally::Add(const ResultRecord& record) {
  // A record CountsAsTest rejects touches neither the open unit nor any row.
  if (!CountsAsTest(record)) return;
  const std::string group = GroupOf(record, by_);
  const std::string key = UnitKeyOf(record);
  const bool passed = Passed(record);
  const bool retest = record.production.retest.value_or(false);
  // A new key closes the open unit, so each unit's tests must arrive together; otherwise one
  // serial is counted as several units.
  if (unit_ && unit_->key != key) EndUnit();
  if (!unit_) {
    // The first test sets both first and last pass, so a unit tested once counts the same in both
    // yields.
    unit_ = Unit{key, group, passed, passed, retest};
  } else if (unit_->first_is_retest && !retest) {
    // Tests stored within one second come in any order: a unit's test that
    // is no retest was its first, wherever it comes.
    unit_->group = group;
    unit_->first_passed = passed;
    unit_->first_is_retest = false;
  } else {
    // A later test moves only the final result; the unit keeps the group of its first test.
    unit_->last_passed = passed;
  }
  // Tests count in this record's group, while units are counted by EndUnit in their first test's
  // group, so a group's tests and units can come from different records.
  YieldRow& row = rows_[group];
  row.group = group;
  ++row.tests;
  if (record.score) {
    scores_[group].first += *record.score;
    ++scores_[group].second;
  }
}

void YieldTally::EndUnit() {
  YieldRow& row = rows_[unit_->group];
  row.group = unit_->group;
  ++row.units;
  if (unit_->first_passed) ++row.first_pass;
  if (unit_->last_passed) ++row.final_pass;
  unit_.reset();
}

std::vector<YieldRow> YieldTally::Rows() {
  // Rows() closes the open unit, so an Add after it starts a fresh unit on top of the counts
  // already kept.
  if (unit_) EndUnit();
  std::vector<YieldRow> table;
  for (auto& [group, row] : rows_) {
    // Retests are derived rather than counted: 5 tests of 3 units give 2.
    row.retests = row.tests - row.units;
    // A group with no scored test keeps mean_score empty, and no division by a zero count happens.
    if (const auto s = scores_.find(group); s != scores_.end()) {
      row.mean_score = s->second.first / static_cast<double>(s->second.second);
    }
    table.push_back(row);
  }
  return table;
}

std::vector<YieldRow> YieldOf(const std::vector<ResultRecord>& records, YieldBy by) {
  // Each unit's tests together, in the order they started.
  std::vector<std::pair<std::string, const ResultRecord*>> by_unit;
  by_unit.reserve(records.size());
  for (const ResultRecord& record : records) by_unit.emplace_back(UnitKeyOf(record), &record);
  std::stable_sort(by_unit.begin(), by_unit.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  YieldTally tally(by);
  for (const auto& [key, record] : by_unit) tally.Add(*record);
  return tally.Rows();
}

void ScoreTally::Add(const ResultRecord& record) {
  if (!record.score) return;
  const std::int32_t score = *record.score;
  // Floor division, so a negative score falls in its own bin.
  const std::int32_t bin = (score >= 0 ? score / width_ : (score - width_ + 1) / width_) * width_;
  ++counts_[record.production.model][bin];
}

std::vector<ScoreBin> ScoreTally::Bins() const {
  std::vector<ScoreBin> bins;
  for (const auto& [model, by_bin] : counts_) {
    // A model enters counts_ only when Add counts a bin for it, so its map is never empty here.
    const std::int32_t lowest = by_bin.begin()->first;
    const std::int32_t highest = by_bin.rbegin()->first;
    // Stepping by width_ from the lowest bin emits the empty bins as count 0: bins 0 and 15 at
    // width 5 give 0, 5, 10 and 15.
    for (std::int32_t from = lowest; from <= highest; from += width_) {
      const auto found = by_bin.find(from);
      bins.push_back({model, from, from + width_ - 1, found == by_bin.end() ? 0 : found->second});
    }
  }
  return bins;
}

std::vector<ScoreBin> ScoreDistribution(const std::vector<ResultRecord>& records,
                                        std::int32_t width) {
  ScoreTally tally(width);
  for (const ResultRecord& record : records) tally.Add(record);
  return tally.Bins();
}

}  // namespace mqt
