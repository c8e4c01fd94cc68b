/*
 * Splits bytes into lines at each LF and drops one CR before it; a trailing LF adds no empty last
 * line.
 */
#include "base/file_store.h"

namespace mqt {

std::vector<std::string> TextLines(std::string_view bytes) {
  std::vector<std::string> lines;
  while (!bytes.empty()) {
    const std::size_t nl = bytes.find('\n');
    std::string_view line = bytes.substr(0, nl);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.emplace_back(line);
    bytes.remove_prefix(nl == std::string_view::npos ? bytes.size() : nl + 1);
  }
  return lines;
}

}  // namespace mqt
