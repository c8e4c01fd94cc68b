#pragma once

#include <string>
#include <string_view>

namespace mqt {

// A model's serial pattern. Matched by an engine whose time grows with the
// serial's length alone, so no pattern a model file holds can stall a scan;
// patterns that need backtracking (back references, look-around) are refused
// when the file is read.

// "" when `pattern` is a pattern; otherwise why it is not, in the engine's words.
std::string SerialPatternProblem(std::string_view pattern);

// Whether the whole of `serial` matches `pattern`; false for a pattern that
// SerialPatternProblem refuses.
bool SerialMatches(std::string_view serial, std::string_view pattern);

}  // namespace mqt
