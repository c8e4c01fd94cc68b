#pragma once

#include <cstddef>
#include <string_view>

namespace mqt {

// Length of the valid UTF-8 sequence at the start of the non-empty `s` (no overlong forms,
// no surrogates, nothing above U+10FFFF), or 0. NUL counts as invalid.
std::size_t Utf8SequenceLength(std::string_view s);

// True when all of `s` is valid UTF-8 (NUL bytes included as invalid).
bool IsValidUtf8(std::string_view s);

}  // namespace mqt
