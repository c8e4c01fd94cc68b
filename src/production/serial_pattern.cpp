#include "production/serial_pattern.h"

#include <re2/re2.h>

#include <cstdint>

namespace mqt {
namespace {

// A model file's pattern is a line of text: a small program is plenty, and a
// bound keeps a hostile one from taking the station's memory.
constexpr std::int64_t kPatternMemory = 1 << 20;

RE2::Options PatternOptions() {
  RE2::Options options;
  options.set_log_errors(false);
  options.set_max_mem(kPatternMemory);
  return options;
}

}  // namespace

std::string SerialPatternProblem(std::string_view pattern) {
  const RE2 compiled(re2::StringPiece(pattern.data(), pattern.size()), PatternOptions());
  if (compiled.ok()) return {};
  return compiled.error();
}

bool SerialMatches(std::string_view serial, std::string_view pattern) {
  const RE2 compiled(re2::StringPiece(pattern.data(), pattern.size()), PatternOptions());
  return compiled.ok() && RE2::FullMatch(re2::StringPiece(serial.data(), serial.size()), compiled);
}

}  // namespace mqt
