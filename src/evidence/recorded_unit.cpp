/*
 * Reads the outcome and production lines of a saved test's comment block into a RecordedUnit.
 * SplitNamedLine splits each line into a name and a value. The seven production text names are
 * copied as they stand, while capture-end, lost-reports and retest are checked and converted. Only
 * these recognised names are checked for repeats, and every other named line is skipped. The unit
 * is built in a local copy and reaches `out` only after every line has passed.
 */
#include "evidence/recorded_unit.h"

#include <charconv>
#include <map>

#include "base/printable_text.h"
#include "evidence/recorded_settings.h"

namespace mqt {

std::string ReadRecordedUnit(const std::vector<std::string>& comments, std::string_view name,
                             RecordedUnit& out) {
  namespace n = recording_line;
  RecordedUnit read;
  ProductionFields& p = read.production;
  // Maps each production name to the field it fills, so a single lookup handles all seven text
  // lines.
  const std::map<std::string_view, std::string*> texts = {
      {n::kSerial, &p.serial},
      {n::kModel, &p.model},
      {n::kOperator, &p.operator_name},
      {n::kStation, &p.station},
      {n::kLimitsVersion, &p.limits_version},
      {n::kProductionVerdict, &p.verdict},
      {n::kFailedLimits, &p.failed_limits},
  };
  std::map<std::string, int, std::less<>> first_line;
  for (std::size_t index = 0; index < comments.size(); ++index) {
    const int line = static_cast<int>(index) + 1;
    const std::optional<NamedLine> named = SplitNamedLine(comments[index]);
    if (!named) continue;
    const std::string_view key = named->name;
    const std::string_view value = named->value;
    std::string error;
    if (const auto text = texts.find(key); text != texts.end()) {
      *text->second = std::string(value);
    } else if (key == n::kCaptureEnd) {
      read.capture_end = CaptureEndNamed(value);
      if (!read.capture_end)
        error = "capture-end names no way a test ends: \"" + PrintableText(value) + "\"";
    } else if (key == n::kLostReports) {
      std::int64_t lost = 0;
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), lost);
      // Rejects an empty value, trailing characters such as "12x", a number too large for int64
      // and a negative count.
      if (value.empty() || ec != std::errc() || end != value.data() + value.size() || lost < 0) {
        error = "lost-reports is no count: \"" + PrintableText(value) + "\"";
      }
      read.lost_reports = lost;
    } else if (key == n::kRetest) {
      if (value != RetestText(true) && value != RetestText(false)) {
        error = "retest must be yes or no, not \"" + PrintableText(value) + "\"";
      }
      p.retest = value == RetestText(true);
    } else {
      continue;  // free text, a setting, or an outcome line judging needs not
    }
    // The line where each name first appears is kept, so a repeat can name both places. Free-text
    // and unrecognised lines never reach this point, so they may repeat freely.
    const auto [it, first] = first_line.try_emplace(std::string(key), line);
    if (!first) {
      error = std::string(key) + " is given twice, first on line " + std::to_string(it->second);
    }
    if (!error.empty()) return PrintableText(name) + ":" + std::to_string(line) + ": " + error;
  }
  out = std::move(read);
  return {};
}

}  // namespace mqt
