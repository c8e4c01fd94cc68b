#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace mqt::fuzz {

// A broken promise of the code under test: said, then the run stops so
// libFuzzer keeps the input that broke it.
inline void Require(bool holds, const char* what, std::string_view detail = {}) {
  if (holds) return;
  std::fprintf(stderr, "broken: %s\n%.*s\n", what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

// Text the operator reads holds no control bytes but line breaks where a
// message has them; bad bytes from a file are shown escaped.
inline bool ShowsNoControlBytes(std::string_view text, bool line_breaks_allowed) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\n' && line_breaks_allowed) continue;
    if (byte < 0x20 || byte == 0x7F) return false;
  }
  return true;
}

}  // namespace mqt::fuzz
