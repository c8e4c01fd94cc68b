#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mqt {

// `text` as a message may show it: control bytes (NUL, line breaks, escape,
// DEL ...) written as \xNN, so a file name or a field from a file can
// neither cut a message nor hide part of it.
std::string PrintableText(std::string_view text);

// The same of at most the first `at_most` bytes (not cutting a UTF-8
// character), followed by "... (N bytes)" when there was more: a value
// quoted in a refusal stays readable however long it was.
std::string PrintableExcerpt(std::string_view text, std::size_t at_most = 80);

}  // namespace mqt
