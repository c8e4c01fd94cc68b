#pragma once

// Recordings of a made-up sensor moved by one hand and polled at any report
// rate and phase, as the station never saw them: the hand swings back and
// forth with higher ripples on top, starting slowly from rest; the sensor
// integrates the motion and each poll reports the whole counts gathered since
// the previous one (the remainder carries on), and a poll with nothing to
// report sends nothing. So the reports of a fast mouse over a millisecond that
// starts on a poll add up to exactly the report of a 1000 Hz mouse polled at
// that phase. The host stamps each report late by a varying few tens of
// microseconds, on a 10 MHz counter.

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "base/capture_recording.h"

namespace mqt::testing {

inline constexpr std::int64_t kHandFrequency = 10'000'000;  // counts a second

// One hand's motion, drawn from `seed`.
struct Hand {
  double peak_counts_per_ms = 0;  // the swing's top speed, 20-35
  double period_ms = 0;           // one swing there and back, 140-200
  double ramp_ms = 0;             // from rest to full swing, 0 for none
  // Higher ripples on the swing: relative size, frequency as a multiple of
  // the swing's, phase; and a small fast tremor in counts.
  double ripple = 0, ripple_times = 0, ripple_phase = 0;
  double tremor_counts = 0, tremor_period_ms = 0, tremor_phase = 0;
  double start_us = 0;  // the counter's time when the hand starts, microseconds

  static Hand FromSeed(unsigned seed, bool slow_start) {
    std::mt19937 random(seed);
    const auto uniform = [&](double low, double high) {
      return std::uniform_real_distribution<double>(low, high)(random);
    };
    Hand hand;
    hand.peak_counts_per_ms = uniform(20, 35);
    hand.period_ms = uniform(140, 200);
    hand.ramp_ms = slow_start ? uniform(200, 450) : 0;
    hand.ripple = uniform(0.04, 0.12);
    hand.ripple_times = uniform(2.6, 4.4);
    hand.ripple_phase = uniform(0, 2 * std::numbers::pi);
    hand.tremor_counts = uniform(0.5, 2.5);
    hand.tremor_period_ms = uniform(9, 27);
    hand.tremor_phase = uniform(0, 2 * std::numbers::pi);
    hand.start_us = uniform(1e9, 4e9);  // somewhere in the first hour or so of the counter
    return hand;
  }

  // The sensor's position in counts, `us` microseconds after the hand began;
  // continuous, at rest at 0 and before.
  double X(double us) const {
    if (us <= 0) return 0;
    const double ms = us / 1000;
    const double w = 2 * std::numbers::pi / period_ms;
    const double amplitude = peak_counts_per_ms / w;
    // Every part starts from rest: 1 - cos keeps the position and speed at 0.
    const double swing = amplitude * (1 - std::cos(w * ms));
    const double ripple_w = w * ripple_times;
    const double rippled = amplitude * ripple / ripple_times *
                           (std::sin(ripple_w * ms + ripple_phase) - std::sin(ripple_phase));
    const double tremor =
        tremor_counts * (std::sin(2 * std::numbers::pi * ms / tremor_period_ms + tremor_phase) -
                         std::sin(tremor_phase));
    return Ramp(ms) * (swing + rippled + tremor);
  }
  double Y(double us) const { return 0.07 * X(us); }

  // 0 at rest rising smoothly to 1 over ramp_ms.
  double Ramp(double ms) const {
    if (ramp_ms <= 0 || ms >= ramp_ms) return 1;
    const double u = ms / ramp_ms;
    return u * u * (3 - 2 * u);
  }
};

struct Polling {
  int rate_hz = 1000;
  // Where the first poll lies after the hand began, microseconds.
  double phase_us = 0;
  // Each stamp is late by up to this many microseconds, uniformly.
  double late_us = 40;
  unsigned stamp_seed = 1;
  double seconds = 2.4;
};

// The reports of `hand` polled as `polling` says.
inline std::vector<RecordedReport> PolledRecording(const Hand& hand, const Polling& polling) {
  std::vector<RecordedReport> reports;
  std::mt19937 random(polling.stamp_seed);
  std::uniform_real_distribution<double> late(0, polling.late_us);
  const double slot_us = 1e6 / polling.rate_hz;
  std::int64_t sent_x = 0, sent_y = 0;
  for (double us = polling.phase_us; us < polling.seconds * 1e6; us += slot_us) {
    const auto x = static_cast<std::int64_t>(std::floor(hand.X(us)));
    const auto y = static_cast<std::int64_t>(std::floor(hand.Y(us)));
    if (x == sent_x && y == sent_y) continue;
    const double stamp_us = hand.start_us + us + late(random);
    reports.push_back({kHandFrequency, std::llround(stamp_us * (kHandFrequency / 1e6)),
                       static_cast<std::int32_t>(x - sent_x),
                       static_cast<std::int32_t>(y - sent_y)});
    sent_x = x;
    sent_y = y;
  }
  return reports;
}

}  // namespace mqt::testing
