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
// this share of their number; scattered phases add up to far less.
constexpr double kInSlots = 0.5;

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

// The mouse's slots a millisecond, from the typical spacing of a run on one
// counter: 8, 4 or 2, whichever the spacing lies nearest (a slot of 125, 250
// or 500 us). The middle spacing, so that a pause or a late stamp does not
// count.
std::int64_t SlotsPerMillisecond(const std::deque<CaptureRecord>& run) {
  std::vector<std::int64_t> spacings;
  for (std::size_t i = 1; i < run.size(); ++i)
    spacings.push_back(run[i].timestamp - run[i - 1].timestamp);
  std::nth_element(spacings.begin(), spacings.begin() + spacings.size() / 2, spacings.end());
  const double slot_us = static_cast<double>(spacings[spacings.size() / 2]) * 1e6 /
                         static_cast<double>(run.front().frequency);
  std::int64_t slots = ReportCombiner::kMostSlotsPerMillisecond;
  // Halfway, on a log scale, between two slot lengths.
  while (slots > ReportCombiner::kFewestSlotsPerMillisecond &&
         slot_us > std::sqrt(2.0) * 1000.0 / static_cast<double>(slots))
    slots /= 2;
  return slots;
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
  // A report before this one in time, or on another counter, shares no run
  // with it: what is held goes on first.
  if (!held_.empty() && !WithinRun(held_.back(), report)) {
    for (const CaptureRecord& held : held_) PassOn(held, out);
    held_.clear();
  }
  held_.push_back(report);
  if (held_.size() == kRunReports && WithinRun(held_.front(), held_.back())) {
    combining_.combined = true;
    slots_per_millisecond_ = SlotsPerMillisecond(held_);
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
    }
    stretch_.clear();
    slot_vectors_.clear();
    slot_sum_ = {};
  }
  stretch_frequency_ = report.frequency;
  stretch_.push_back(report.timestamp);
  TrackSlots(report);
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

// The report's phase in its slot as a unit vector, summed over the latest
// 128; while they keep to slots, the cut goes midway between two of them.
void ReportCombiner::TrackSlots(const CaptureRecord& report) {
  const Wide in_slot = (Wide{report.timestamp} * slots_per_millisecond_ * 1000) % report.frequency;
  const double turn = static_cast<double>(in_slot < 0 ? in_slot + report.frequency : in_slot) /
                      static_cast<double>(report.frequency);
  const std::array<std::int64_t, 2> vector = {
      std::llround(std::cos(2 * std::numbers::pi * turn) * kUnit),
      std::llround(std::sin(2 * std::numbers::pi * turn) * kUnit)};
  slot_vectors_.push_back(vector);
  slot_sum_[0] += vector[0];
  slot_sum_[1] += vector[1];
  if (slot_vectors_.size() > kRateSpacings + 1) {
    slot_sum_[0] -= slot_vectors_.front()[0];
    slot_sum_[1] -= slot_vectors_.front()[1];
    slot_vectors_.pop_front();
  }
  const double x = static_cast<double>(slot_sum_[0]);
  const double y = static_cast<double>(slot_sum_[1]);
  if (std::hypot(x, y) < kInSlots * kUnit * static_cast<double>(slot_vectors_.size())) return;
  const double phase = std::atan2(y, x) / (2 * std::numbers::pi);
  // Half a slot after where the reports sit; from then on it follows them
  // without jumping a whole slot when their phase wraps round.
  cut_slots_ = cut_set_ ? cut_slots_ + Wrapped(phase - last_phase_) : phase + 0.5;
  cut_set_ = true;
  last_phase_ = phase;
  // Beyond a second of drift the counter is broken; keeps the rounding in range.
  const double second = static_cast<double>(slots_per_millisecond_ * 1000);
  cut_slots_ = std::clamp(cut_slots_, -second, second);
  cut_ = std::llround(cut_slots_ * static_cast<double>(report.frequency) /
                      static_cast<double>(slots_per_millisecond_ * 1000));
}

}  // namespace mqt
