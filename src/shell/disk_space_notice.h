#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/text_lookup.h"

namespace mqt {

// Less room than this for the station's files counts as a full disk: a fast
// mouse's test recording alone takes a few MiB.
inline constexpr std::uint64_t kDiskFullBytes = 8 * 1024 * 1024;

// What the operator is told at start-up when the disk holding `folder` is
// full: "MsgDiskFull", then the folder and the room left. "" when there is
// room, or when the room could not be learned.
std::string DiskFullNotice(const TextLookup& text, const std::string& folder,
                           std::optional<std::uint64_t> available_bytes);

}  // namespace mqt
