#include "capture/report_combiner.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace mqt {
namespace {

// Counter values times 1000 do not fit 64 bits for every timestamp a
// recording may hold.
__extension__ using Wide = __int128;

constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();
// Fixed-point scale of the slot vectors.
constexpr double kUnit = 1 << 20;
// The reports keep to slots while their phase vectors add up to at least
// this share of their number, and to this many times the square root of their
// number, which scattered phases reach by chance once in some hundreds.
constexpr double kInSlots = 0.3;
constexpr double kBeyondChance = 2.5;

std::int64_t Saturated(Wide value) {
  if (value > kInt64Max) return kInt64Max;
  if (value < kInt64Min) return kInt64Min;
  return static_cast<std::int64_t>(value);
}

// numerator / denominator rounded up; the denominator is positive.
Wide CeilDivide(Wide numerator, Wide denominator) {
  return numerator / denominator + (numerator % denominator > 0 ? 1 : 0);
}

std::int32_t ToInt32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// A share of a turn taken into (-0.5, 0.5].
double Wrapped(double turns) {
  turns -= std::round(turns);
  return turns == -0.5 ? 0.5 : turns;
}

// Whether `last` lies less than the run's 12 ms after `first` on the same
// counter, and not before it.
bool WithinRun(const CaptureRecord& first, const CaptureRecord& last) {
  if (first.frequency <= 0 || last.frequency != first.frequency) return false;
  if (last.timestamp < first.timestamp) return false;
  const Wide span = Wide{last.timestamp} - first.timestamp;
  return span * 1000 < Wide{ReportCombiner::kRunMilliseconds} * first.frequency;
}

// Whether `later` follows `earlier` on the same counter closer than a quarter
// of the shortest slot: bunched by the host, not sent so.
bool Bunched(const CaptureRecord& earlier, const CaptureRecord& later) {
  if (earlier.frequency <= 0 || later.frequency != earlier.frequency) return false;
  const Wide spacing = Wide{later.timestamp} - earlier.timestamp;
  // spacing / frequency < kBunchedSlots / (8 * 1000), in whole numbers.
  constexpr auto kSlotsPerSecond = ReportCombiner::kGrids.front() * 1000;
  return spacing >= 0 && static_cast<double>(spacing) * kSlotsPerSecond <
                             ReportCombiner::kBunchedSlots * static_cast<double>(later.frequency);
}

}  // namespace

std::int64_t MillisecondOf(std::int64_t timestamp, std::int64_t frequency) {
  return Saturated(CeilDivide(Wide{timestamp} * 1000, frequency));
}

std::int64_t EndOfMillisecond(std::int64_t millisecond, std::int64_t frequency) {
  return Saturated(CeilDivide(Wide{millisecond} * frequency, 1000));
}

void ReportCombiner::Add(const CaptureRecord& report, std::vector<CombinedRecord>& out) {
  ++combining_.reports;
  if (combining_.combined) {
    Track(report);
    Combine(report, out);
    return;
  }
  // A report before this one in time, on another counter, or bunched with it
  // shares no run with it: what is held goes on first.
  if (!held_.empty() && (!WithinRun(held_.back(), report) || Bunched(held_.back(), report))) {
    for (const CaptureRecord& held : held_) PassOn(held, out);
    held_.clear();
  }
  held_.push_back(report);
  if (held_.size() == kRunReports && WithinRun(held_.front(), held_.back())) {
    combining_.combined = true;
    // The whole run tells where the slots are before any of it is cut.
    for (const CaptureRecord& held : held_) Track(held);
    for (const CaptureRecord& held : held_) Combine(held, out);
    held_.clear();
    return;
  }
  // Held only while a fast run could still begin with it.
  while (!held_.empty() &&
         (held_.size() == kRunReports || !WithinRun(held_.front(), held_.back()))) {
    PassOn(held_.front(), out);
    held_.pop_front();
  }
}

void ReportCombiner::Finish(std::vector<CombinedRecord>& out) {
  for (const CaptureRecord& held : held_) PassOn(held, out);
  held_.clear();
  CloseMillisecond(out);
}

void ReportCombiner::Quiet(std::vector<CombinedRecord>& out) {
  if (combining_.combined || combining_.records == 0) return;
  for (const CaptureRecord& held : held_) PassOn(held, out);
  held_.clear();
}

void ReportCombiner::PassOn(const CaptureRecord& report, std::vector<CombinedRecord>& out) {
  out.push_back({report, 0});
  ++combining_.records;
}

