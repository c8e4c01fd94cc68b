#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mqt {

// One line of a settings file: "Name=text", "#" comments and blank lines.
// Backslash escapes keep a value on its line: "\\" "\n" "\r", and "\=" and
// "\#" in a name; a backslash before anything else is an ordinary character,
// as in a hand-written "Note=C:\temp".

struct SettingsEntry {
  std::string name;
  std::string value;
};

// What one line (without its "\n") says.
struct SettingsLine {
  std::optional<SettingsEntry> entry;  // none for a comment, a blank line or an odd line
  bool understood = true;              // false: a line to keep but not read
};

// `text` escaped for a name (`is_name`) or a value.
std::string EscapeSettingsText(std::string_view text, bool is_name);

// A line as read: a comment or blank line is understood and holds no entry;
// a line with NUL or bytes that are not UTF-8, or without an "=" ("[Section]",
// a stray word), is not understood. A name is trimmed of blanks; a value is
// taken as it stands.
SettingsLine ParseSettingsLine(std::string_view raw);

}  // namespace mqt
