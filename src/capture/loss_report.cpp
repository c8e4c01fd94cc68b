/*
 * Turns a capture's lost-report counts into operator texts: FillCounts puts numbers into a
 * language text's %n marks, and ReportLosses uses it to build a message-box text and an expert
 * console line.
 */
#include "capture/loss_report.h"

namespace mqt {

std::string FillCounts(std::string text, std::initializer_list<std::int64_t> values) {
  // From the highest number down, so %1 is never taken for the start of %10.
  for (std::size_t n = values.size(); n >= 1; --n) {
    const std::string mark = "%" + std::to_string(n);
    const std::string value = std::to_string(*(values.begin() + (n - 1)));
    // The search resumes just past the inserted digits, so a value is never scanned again; e.g.
    // "%1 of %1" with {7} becomes "7 of 7".
    for (std::size_t at = text.find(mark); at != std::string::npos;
         at = text.find(mark, at + value.size())) {
      text.replace(at, mark.size(), value);
    }
  }
  return text;
}

std::optional<LossReport> ReportLosses(
    const CaptureLosses& losses, const std::function<std::string(std::string_view key)>& text) {
  // No lost report means no report at all.
  if (losses.Total() == 0) return std::nullopt;
  LossReport report;
  report.message = FillCounts(text(kMsgLostReports), {losses.Total()});
  const std::pair<std::int64_t, std::string_view> causes[] = {
      {losses.dropped_by_system, kMsgLostBySystem},
      {losses.queue_overflow, kMsgLostQueueFull},
      {losses.malformed, kMsgLostMalformed},
      {losses.broken_stamps, kMsgLostBrokenStamps}};
  for (const auto& [count, key] : causes) {
    // Only causes with a count above zero add a paragraph, each after a blank line.
    if (count > 0) report.message += "\n\n" + FillCounts(text(key), {count});
  }
  report.console_line = FillCounts(text(kExpertLostReports),
                                   {losses.Total(), losses.dropped_by_system, losses.queue_overflow,
                                    losses.malformed, losses.broken_stamps});
  return report;
}

}  // namespace mqt
