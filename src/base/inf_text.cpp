/*
 * Converts INF file bytes to and from InfText: a list of UTF-8 lines (raw bytes for 8-bit files)
 * together with each line's own end, so one line can be edited while the rest is written back byte
 * for byte. DecodeInfText chooses the encoding from the byte-order mark and the content, turning
 * UTF-16 into UTF-8 lines. EncodeInfText joins lines and ends and converts the result back to the
 * recorded encoding, restoring its mark. InsertInfLine picks an end for a new line so that the
 * other lines read back unchanged.
 */
#include "base/inf_text.h"

#include <cstdint>

#include "base/utf8.h"

namespace mqt {
namespace {

using Encoding = InfText::Encoding;

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Byte count follows the code point's range: for example, U+00E9 becomes 0xC3 0xA9 (0xC0|3, then
// 0x80|0x29).
void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// UTF-16 code units (after the byte-order mark) as UTF-8; "" in `error` when
// every unit pairs up.
std::string Utf16ToUtf8(std::string_view bytes, bool big_endian, std::string& error) {
  if (bytes.size() % 2 != 0) {
    error = "UTF-16 text with an odd number of bytes";
    return {};
  }
  const auto unit = [&](std::size_t i) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<std::uint32_t>(big_endian ? (a << 8) | b : (b << 8) | a);
  };
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    std::uint32_t cp = unit(i);
    // A high unit followed by a low one combines into one code point: D83D DE00 gives 0x10000 +
    // (0x3D << 10) + 0x200 = 0x1F600.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 2 < bytes.size()) {
      const std::uint32_t low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    // Any surrogate left unpaired, such as a lone low unit or a high unit at the end, fails the
    // whole decode, and no text is returned.
    if (cp >= 0xD800 && cp <= 0xDFFF) {
      error = "UTF-16 text with a broken surrogate pair";
      return {};
    }
    AppendUtf8(out, cp);
  }
  return out;
}

// The lead byte alone sets how many bytes a sequence takes. The lines given here come from UTF-16
// decoding or from text that passed IsValidUtf8.
std::string Utf8ToUtf16(std::string_view text, bool big_endian) {
  std::string out;
  const auto put = [&](std::uint32_t u) {
    const char hi = static_cast<char>(u >> 8);
    const char lo = static_cast<char>(u & 0xFF);
    out += big_endian ? hi : lo;
    out += big_endian ? lo : hi;
  };
  for (std::size_t i = 0; i < text.size();) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    std::uint32_t cp = 0;
    std::size_t len = 1;
    if (b0 < 0x80) {
      cp = b0;
    } else if (b0 < 0xE0) {
      len = 2;
      cp = b0 & 0x1F;
    } else if (b0 < 0xF0) {
      len = 3;
      cp = b0 & 0x0F;
    } else {
      len = 4;
      cp = b0 & 0x07;
    }
    for (std::size_t k = 1; k < len && i + k < text.size(); ++k) {
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    i += len;
    // The inverse of the pairing in Utf16ToUtf8: 0x1F600 becomes D83D DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      put(0xD800 + (cp >> 10));
      put(0xDC00 + (cp & 0x3FF));
    } else {
      put(cp);
    }
  }
  return out;
}

// Each end is kept as CR LF, LF or a lone CR. Only a final line with no end gets "", and text
// ending in a line end adds no empty line after it: "a\r\nb" gives a and b with ends "\r\n" and
// "".
void SplitLines(std::string_view text, InfText& out) {
  while (!text.empty()) {
    const std::size_t brk = text.find_first_of("\r\n");
    if (brk == std::string_view::npos) {
      out.lines.emplace_back(text);
      out.ends.emplace_back();
      return;
    }
    const std::size_t end_length = text.substr(brk, 2) == "\r\n" ? 2 : 1;
    out.lines.emplace_back(text.substr(0, brk));
    out.ends.emplace_back(text.substr(brk, end_length));
    text.remove_prefix(brk + end_length);
  }
}

}  // namespace

