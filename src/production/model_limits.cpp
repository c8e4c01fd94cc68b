/*
 * Turns a model's limits into text. It writes numbers in shortest round-trip form, a canonical
 * listing of every limit that is set, and a 64-bit FNV-1a hash of that listing as the limits
 * version. It also gives the report-rate band a tolerance allows.
 */
#include "production/model_limits.h"

#include <charconv>
#include <cstdio>

#include "base/real_text.h"

namespace mqt {

std::string NumberText(double value) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  // Gives an empty text if to_chars reports that the buffer is too small.
  return ec == std::errc() ? std::string(buffer, end) : std::string();
}

std::string ToleranceText(const RateTolerance& tolerance) {
  return NumberText(tolerance.value) + (tolerance.percent ? "%" : "Hz");
}

std::string CanonicalLimits(const ModelLimits& m) {
  // The line field is left out, so moving a model to another line of the file keeps its version.
  std::string text = m.name + "\nlowest-score=" + DecimalText(m.lowest_score);
  if (m.most_lost_reports) text += "\nmost-lost-reports=" + DecimalText(*m.most_lost_reports);
  if (m.report_rate_hz) text += "\nreport-rate=" + NumberText(*m.report_rate_hz);
  if (m.rate_tolerance) text += "\nrate-tolerance=" + ToleranceText(*m.rate_tolerance);
  if (m.usb_id) text += "\nusb-id=" + *m.usb_id;
  if (m.serial_pattern) text += "\nserial-pattern=" + *m.serial_pattern;
  if (m.start_within_s) text += "\nstart-within=" + DecimalText(*m.start_within_s) + "s";
  return text;
}

std::string LimitsVersion(const ModelLimits& limits) {
  // FNV-1a: small, the same on every machine, and enough to tell versions
  // of one line apart; nothing here needs to resist a forger.
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : CanonicalLimits(limits)) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  char text[17];
  // Zero-padded to 16 hex digits; the buffer holds those and the terminator.
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

RateBounds RateBoundsOf(double nominal_hz, const RateTolerance& tolerance) {
  // 125 Hz with 10% gives a spread of 12.5, so 112.5 to 137.5 Hz; with 50Hz the band is 75 to 175
  // Hz.
  const double spread = tolerance.percent ? nominal_hz * tolerance.value / 100.0 : tolerance.value;
  return {nominal_hz - spread, nominal_hz + spread};
}

}  // namespace mqt
