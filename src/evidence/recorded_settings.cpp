/*
 * Reads back the settings lines of a recording's comments and combines them with other settings.
 * SplitNamedLine cuts a comment into name and value. RecordedSettingsReader::Line checks the names
 * it knows, parses numbers against each setting's limits, remembers the first line of each setting
 * to catch repeats, and ignores everything after its first error. ReadRecordedSettings feeds a
 * whole comment block through one reader. Overridden and SettingsOrFallback then lay overrides and
 * fallback values over what was read.
 */
#include "evidence/recorded_settings.h"

#include <charconv>
#include <limits>

#include "base/printable_text.h"
#include "base/whole_number.h"

namespace mqt {
namespace {

// Takes off tabs as well as spaces, unlike Trimmed in evidence_format.cpp.
std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

struct Limits {
  std::int32_t minimum;
  std::int32_t maximum;
};

// "" when `written` is a whole number within `limits`, otherwise what is wrong.
std::string ParseNumber(std::string_view key, std::string_view written, Limits limits,
                        std::optional<std::int32_t>& out) {
  const std::string_view text = TrimBlanks(written);
  std::int32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
    // The message quotes the value as written, blanks included.
    return std::string(key) + " is not a whole number: \"" + PrintableText(written) + "\"";
  }
  if (value < limits.minimum || value > limits.maximum) {
    return std::string(key) + " must lie between " + std::to_string(limits.minimum) + " and " +
           std::to_string(limits.maximum) + ", not " + std::to_string(value);
  }
  out = value;
  return {};
}

constexpr std::int32_t kMaxInt = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMinInt = std::numeric_limits<std::int32_t>::min();

}  // namespace

// Splits at the first colon, so "a: b: c" gives name "a" and value "b: c". Blanks before the colon
// stay in the name, so "slot-length : 8" names no setting.
std::optional<NamedLine> SplitNamedLine(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  std::string_view value = text.substr(colon + 1);
  if (!value.empty() && value.front() == ' ') value.remove_prefix(1);
  return NamedLine{text.substr(0, colon), value};
}

RecordedSettingsReader::RecordedSettingsReader(std::string_view name)
    : name_(PrintableText(name)) {}

void RecordedSettingsReader::Line(std::uint64_t line, std::string_view text) {
  namespace n = recording_line;
  // Once an error is set, every later line is ignored, so error_ keeps the first one.
  if (!error_.empty()) return;
  const std::optional<NamedLine> named = SplitNamedLine(text);
  // A comment without a colon is free text.
  if (!named) return;
  const std::string_view key = named->name;
  const std::string_view value = named->value;

  std::string error;
  bool known = true;
  if (key == n::kMouseEntry) {
    read_.mouse_entry = std::string(value);
  } else if (key == n::kOperatorMode) {
    read_.operator_mode = std::string(value);
  } else if (key == n::kIntervalText) {
    // The field's text gives the slot length: a test never ran without one.
    const std::optional<std::int32_t> slot_length = WholeNumber(value);
    // The text is kept as written, not the number; SettingsOrFallback derives the slot length from
    // it when none is recorded.
    if (!slot_length || *slot_length < 1) {
      error = std::string(key) + " is not a whole number of at least 1: \"" + PrintableText(value) +
              "\"";
    } else {
      read_.interval_text = std::string(value);
    }
  } else if (key == n::kLanguage) {
    read_.language = std::string(value);
  } else if (key == n::kSlotLength) {
    // Each number has its own limits: wave-range 0 to 5, slot-carry 0 or 1, peak-threshold any
    // int32, the rest at least 1.
    error = ParseNumber(key, value, {1, kMaxInt}, read_.slot_length);
  } else if (key == n::kWaveRange) {
    error = ParseNumber(key, value, {0, 5}, read_.wave_range);
  } else if (key == n::kLastPosition) {
    error = ParseNumber(key, value, {1, kMaxInt}, read_.last_position);
  } else if (key == n::kPeakThreshold) {
    error = ParseNumber(key, value, {kMinInt, kMaxInt}, read_.peak_threshold);
  } else if (key == n::kScreenWidth) {
    error = ParseNumber(key, value, {1, kMaxInt}, read_.screen_width);
  } else if (key == n::kSlotCarry) {
    error = ParseNumber(key, value, {0, 1}, read_.slot_carry);
  } else {
    known = false;  // free text, or a line of the outcome
  }
  // Unknown names never enter first_line_, so free-text lines may repeat freely.
  if (!known) return;
  // A repeat is checked only once its value is valid. By then the repeat's value has already
  // replaced the earlier one in read_, but the error keeps ReadRecordedSettings from handing it
  // out.
  if (error.empty()) {
    const auto [it, first] = first_line_.try_emplace(std::string(key), line);
    if (!first) {
      error = std::string(key) + " is given twice, first on line " + std::to_string(it->second);
    }
  }
  if (!error.empty()) error_ = name_ + ":" + std::to_string(line) + ": " + error;
}

