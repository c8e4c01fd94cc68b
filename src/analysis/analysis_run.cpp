/*
 * RunAnalysis makes one pass over the placed timeline. For each slot it writes an axis log line;
 * inside the graded window it also tracks half-swings of X and sums triple deviations. It then
 * picks a verdict and, when scoring is allowed, passes the sum to RunScoringStep. Empty window
 * slots add a fixed penalty, and continuity breaks when records inside the window are more than
 * ten entries apart or when the window's last four entries hold no record. On an 800-wide screen
 * the window ends at entry 710, so the sum, reversals and peaks are scaled by 16/11. In Expert
 * mode four scoring algorithms step over the same slots and the peak checks are skipped.
 */
#include "analysis/analysis_run.h"

#include <algorithm>

#include "analysis/graded_stretch.h"
#include "analysis/triple_deviation.h"
#include "base/real_text.h"

namespace mqt {
namespace {

constexpr int kNarrowScreenWidth = 800;
constexpr std::int32_t kGapLimit = 10;
constexpr double kGapPenalty = 0.6;
constexpr double kBaseOffset = 30.0;
constexpr std::int32_t kAmplitudeThreshold = 24;
constexpr std::int32_t kFastAmplitudeThreshold = 18;
constexpr std::int32_t kFastPeakThreshold = 7;
constexpr std::int32_t kInitialShortestInterval = 8;
// The main window range ends with this many entries that may not all be empty.
constexpr std::int32_t kEndCheckEntries = 4;

std::string AxisLine(const SampleSlot& e, std::int32_t i) {
  std::string line = "X=" + DecimalText(e.dx);
  line += "\tY=" + DecimalText(e.dy);
  line += "\tT=" + DecimalText(e.interval_ms);
  line += "ms\t" + DecimalText(static_cast<std::int64_t>(i) + 1);
  return line;
}

// Half-swings of X inside the main window range: a reversal at every sign
// change, a peak for each finished half-swing whose extreme reached the
// amplitude threshold.
struct SwingTracker {
  std::int32_t extreme = 0;
  std::int32_t reversals = 0;
  std::int32_t peaks = 0;

