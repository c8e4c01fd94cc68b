#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace mqt {

// Bytes this user may still write on the file system that holds `folder`
// (its nearest existing parent where it is not there yet); nullopt when that
// cannot be learned.
std::optional<std::uint64_t> AvailableBytes(const std::string& folder);

}  // namespace mqt
