#pragma once

#include <string>
#include <string_view>

namespace mqt {

// `text` as a message may show it: control bytes (NUL, line breaks, escape,
// DEL ...) written as \xNN, so a file name or a field from a file can
// neither cut a message nor hide part of it.
std::string PrintableText(std::string_view text);

}  // namespace mqt