  // extreme holds the furthest X of the current half-swing. When the sign flips, that half-swing
  // is finished and judged before extreme restarts from x. Zero x changes nothing. Worked example
  // with threshold 24 and xs 30, -10, 5: at -10, one reversal and one peak (30 >= 24), and extreme
  // becomes -10. At 5, another reversal but no peak, since -10 > -24. Result: 2 reversals, 1 peak.
  void Add(std::int32_t x, std::int32_t threshold) {
    if (x > 0) {
      if (extreme < 0) ++reversals;
      if (extreme <= -threshold) ++peaks;
      if (x > extreme) extreme = x;
    } else if (x < 0) {
      if (extreme > 0) ++reversals;
      if (extreme >= threshold) ++peaks;
      if (x < extreme) extreme = x;
    }
  }
};

std::int32_t ScaleToWideScreen(std::int32_t count) {
  // Widened to 64 bits before multiplying, then truncated. For example, 11 becomes 16 and 10
  // becomes 14.
  return static_cast<std::int32_t>(static_cast<std::int64_t>(count) * 16 / 11);
}

}  // namespace

const char* VerdictMessageKey(Verdict verdict) {
  switch (verdict) {
    case Verdict::FailScore:
      return "MsgFailScore";
    case Verdict::FewPeak:
      return "MsgFewPeak";
    case Verdict::TooSlow:
      return "MsgTooSlow";
    case Verdict::NotRun:
    case Verdict::Scored:
      break;
  }
  return nullptr;
}

const char* VerdictName(Verdict verdict) {
  // A failure is named by its message key; the JSON and the window agree on it.
  if (const char* key = VerdictMessageKey(verdict)) return key;
  return verdict == Verdict::Scored ? "scored" : "not_run";
}

AnalysisResult RunAnalysis(const SampleTimeline& timeline, const AnalysisParams& params) {
  AnalysisResult r;
  // The analysis is tuned to 8 ms slots; any other slot length is not rated.
  if (params.interval_text != "8") return r;

  const bool expert = params.operator_mode == "Expert";
  const bool narrow = params.screen_width == kNarrowScreenWidth;
  const GradedStretch window = GradedStretchOf(params.screen_width);
  const std::int32_t window_first = window.first_entry;
  const std::int32_t window_last = window.last_entry;
  // The clamp keeps a bad sample_count from indexing past entries. Slots beyond it are never read
  // in the main loop.
  const std::int32_t count =
      std::clamp<std::int32_t>(timeline.sample_count, 0, SampleTimeline::kEntries);

  std::array<ScoringAlgorithm, 4> algorithms = {
      ScoringAlgorithm(AlgorithmKind::A), ScoringAlgorithm(AlgorithmKind::B),
      ScoringAlgorithm(AlgorithmKind::C), ScoringAlgorithm(AlgorithmKind::D)};
  if (expert) {
    for (ScoringAlgorithm& a : algorithms) a.Prepare();
    r.enable_zoom = true;
  }

  // sum is kept as a float. Penalties, scaling and the offset are computed in double and rounded
  // back to float at each step.
  float sum = 0;
  std::int32_t newest = 0, middle = 0, oldest = 0;
  SwingTracker swings;
  std::int32_t amplitude_threshold = kAmplitudeThreshold;
  std::int32_t shortest = kInitialShortestInterval;
  std::int32_t last_window_entry = window_first - 1;
  bool continuity = true;
  std::int32_t x_min = 0, x_max = 0, y_min = 0, y_max = 0;

  r.axis_log.reserve(static_cast<std::size_t>(count) + 3);
  for (std::int32_t i = 0; i < count; ++i) {
    if (expert) {
      for (ScoringAlgorithm& a : algorithms) a.Step(timeline, i);
    }
    const SampleSlot& e = timeline.entries[static_cast<std::size_t>(i)];
    const bool inside = i >= window_first && i <= window_last;
    if (e.valid == 0) {
      r.axis_log.emplace_back("NAK");
      // Each empty slot inside the window adds 0.6. The continue skips the history shift, so the
      // triple that follows spans records only.
      if (inside) sum = static_cast<float>(static_cast<double>(sum) + kGapPenalty);
      continue;
    }

    // The three-value history moves only on records, so after a NAK the next record is compared
    // with the last real ones.
    oldest = middle;
    middle = newest;
    newest = e.dx;
    if (inside) {
      // Measured from entry 160, so a first record after entry 170 is a gap too.
      if (i - last_window_entry > kGapLimit) continuity = false;
      last_window_entry = i;
      swings.Add(newest, amplitude_threshold);
      if (CountsForMain(newest, middle, oldest)) sum += TripleDeviation(newest, middle, oldest);
    }

    r.axis_log.push_back(AxisLine(e, i));

    // shortest starts at 8 and can only fall, and zero intervals are ignored. Once it reaches 4 ms
    // or less, later swings use threshold 18. For example, intervals 8, 6, 3 leave shortest at 3
    // and lower the threshold from that slot on.
    if (e.interval_ms != 0 && e.interval_ms <= shortest) {
      shortest = e.interval_ms;
      if (shortest <= 4) amplitude_threshold = kFastAmplitudeThreshold;
    }

    // Both bounds start at 0, so the logged range always includes 0. The else means a single value
    // updates at most one bound.
    if (e.dx > x_max) {
      x_max = e.dx;
    } else if (e.dx < x_min) {
      x_min = e.dx;
    }
    if (e.dy > y_max) {
      y_max = e.dy;
    } else if (e.dy < y_min) {
      y_min = e.dy;
    }
  }

  r.axis_log.emplace_back();
  r.axis_log.push_back(DecimalText(x_min) + " < AxisX < " + DecimalText(x_max));
  r.axis_log.push_back(DecimalText(y_min) + " < AxisY < " + DecimalText(y_max));

  // The range must end with a record among its last four entries; entries
  // past the sample count are stale and count as empty.
  bool end_present = false;
  // Checks entries window_last-3 through window_last. For example, with last entry 710 it checks
  // 707 to 710.
  for (std::int32_t i = window_last - kEndCheckEntries + 1; i <= window_last; ++i) {
    if (i < count && timeline.entries[static_cast<std::size_t>(i)].valid != 0) {
      end_present = true;
    }
  }
  if (!end_present) continuity = false;

  std::int32_t reversals = swings.reversals;
  std::int32_t peaks = swings.peaks;
  if (narrow) {
    sum = static_cast<float>(static_cast<double>(sum) * 16.0 / 11.0);
    reversals = ScaleToWideScreen(reversals);
    peaks = ScaleToWideScreen(peaks);
  }
  // The offset of 30 is added after the narrow-screen scaling, so it is never scaled.
  sum = static_cast<float>(static_cast<double>(sum) + kBaseOffset);

  r.continuity = continuity;
  r.reversal_count = reversals;
  r.peak_count = peaks;
  r.shortest_interval = shortest;
  r.deviation_sum = sum;
  if (expert) {
    r.algorithms.emplace();
    for (std::size_t k = 0; k < algorithms.size(); ++k) (*r.algorithms)[k] = algorithms[k].Output();
  }

  // A broken window fails before any peak check, in Expert mode too. The counts, sum and algorithm
  // outputs are still kept for the JSON.
  if (!continuity) {
    r.verdict = Verdict::FailScore;
    return r;
  }
  if (!expert) {
    // Below 4 ms (strictly), the fixed limit 7 replaces the configured one. Too few peaks gives
    // FewPeak if reversals still exceed the limit, otherwise TooSlow. For example, with limit 7,
    // peaks 5 and reversals 9 give FewPeak.
    const std::int32_t limit = shortest < 4 ? kFastPeakThreshold : params.peak_threshold;
    if (peaks <= limit) {
      r.verdict = reversals > limit ? Verdict::FewPeak : Verdict::TooSlow;
      return r;
    }
  }

  ScoringInputs inputs;
  inputs.operator_mode = params.operator_mode;
  inputs.active_language = params.active_language;
  inputs.screen_width = params.screen_width;
  inputs.continue_ticked = params.continue_ticked;
  // Algorithm outputs exist only in Expert mode, so outside it the d_labels keep their default
  // values.
  if (r.algorithms) {
    for (std::size_t k = 0; k < 4; ++k) inputs.algorithm_d_labels[k] = (*r.algorithms)[k].d_label;
  }
  r.verdict = Verdict::Scored;
  r.score = RunScoringStep(sum, inputs);
  return r;
}

}  // namespace mqt
