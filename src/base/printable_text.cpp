/*
 * Makes text safe to quote in a message by escaping control bytes, with an excerpt form that cuts
 * only between UTF-8 characters.
 */
#include "base/printable_text.h"

namespace mqt {

std::string PrintableText(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass unchanged, so UTF-8 text keeps its characters, while byte 0x0A
    // becomes \x0A.
    if (byte < 0x20 || byte == 0x7F) {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    } else {
      out += c;
    }
  }
  return out;
}

std::string PrintableExcerpt(std::string_view text, std::size_t at_most) {
  if (text.size() <= at_most) return PrintableText(text);
  // For "aé" (61 C3 A9) with at_most 2, text[2] is a continuation byte, so end falls to 1 and the
  // excerpt is "a".
  std::size_t end = at_most;
  // Back to the first byte of the character the cut falls in.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return PrintableText(text.substr(0, end)) + "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace mqt
