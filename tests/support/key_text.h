#pragma once

#include <string>
#include <string_view>

namespace mqt::testing {

// The language file stands in as "<key>" texts so tests see which key was shown.
inline std::string KeyText(std::string_view key) { return "<" + std::string(key) + ">"; }

}  // namespace mqt::testing
