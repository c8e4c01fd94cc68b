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

// The encoding of a text whose start is `head` when it is one a reader of
// UTF-8 cannot take: "UTF-16 (little-endian)", "UTF-16 (big-endian)",
// "UTF-32 (little-endian)" or "UTF-32 (big-endian)", told by the byte-order
// mark or, without one, by the zero bytes around a first character that is
// ASCII. "" for anything else.
std::string_view WideEncodingOf(std::string_view head);

}  // namespace mqt
