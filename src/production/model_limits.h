#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace mqt {

// A report-rate tolerance as the model file writes it: a share of the nominal
// rate ("10%") or hertz either way ("50Hz").
struct RateTolerance {
  double value = 0;
  bool percent = true;
  bool operator==(const RateTolerance&) const = default;
};

// One model's limits: what a unit of it must show to pass. A limit that is
// not set is not checked; a test that was not scored never passes.
struct ModelLimits {
  std::string name;
  // The score must reach this (0 to 98).
  std::int32_t lowest_score = 0;
  std::optional<std::int64_t> most_lost_reports;
  // The nominal report rate and how far the measured rate may lie from it.
  std::optional<double> report_rate_hz;
  std::optional<RateTolerance> rate_tolerance;
  // The mouse's USB IDs, "VID_1A2B&PID_0001": a mouse of another model is
  // not tested as this one.
  std::optional<std::string> usb_id;
  // A pattern the whole serial must match (ECMAScript), so a scan of the
  // wrong label is refused.
  std::optional<std::string> serial_pattern;
  // Seconds a unit's test waits for movement before it ends as ABORTED;
  // kDefaultStartWithinSeconds when not set.
  std::optional<std::int32_t> start_within_s;
  // The model file's line, for messages.
  int line = 0;

  bool operator==(const ModelLimits&) const = default;
};

// How long a unit's test waits for movement when its model does not say.
inline constexpr std::int32_t kDefaultStartWithinSeconds = 10;
// The seconds a unit of the model is given to start moving.
inline std::int32_t StartWithinSeconds(const ModelLimits& limits) {
  return limits.start_within_s.value_or(kDefaultStartWithinSeconds);
}

// The limits as one text, the same however the file's line was written
// (blanks, order, "10.0%" or "10%"): the name, then each limit set, in a
// fixed order, "name=value" on a line of its own.
std::string CanonicalLimits(const ModelLimits& limits);

// The version of a model's limits that goes with every result judged by
// them: 16 hexadecimal digits of a 64-bit FNV-1a hash of CanonicalLimits. A
// change of any limit changes it; rewriting the line without changing a
// limit does not.
std::string LimitsVersion(const ModelLimits& limits);

// A number as the model file and the words of a judgement write it: the
// shortest text that reads back as the same double ("125", "62.5").
std::string NumberText(double value);

// "10%" or "50Hz".
std::string ToleranceText(const RateTolerance& tolerance);

// The report rates a unit of the model may show, lowest and highest.
struct RateBounds {
  double lowest = 0;
  double highest = 0;
};
RateBounds RateBoundsOf(double nominal_hz, const RateTolerance& tolerance);

}  // namespace mqt
