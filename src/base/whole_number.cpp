/*
 * Parses an entry as a signed 32-bit number: blanks skipped, a '+' dropped, the rest handed to
 * std::from_chars.
 */
#include "base/whole_number.h"

#include <charconv>

namespace mqt {

std::optional<std::int32_t> WholeNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  text.remove_prefix(i);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    // from_chars takes '-' but not '+', so "+-5" is refused here.
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  std::int32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // "12a" and " 5 " leave text unread, and "3000000000" overflows; all give no number.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace mqt
