#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace mqt {

// An INF file's text as lines, with what it takes to write it back as it
// was: its encoding, its byte-order mark and every line's own end. Editing
// one line leaves every other byte of the file unchanged.
struct InfText {
  enum class Encoding {
    kEightBit,  // bytes that are not UTF-8: kept byte for byte
    kUtf8,
    kUtf16Le,  // with its byte-order mark
    kUtf16Be,
  };
  Encoding encoding = Encoding::kUtf8;
  bool utf8_bom = false;
  // UTF-8 (8-bit files: their bytes as they stand), without line ends.
  std::vector<std::string> lines;
  // Each line's end: "\r\n", "\n", "\r", or "" for a last line without one.
  std::vector<std::string> ends;
};

// The text of an INF file's bytes, or why its encoding cannot be handled
// (UTF-32, UTF-16 without a byte-order mark, a broken UTF-16 sequence).
std::variant<InfText, std::string> DecodeInfText(std::string_view bytes);

// The bytes of the text in its own encoding and line ends.
std::string EncodeInfText(const InfText& text);

// Inserts `line` before line `index` (0-based; lines.size() appends). It ends
// like the file's first line, so a CR LF file stays CR LF, unless that end
// would run into a neighbouring line's (a lone CR before a blank LF line);
// then it ends in CR LF. Read back, the file gives its old lines with the new
// one among them. False when the file is too short to reach that index.
bool InsertInfLine(InfText& text, std::size_t index, std::string line);

}  // namespace mqt
