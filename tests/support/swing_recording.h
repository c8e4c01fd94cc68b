#pragma once

// Recordings of one made-up mouse swung back and forth by the same hand, at
// any report rate. Each report carries the counts the hand's path crossed
// since the previous one, so the reports of one millisecond at 8000 Hz add up
// to exactly the 1000 Hz report of that millisecond.

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "base/capture_recording.h"

namespace mqt::testing {

struct SwingOptions {
  int report_rate_hz = 1000;
  double seconds = 2.5;
  // Half the distance between the turning points, and one swing there and back.
  double amplitude_counts = 800;
  double period_ms = 160;
  // The sensor's own unevenness along the path, in counts.
  double ripple_counts = 1.5;
  // Timestamps off by up to this many microseconds either way, as a host's are.
  int jitter_us = 0;
  // A real mouse sends nothing while it has not moved.
  bool only_when_moved = false;
};

// Counter of microseconds, as the kernel stamps reports; the first report
// comes 1 ms after 5 s, on a whole millisecond.
inline constexpr std::int64_t kSwingFrequency = 1'000'000;
inline constexpr std::int64_t kSwingStart = 5'000'000;

inline double SwingX(const SwingOptions& o, double ms) {
  const double swing = -o.amplitude_counts * std::cos(2 * std::numbers::pi * ms / o.period_ms);
  return swing + o.ripple_counts * std::sin(2 * std::numbers::pi * ms / 23.0);
}

inline std::vector<RecordedReport> SwingRecording(const SwingOptions& o) {
  std::vector<RecordedReport> reports;
  std::mt19937 random(7);
  std::uniform_int_distribution<int> jitter(-o.jitter_us, o.jitter_us);
  const std::int64_t spacing_us = kSwingFrequency / o.report_rate_hz;
  const auto count = static_cast<std::int64_t>(o.seconds * o.report_rate_hz);
  std::int64_t reported_x = std::llround(SwingX(o, 0));
  std::int64_t reported_y = std::llround(SwingX(o, 0) / 20);
  for (std::int64_t i = 1; i <= count; ++i) {
    const double ms = static_cast<double>(i * spacing_us) / 1000.0;
    const std::int64_t x = std::llround(SwingX(o, ms));
    const std::int64_t y = std::llround(SwingX(o, ms) / 20);
    if (o.only_when_moved && x == reported_x && y == reported_y) continue;
    reports.push_back({kSwingFrequency, kSwingStart + i * spacing_us + jitter(random),
                       static_cast<std::int32_t>(x - reported_x),
                       static_cast<std::int32_t>(y - reported_y)});
    reported_x = x;
    reported_y = y;
  }
  return reports;
}

}  // namespace mqt::testing