std::string ReadRecordedSettings(const std::vector<std::string>& comments, std::string_view name,
                                 RecordedSettings& out) {
  RecordedSettingsReader reader(name);
  // Comment lines are numbered from 1 by their place in the block, and reading stops at the first
  // error.
  for (std::size_t index = 0; index < comments.size() && reader.error().empty(); ++index) {
    reader.Line(index + 1, comments[index]);
  }
  // On error `out` is left as it was.
  if (reader.error().empty()) out = reader.settings();
  return reader.error();
}

// A set override replaces the recorded value even when the two are equal; an unset one leaves the
// recorded value alone.
RecordedSettings Overridden(RecordedSettings r, const RecordedSettings& o) {
  if (o.mouse_entry) r.mouse_entry = o.mouse_entry;
  if (o.operator_mode) r.operator_mode = o.operator_mode;
  if (o.slot_length) r.slot_length = o.slot_length;
  if (o.interval_text) r.interval_text = o.interval_text;
  if (o.wave_range) r.wave_range = o.wave_range;
  if (o.last_position) r.last_position = o.last_position;
  if (o.peak_threshold) r.peak_threshold = o.peak_threshold;
  if (o.language) r.language = o.language;
  if (o.screen_width) r.screen_width = o.screen_width;
  if (o.slot_carry) r.slot_carry = o.slot_carry;
  return r;
}

TestSettings SettingsOrFallback(const RecordedSettings& r, const TestSettings& fallback) {
  TestSettings s;
  s.mouse_entry = r.mouse_entry.value_or(fallback.mouse_entry);
  s.operator_mode = r.operator_mode.value_or(fallback.operator_mode);
  // One "Interval (ms)" field gives both; a file that names one of them
  // meant the field's value for the other too.
  std::optional<std::int32_t> slot_length = r.slot_length;
  std::optional<std::string> interval_text = r.interval_text;
  // With interval text "8" and no slot length, the slot length becomes 8; with slot length 16 and
  // no interval text, the text becomes "16". When both are recorded they are used as given, and
  // when neither is, both come from the fallback.
  if (!slot_length && interval_text) slot_length = WholeNumber(*interval_text);
  if (!interval_text && slot_length) interval_text = std::to_string(*slot_length);
  s.slot_length = slot_length.value_or(fallback.slot_length);
  s.interval_text = interval_text.value_or(fallback.interval_text);
  s.wave_range = r.wave_range.value_or(fallback.wave_range);
  s.last_position = r.last_position.value_or(fallback.last_position);
  s.peak_threshold = r.peak_threshold.value_or(fallback.peak_threshold);
  s.language = r.language.value_or(fallback.language);
  s.screen_width = r.screen_width.value_or(fallback.screen_width);
  s.slot_carry = r.slot_carry.value_or(fallback.slot_carry);
  return s;
}

}  // namespace mqt