void ReportCombiner::Combine(const CaptureRecord& report, std::vector<CombinedRecord>& out) {
  // No millisecond can be told without a counter frequency.
  if (report.frequency <= 0) {
    CloseMillisecond(out);
    PassOn(report, out);
    return;
  }
  std::int64_t millisecond =
      MillisecondOf(Saturated(Wide{report.timestamp} - cut_), report.frequency);
  if (open_ && report.frequency == frequency_ && report.timestamp >= last_.timestamp) {
    // A cut moved by the drift never sends a later report back a millisecond.
    millisecond = std::max(millisecond, millisecond_);
  }
  if (open_ && (report.frequency != frequency_ || millisecond != millisecond_))
    CloseMillisecond(out);
  if (!open_) {
    open_ = true;
    frequency_ = report.frequency;
    millisecond_ = millisecond;
    millisecond_cut_ = cut_;
    dx_ = dy_ = count_ = 0;
  }
  dx_ += report.dx;
  dy_ += report.dy;
  ++count_;
  last_ = report;
}

void ReportCombiner::CloseMillisecond(std::vector<CombinedRecord>& out) {
  if (!open_) return;
  open_ = false;
  // Movements that cancel out within the millisecond: a 1000 Hz mouse would
  // have had nothing to report, and a poll with nothing sends nothing.
  if (dx_ == 0 && dy_ == 0) return;
  CombinedRecord combined{last_, count_};
  combined.record.frequency = frequency_;
  combined.record.timestamp =
      Saturated(Wide{EndOfMillisecond(millisecond_, frequency_)} + millisecond_cut_);
  combined.record.dx = ToInt32(dx_);
  combined.record.dy = ToInt32(dy_);
  out.push_back(std::move(combined));
  ++combining_.records;
}

// The rate over each 128 spacings in turn, the highest such; until there are
// 128, over the whole stretch so far. A stretch ends at a timestamp that runs
// backward or a change of counter. Each 128 is measured by the straight line
// through all their timestamps rather than by the first and the last, which
// the host stamps late by varying amounts: an 8000 Hz mouse reads 8000, not
// 8020.
void ReportCombiner::Track(const CaptureRecord& report) {
  if (report.frequency <= 0) return;
  if (!stretch_.empty() &&
      (report.frequency != stretch_frequency_ || report.timestamp < stretch_.back())) {
    if (report.frequency != stretch_frequency_) {
      cut_set_ = false;
      cut_ = 0;
      finest_grid_ = kGrids.size();
    }
    stretch_.clear();
    slot_vectors_.clear();
    slot_sum_ = {};
    shortest_.clear();
  }
  stretch_frequency_ = report.frequency;
  TrackSlots(report, stretch_.empty() ? -1 : report.timestamp - stretch_.back());
  stretch_.push_back(report.timestamp);
  const std::size_t spacings = stretch_.size() - 1;
  if (spacings == 0) return;
  // Beyond any mouse; keeps the rounding below in range for garbage timestamps.
  constexpr long double kHighest = 1e12L;
  if (spacings == kRateSpacings) {
    // Least squares: the counts per spacing of the line through (i, t_i).
    const long double middle = static_cast<long double>(kRateSpacings) / 2;
    const auto since_first = [this](std::size_t i) {
      return static_cast<long double>(stretch_[i]) - static_cast<long double>(stretch_.front());
    };
    long double mean_t = 0;
    for (std::size_t i = 0; i < stretch_.size(); ++i) mean_t += since_first(i);
    mean_t /= static_cast<long double>(stretch_.size());
    long double covariance = 0, variance = 0;
    for (std::size_t i = 0; i < stretch_.size(); ++i) {
      const long double di = static_cast<long double>(i) - middle;
      covariance += di * (since_first(i) - mean_t);
      variance += di * di;
    }
    const long double per_spacing = covariance / variance;
    if (per_spacing > 0) {
      const long double rate = std::min(report.frequency / per_spacing, kHighest);
      best_full_rate_ = std::max(best_full_rate_, static_cast<double>(rate));
      combining_.measured_rate_hz = std::llround(best_full_rate_);
    }
    // The next 128 begin where these end.
    stretch_.erase(stretch_.begin(), stretch_.end() - 1);
    return;
  }
  const long double span = static_cast<long double>(stretch_.back()) - stretch_.front();
  if (best_full_rate_ == 0 && span > 0) {
    combining_.measured_rate_hz = std::llround(static_cast<double>(
        std::min(static_cast<long double>(spacings) * report.frequency / span, kHighest)));
  }
}

