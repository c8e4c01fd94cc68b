#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace mqt {

// The command line of mouse-quality-analyze.
struct AnalyzeOptions {
  std::string recording_path;
  std::string operator_mode;         // --mode
  std::int32_t screen_width = 1024;  // --screen-width
  std::string interval_text = "8";   // --interval: le_Interval's text
  std::int32_t last_position = 964;  // --last-position: a wave image of 1014 pixels
  std::int32_t peak_threshold = 10;  // --peak-threshold
  std::string language = "English";  // --language
  bool help = false;
};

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
