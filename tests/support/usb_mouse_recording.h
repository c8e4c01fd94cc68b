#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

namespace mqt::testing {

// An evemu recording of a made-up USB mouse (Kestrel, f0a1) moved steadily
// back and forth at 30 000 counts per second at the peak, polled `rate_hz`
// times a second: each poll a few microseconds off its slot, every 400th poll
// missed, a 150 ms pause at 40% of the way, and one kernel overflow
// (SYN_DROPPED) at 70% unless `overflow` is false. A poll whose movement
// rounds to nothing sends no report, as a mouse does. The same `seed` gives
// the same file.
inline std::string UsbMouseEvemu(int rate_hz, double seconds, bool overflow = true,
                                 unsigned seed = 1) {
  const std::int64_t period = 1'000'000 / rate_hz;
  const std::int64_t polls = static_cast<std::int64_t>(seconds * rate_hz);
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::int64_t> jitter(-period / 20, period / 20);
  char line[96];
  std::snprintf(line, sizeof line, "Kestrel Bench Mouse %d Hz", rate_hz);
  std::string text = std::string("# EVEMU 1.3\nN: ") + line +
                     "\nI: 0003 f0a1 0007 0111\n"
                     "B: 00 0b 00 00 00 00 00 00 00\n"
                     "B: 01 00 00 00 00 00 00 00 00\nB: 01 00 00 00 00 00 00 00 00\n"
                     "B: 01 00 00 00 00 00 00 00 00\nB: 01 00 00 00 00 00 00 00 00\n"
                     "B: 01 00 00 07 00 00 00 00 00\n"
                     "B: 02 03 00 00 00 00 00 00 00\n";
  const auto event = [&](std::int64_t t, int type, int code, std::int64_t value) {
    std::snprintf(line, sizeof line, "E: %lld.%06lld %04x %04x %lld\n",
                  static_cast<long long>(t / 1'000'000), static_cast<long long>(t % 1'000'000),
                  type, code, static_cast<long long>(value));
    text += line;
  };
  const std::int64_t pause_from = polls * 4 / 10;
  const std::int64_t pause_polls = rate_hz * 150 / 1000;
  bool overflowed = !overflow;
  double x = 0;
  double y = 0;
  std::int64_t sent_x = 0;
  std::int64_t sent_y = 0;
  for (std::int64_t k = 1; k <= polls; ++k) {
    const double s = static_cast<double>(k) / rate_hz;
    // Position in counts: a 0.6 s swing of 30 000 counts/s at its peak, and a
    // slow drift in Y.
    x = 30000.0 * 0.6 / (2 * M_PI) * std::sin(2 * M_PI * s / 0.6);
    y = 40.0 * std::sin(2 * M_PI * s / 2.3);
    if (k % 400 == 0 || (k >= pause_from && k < pause_from + pause_polls)) continue;
    const std::int64_t dx = std::llround(x) - sent_x;
    const std::int64_t dy = std::llround(y) - sent_y;
    if (dx == 0 && dy == 0) continue;
    sent_x += dx;
    sent_y += dy;
    const std::int64_t t = 1'000'000 + k * period + jitter(random);
    if (dx != 0) event(t, 2, 0, dx);
    if (!overflowed && k >= polls * 7 / 10) {
      event(t, 0, 3, 0);  // the kernel's buffer ran over here
      overflowed = true;
    }
    if (dy != 0) event(t, 2, 1, dy);
    event(t, 0, 0, 0);
  }
  return text;
}

}  // namespace mqt::testing