// The report's phase in the slots of each grid as unit vectors, summed over
// the latest 128; on the finest grid they keep to, the cut goes half a slot
// after where they sit.
void ReportCombiner::TrackSlots(const CaptureRecord& report, std::int64_t spacing) {
  // The phase in the coarsest grid's slot; a finer grid's is a multiple.
  constexpr std::int64_t kCoarsest = kGrids.back();
  const Wide in_slot = (Wide{report.timestamp} * kCoarsest * 1000) % report.frequency;
  const double turn = static_cast<double>(in_slot < 0 ? in_slot + report.frequency : in_slot) /
                      static_cast<double>(report.frequency);
  PhaseVectors vectors{};
  for (std::size_t g = 0; g < kGrids.size(); ++g) {
    const std::int64_t finer = kGrids[g] / kCoarsest;  // a whole multiple
    const double angle = 2 * std::numbers::pi * turn * static_cast<double>(finer);
    vectors[g] = {std::llround(std::cos(angle) * kUnit), std::llround(std::sin(angle) * kUnit)};
    slot_sum_[g][0] += vectors[g][0];
    slot_sum_[g][1] += vectors[g][1];
  }
  slot_vectors_.push_back(vectors);
  ++tracked_;
  // The shortest spacing among the latest reports, kept as a queue of
  // ever longer spacings.
  if (spacing >= 0) {
    while (!shortest_.empty() && shortest_.back().second >= spacing) shortest_.pop_back();
    shortest_.emplace_back(tracked_, spacing);
  }
  while (!shortest_.empty() && shortest_.front().first + kRateSpacings < tracked_)
    shortest_.pop_front();
  if (slot_vectors_.size() > kRateSpacings + 1) {
    for (std::size_t g = 0; g < kGrids.size(); ++g) {
      slot_sum_[g][0] -= slot_vectors_.front()[g][0];
      slot_sum_[g][1] -= slot_vectors_.front()[g][1];
    }
    slot_vectors_.pop_front();
  }
  const double n = static_cast<double>(slot_vectors_.size());
  const double kept = std::max(kInSlots * n, kBeyondChance * std::sqrt(n)) * kUnit;
  // Polls of every rate lie on the finest grid; a coarser one only tells
  // where a mouse whose stamps scatter too much for the finer grids sits: a
  // mouse whose reports lie more than half its slot apart, and that has not
  // been seen on a finer grid (an 8000 Hz mouse that uses every second slot
  // for a while keeps to the 250 us grid then, and a cut there would lie on
  // the slots it uses next).
  std::size_t chosen = kGrids.size();
  for (std::size_t g = 0; g <= std::min(finest_grid_, kGrids.size() - 1); ++g) {
    if (g > 0 &&
        (shortest_.empty() || Wide{shortest_.front().second} * kGrids[g] * 2000 < report.frequency))
      break;
    if (std::hypot(static_cast<double>(slot_sum_[g][0]), static_cast<double>(slot_sum_[g][1])) >=
        kept) {
      chosen = g;
      break;
    }
  }
  // A first cut for reports too few to tell: where they seem to sit on the
  // finest grid is a better guess than the counter's milliseconds.
  if (chosen == kGrids.size() && !cut_set_) chosen = 0;
  if (chosen == kGrids.size()) return;
  // Half a slot after where the reports sit, in milliseconds; of the cuts a
  // slot apart, the one nearest the last, so that it follows the reports
  // without jumping a slot when their phase wraps round.
  const double x = static_cast<double>(slot_sum_[chosen][0]);
  const double y = static_cast<double>(slot_sum_[chosen][1]);
  const double slot_ms = 1.0 / static_cast<double>(kGrids[chosen]);
  const double cut = (std::atan2(y, x) / (2 * std::numbers::pi) + 0.5) * slot_ms;
  cut_ms_ = cut_set_ ? cut_ms_ + Wrapped((cut - cut_ms_) / slot_ms) * slot_ms : cut;
  cut_set_ = true;
  // A few reports may seem to keep to a grid by chance; a full window not.
  if (slot_vectors_.size() > kRateSpacings && std::hypot(x, y) >= kept)
    finest_grid_ = std::min(finest_grid_, chosen);
  // Beyond a second of drift the counter is broken; keeps the rounding in range.
  cut_ms_ = std::clamp(cut_ms_, -1000.0, 1000.0);
  cut_ = std::llround(cut_ms_ * static_cast<double>(report.frequency) / 1000.0);
}

}  // namespace mqt
