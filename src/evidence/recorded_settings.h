#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "evidence/evidence_format.h"

namespace mqt {

// The settings a recording's comment lines give. A setting whose line is
// missing stays unset, and whoever grades the recording supplies its own.
struct RecordedSettings {
  std::optional<std::string> mouse_entry;
  std::optional<std::string> operator_mode;
  std::optional<std::int32_t> slot_length;
  std::optional<std::string> interval_text;
  std::optional<std::int32_t> wave_range;
  std::optional<std::int32_t> last_position;
  std::optional<std::int32_t> peak_threshold;
  std::optional<std::string> language;
  std::optional<std::int32_t> screen_width;
  std::optional<std::int32_t> slot_carry;
};

// A comment line "<name>: <value>", with the blanks before the name and the
// one blank after the colon taken off; none for a line without a colon.
struct NamedLine {
  std::string_view name;
  std::string_view value;
};
std::optional<NamedLine> SplitNamedLine(std::string_view comment);

// Reads the settings lines ("<name>: <value>", RecordingComments) among a
// recording's comment lines one at a time, as the file named `name` is read,
// keeping only the settings. Other comment lines are free text and left
// alone. A settings line whose value the station could not have used (an
// interval text that is no whole number of at least 1 included), or a
// setting given twice, is an error; the lines after it are not looked at.
class RecordedSettingsReader {
 public:
  explicit RecordedSettingsReader(std::string_view name);

  // The comment line `text` (without its '#') on line `line` of the file.
  void Line(std::uint64_t line, std::string_view text);

  // "" while all is well, otherwise "<name>:<line>: <what is wrong>".
  const std::string& error() const { return error_; }
  const RecordedSettings& settings() const { return read_; }

 private:
  std::string name_;
  RecordedSettings read_;
  std::map<std::string, std::uint64_t, std::less<>> first_line_;
  std::string error_;
};

// The same for a whole comment block, which starts on line 1: "" on success,
// otherwise the first error.
std::string ReadRecordedSettings(const std::vector<std::string>& comments, std::string_view name,
                                 RecordedSettings& out);

// `recorded` with each setting that `overrides` holds replaced by it.
RecordedSettings Overridden(RecordedSettings recorded, const RecordedSettings& overrides);

// The recorded settings, each missing one taken from `fallback`. Slot length
// and interval text come from one field: where only one of them is recorded,
// the other follows from it.
TestSettings SettingsOrFallback(const RecordedSettings& recorded, const TestSettings& fallback);

}  // namespace mqt
