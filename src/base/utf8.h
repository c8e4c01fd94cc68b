#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mqt {

// Length of the valid UTF-8 sequence at the start of the non-empty `s` (no overlong forms,
// no surrogates, nothing above U+10FFFF), or 0. NUL counts as invalid.
std::size_t Utf8SequenceLength(std::string_view s);

// True when all of `s` is valid UTF-8 (NUL bytes included as invalid).
bool IsValidUtf8(std::string_view s);

// `s` with every byte that is not part of valid UTF-8 read as Latin-1 (a NUL
// dropped): what an older 8-bit text most likely said.
std::string Latin1AsUtf8(std::string_view s);

}  // namespace mqt
