/*
 * Checks UTF-8 one sequence at a time against Unicode's well-formed byte ranges. On top of that it
 * checks whole strings, repairs mixed text by reading stray bytes as Latin-1, and recognises
 * UTF-16 or UTF-32 text from its first bytes.
 */
#include "base/utf8.h"

namespace mqt {

std::size_t Utf8SequenceLength(std::string_view s) {
  // s[0] is read unchecked, so s must be non-empty.
  const auto b0 = static_cast<unsigned char>(s[0]);
  if (b0 >= 0x01 && b0 <= 0x7F) return 1;
  std::size_t len = 0;
  unsigned char lo = 0x80;
  unsigned char hi = 0xBF;
  // C0 and C1 could only start overlong two-byte forms, so valid leads begin at C2.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3;
    if (b0 == 0xE0) lo = 0xA0;  // no overlong forms
    if (b0 == 0xED) hi = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  // A sequence cut short by the end of s counts as invalid.
  if (s.size() < len) return 0;
  for (std::size_t i = 1; i < len; ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    // Only the second byte has a narrowed range. For example, E0 9F 80 fails because 9F is below
    // A0.
    if (b < (i == 1 ? lo : 0x80) || b > (i == 1 ? hi : 0xBF)) return 0;
  }
  return len;
}

bool IsValidUtf8(std::string_view s) {
  while (!s.empty()) {
    const std::size_t len = Utf8SequenceLength(s);
    if (len == 0) return false;
    s.remove_prefix(len);
  }
  return true;
}

std::string Latin1AsUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  while (!s.empty()) {
    if (const std::size_t n = Utf8SequenceLength(s); n > 0) {
      out.append(s.substr(0, n));
      s.remove_prefix(n);
      continue;
    }
    const auto byte = static_cast<unsigned char>(s.front());
    s.remove_prefix(1);
    // A NUL byte is dropped.
    if (byte == 0) continue;
    if (byte < 0x80) {
      out += static_cast<char>(byte);
    } else {
      // A stray byte becomes U+0080..U+00FF, so E9 is written as C3 A9.
      out += static_cast<char>(0xC0 | (byte >> 6));
      out += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return out;
}

std::string_view WideEncodingOf(std::string_view head) {
  const auto zero = [&](std::size_t k) { return head.size() > k && head[k] == '\0'; };
  const auto byte = [&](std::size_t k, unsigned char value) {
    return head.size() > k && static_cast<unsigned char>(head[k]) == value;
  };
  // UTF-32 little-endian is tested first because its mark FF FE 00 00 also begins with UTF-16's FF
  // FE.
  if (byte(0, 0xFF) && byte(1, 0xFE) && zero(2) && zero(3)) return "UTF-32 (little-endian)";
  if (zero(0) && zero(1) && byte(2, 0xFE) && byte(3, 0xFF)) return "UTF-32 (big-endian)";
  if (byte(0, 0xFF) && byte(1, 0xFE)) return "UTF-16 (little-endian)";
  if (byte(0, 0xFE) && byte(1, 0xFF)) return "UTF-16 (big-endian)";
  if (head.size() < 4) return {};
  if (!zero(0) && zero(1) && zero(2) && zero(3)) return "UTF-32 (little-endian)";
  if (zero(0) && zero(1) && zero(2) && !zero(3)) return "UTF-32 (big-endian)";
  // For example, "AB" in UTF-16 little-endian is 41 00 42 00.
  if (!zero(0) && zero(1) && !zero(2) && zero(3)) return "UTF-16 (little-endian)";
  if (zero(0) && !zero(1) && zero(2) && !zero(3)) return "UTF-16 (big-endian)";
  return {};
}

}  // namespace mqt
