#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "capture/capture_loop.h"

namespace mqt {

// Language keys of what the operator is told about a capture's lost reports.
// Their texts hold %1 for a count; the console line's %1 to %4 are the total
// and the four causes in the order of CaptureLosses.
inline constexpr std::string_view kMsgLostReports = "MsgLostReports";
inline constexpr std::string_view kMsgLostBySystem = "MsgLostBySystem";
inline constexpr std::string_view kMsgLostQueueFull = "MsgLostQueueFull";
inline constexpr std::string_view kMsgLostMalformed = "MsgLostMalformed";
inline constexpr std::string_view kMsgLostBrokenStamps = "MsgLostBrokenStamps";
inline constexpr std::string_view kExpertLostReports = "ExpertLostReports";

struct LossReport {
  // The message box: the count, then a paragraph per likely cause.
  std::string message;
  // The line for the expert console.
  std::string console_line;
};

// What to tell the operator about `losses`; nothing when none was lost.
std::optional<LossReport> ReportLosses(
    const CaptureLosses& losses, const std::function<std::string(std::string_view key)>& text);

// `text` with %1, %2 ... replaced by `values` in order.
std::string FillCounts(std::string text, std::initializer_list<std::int64_t> values);

}  // namespace mqt
