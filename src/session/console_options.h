#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace mqt {

// The interval a test uses when nobody changed it: the console's field starts
// with it, the hidden Normal function puts it back, and a station without the
// console tests with it.
inline constexpr std::string_view kDefaultIntervalText = "8";

// What the expert console hands a capture: its options as values, read when
// a test or a continuous capture starts. A station without the console uses
// these defaults.
struct ConsoleOptions {
  // The "Interval (ms)" field as typed; placement takes its whole-number
  // value, the analysis runs only on exactly "8".
  std::string interval_text{kDefaultIntervalText};
  // The range list's index, 0..5 when one is chosen.
  std::int32_t wave_range = 0;

  bool operator==(const ConsoleOptions&) const = default;
};

}  // namespace mqt
