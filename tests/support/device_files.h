#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace mqt::testing {

// The device list file the listing tool writes for `mice` (ID, description).
inline std::vector<std::string> DeviceListFile(
    const std::vector<std::pair<std::string, std::string>>& mice) {
  std::vector<std::string> lines{"Class \"Mouse\": Mice and other pointing devices"};
  for (const auto& [id, description] : mice) lines.push_back(id + " : " + description);
  return lines;
}

// An INF file of `count` numbered comment lines.
inline std::vector<std::string> InfOfLength(std::size_t count) {
  std::vector<std::string> lines;
  for (std::size_t i = 1; i <= count; ++i) lines.push_back("; inf line " + std::to_string(i));
  return lines;
}

}  // namespace mqt::testing
