/*
 * Builds the start-up disk-full notice only when the free room is known and under kDiskFullBytes,
 * shown in whole KiB rounded down: 5,000,000 bytes shows as 4882 KiB.
 */
#include "shell/disk_space_notice.h"

namespace mqt {

std::string DiskFullNotice(const TextLookup& text, const std::string& folder,
                           std::optional<std::uint64_t> available_bytes) {
  if (!available_bytes || *available_bytes >= kDiskFullBytes) return {};
  return text("MsgDiskFull") + "\n" + folder + ": " + std::to_string(*available_bytes / 1024) +
         " KiB";
}

}  // namespace mqt
