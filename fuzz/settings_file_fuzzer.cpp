// A settings file's lines: whatever a line holds, it reads without harm; and
// any name and value the station writes read back the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/utf8.h"
#include "fuzz_check.h"
#include "platform/settings_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using mqt::fuzz::Require;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const mqt::SettingsLine read = mqt::ParseSettingsLine(text);
  if (read.entry) {
    Require(read.understood, "a line with an entry is understood");
    Require(mqt::IsValidUtf8(read.entry->name + read.entry->value), "an entry read is UTF-8");
  }
  // The bytes as a name (up to the first NUL) and a value (after it).
  const std::size_t nul = text.find('\0');
  std::string_view name = text.substr(0, nul);
  const std::string_view value =
      nul == std::string_view::npos ? std::string_view() : text.substr(nul + 1);
  while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
  // The station's names are words; its values are UTF-8 text.
  if (name.empty() || !mqt::IsValidUtf8(name) || !mqt::IsValidUtf8(value)) return 0;
  const std::string line =
      mqt::EscapeSettingsText(name, true) + "=" + mqt::EscapeSettingsText(value, false);
  const mqt::SettingsLine back = mqt::ParseSettingsLine(line);
  Require(back.entry && back.entry->name == name && back.entry->value == value,
          "a written line reads back", line);
  return 0;
}
