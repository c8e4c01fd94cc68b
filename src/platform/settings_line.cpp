/*
 * Reads and writes single lines of a settings file. ParseSettingsLine drops a trailing carriage
 * return and returns blank and comment lines as understood with no entry. It marks lines that are
 * not UTF-8 or have no "=" as not understood. Any other line is split at its first unescaped "=",
 * and both halves go through Unescape, the inverse of EscapeSettingsText.
 */
#include "platform/settings_line.h"

#include "base/utf8.h"

namespace mqt {
namespace {

// Undoes EscapeSettingsText. A backslash before any other character, or at
// the end, stands for itself.
std::string Unescape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A lone trailing backslash is copied as it is, so the look-ahead below never reads past the
    // end.
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    switch (text[i + 1]) {
      case '\\':
      case '=':
      case '#':
        out += text[++i];
        break;
      case 'n':
        out += '\n';
        ++i;
        break;
      case 'r':
        out += '\r';
        ++i;
        break;
      default:
        out += '\\';
    }
  }
  return out;
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string EscapeSettingsText(std::string_view text, bool is_name) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '=':
      case '#':
        if (is_name) out += '\\';
        out += c;
        break;
      default:
        out += c;
    }
  }
  return out;
}

SettingsLine ParseSettingsLine(std::string_view text) {
  SettingsLine line;
  if (text.ends_with('\r')) text.remove_suffix(1);
  // A name starting with "#" would turn its line into a comment, which is why EscapeSettingsText
  // escapes "#" in names.
  if (TrimBlanks(text).empty() || TrimBlanks(text).front() == '#') return line;
  // NUL counts as invalid too.
  if (!IsValidUtf8(text)) {
    line.understood = false;
    return line;
  }
  // The first "=" that is not escaped ends the name.
  std::size_t eq = 0;
  while (eq < text.size() && text[eq] != '=') eq += text[eq] == '\\' ? 2 : 1;
  if (eq >= text.size()) {
    line.understood = false;
    return line;
  }
  line.entry =
      SettingsEntry{Unescape(TrimBlanks(text.substr(0, eq))), Unescape(text.substr(eq + 1))};
  return line;
}

}  // namespace mqt
