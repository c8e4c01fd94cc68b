#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "evidence/evidence_format.h"
#include "evidence/recorded_settings.h"

namespace mqt {

// The command line of mouse-quality-analyze. A setting is set only when its
// option was given: it then overrides the recording's comment line.
struct AnalyzeOptions {
  std::string recording_path;
  std::optional<std::string> operator_mode;    // --mode
  std::optional<std::int32_t> screen_width;    // --screen-width
  std::optional<std::string> interval_text;    // --interval: le_Interval's text
  std::optional<std::int32_t> last_position;   // --last-position
  std::optional<std::int32_t> peak_threshold;  // --peak-threshold
  std::optional<std::string> language;         // --language
  std::optional<std::int32_t> slot_carry;      // --slot-carry
  // --model: judge the unit by this model's limits, from the model file
  // (--models, by default the station's).
  std::optional<std::string> model;
  std::optional<std::string> models_path;
  bool help = false;
};

// What the analyser takes where neither an option nor a comment line says:
// no operator mode, a screen 1024 wide, interval "8", last position 964 (a
// wave image of 1014 pixels), peak threshold 10, English, slot carry 0.
TestSettings AnalyzeDefaults();

// The options given, as settings that override the recording's comment lines.
RecordedSettings AnalyzeOverrides(const AnalyzeOptions& options);

// The slot length placement uses: the interval text's whole-number value as
// the station's field reads it ("08" is 8, and the analysis then reports
// not_run for any text but "8"); 0 for a text that is no whole number.
std::int32_t SlotLengthOf(const std::string& interval_text);

struct UsageError {
  std::string message;
};

// Options as `--name VALUE` or `--name=VALUE`, and exactly one recording;
// "--" ends the options. An interval the station would refuse (no whole
// number, or below 1) is refused with the station's message.
std::variant<AnalyzeOptions, UsageError> ParseAnalyzeOptions(const std::vector<std::string>& args);

extern const char* const kAnalyzeUsage;

}  // namespace mqt