std::variant<InfText, std::string> DecodeInfText(std::string_view bytes) {
  InfText text;
  // The UTF-32 little-endian mark must be tested before the UTF-16 one, because it starts with the
  // same two bytes.
  if (bytes.starts_with(std::string_view("\xFF\xFE\0\0", 4)) ||
      bytes.starts_with(std::string_view("\0\0\xFE\xFF", 4))) {
    return std::string("UTF-32 text");
  }
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    const bool big_endian = bytes[0] == '\xFE';
    text.encoding = big_endian ? Encoding::kUtf16Be : Encoding::kUtf16Le;
    std::string error;
    const std::string utf8 = Utf16ToUtf8(bytes.substr(2), big_endian, error);
    if (!error.empty()) return error;
    SplitLines(utf8, text);
    return text;
  }
  if (bytes.find('\0') != std::string_view::npos) {
    return std::string("NUL bytes, as in UTF-16 text without a byte-order mark");
  }
  text.utf8_bom = bytes.starts_with(kUtf8Bom);
  if (text.utf8_bom) bytes.remove_prefix(kUtf8Bom.size());
  // 8-bit text keeps its bytes in lines untouched, and EncodeInfText writes them back as they are.
  text.encoding = IsValidUtf8(bytes) ? Encoding::kUtf8 : Encoding::kEightBit;
  if (text.utf8_bom && text.encoding == Encoding::kEightBit) {
    return std::string("a UTF-8 byte-order mark before text that is not UTF-8");
  }
  SplitLines(bytes, text);
  return text;
}

std::string EncodeInfText(const InfText& text) {
  std::string body;
  for (std::size_t i = 0; i < text.lines.size(); ++i) {
    body += text.lines[i];
    // Guards against an ends list shorter than the lines.
    if (i < text.ends.size()) body += text.ends[i];
  }
  switch (text.encoding) {
    case Encoding::kUtf16Le:
      return "\xFF\xFE" + Utf8ToUtf16(body, false);
    case Encoding::kUtf16Be:
      return "\xFE\xFF" + Utf8ToUtf16(body, true);
    case Encoding::kUtf8:
    case Encoding::kEightBit:
      break;
  }
  // UTF-8 and 8-bit text share this path; the UTF-8 mark is written again only when it was read.
  return (text.utf8_bom ? std::string(kUtf8Bom) : std::string()) + body;
}

bool InsertInfLine(InfText& text, std::size_t index, std::string line) {
  if (index > text.lines.size()) return false;
  std::string end = "\r\n";  // what INF files use when nothing says otherwise
  // The first non-empty end in the file is used; a file with no line end at all gets CR LF.
  for (const std::string& e : text.ends) {
    if (!e.empty()) {
      end = e;
      break;
    }
  }
  const auto at = static_cast<std::ptrdiff_t>(index);
  // A lone CR before a line that starts with LF would read back as one CR
  // LF, and a line lost: CR LF is never read otherwise.
  const bool next_starts_with_lf =
      index < text.lines.size() && text.lines[index].empty() && text.ends[index].starts_with('\n');
  const bool prev_ends_in_lone_cr = index > 0 && text.ends[index - 1] == "\r";
  // Take lines a, b and a blank line, with ends CR, LF and LF. Inserting x before the blank line
  // with a lone CR would give "x\r\n", which reads back as one line; CR LF keeps both. Likewise,
  // an empty line ending in LF right after a lone CR would merge with that CR.
  if ((end == "\r" && next_starts_with_lf) ||
      (line.empty() && prev_ends_in_lone_cr && end.starts_with('\n'))) {
    end = "\r\n";
  }
  // Appending after a last line that has no end: lines [a] with ends [""] plus b gives "a\r\nb".
  // An appended empty line keeps its end, so the result is "a\r\n\r\n".
  if (index == text.lines.size() && index > 0 && text.ends.back().empty()) {
    text.ends.back() = end;          // the old last line now needs an end
    if (!line.empty()) end.clear();  // an empty last line shows only by its end
  }
  text.lines.insert(text.lines.begin() + at, std::move(line));
  text.ends.insert(text.ends.begin() + at, std::move(end));
  return true;
}

}  // namespace mqt
