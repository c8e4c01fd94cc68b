/*
 * Turns a model file's text into ModelLimits, one per non-comment line, or into the first fault
 * found. ParseModelFile refuses wide encodings, drops a UTF-8 byte order mark and splits the text
 * into lines. It hands each line to ReadModelLine, which splits off the name at the colon and
 * passes each blank-separated key=value item to ReadLimit. The small parsers above ReadLimit check
 * each value's exact form. Any fault empties the model list, so callers get either every model or
 * none.
 */
#include "production/model_file.h"

#include <charconv>
#include <cmath>
#include <map>
#include <set>

#include "base/file_store.h"
#include "base/printable_text.h"
#include "base/utf8.h"
#include "production/serial_pattern.h"

namespace mqt {
namespace {

constexpr std::size_t kLongestName = 64;
constexpr double kFastestRate = 8000;
constexpr std::int32_t kLongestStartWithin = 600;

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool HasControl(std::string_view text) {
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    // Only ASCII control bytes and DEL count; bytes of 0x80 and above, as in multi-byte UTF-8,
    // pass.
    if (u < 0x20 || u == 0x7F) return true;
  }
  return false;
}

// A whole number of the value's full text, or none.
template <typename Int>
std::optional<Int> WholeValue(std::string_view text) {
  Int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be the number: "12x", " 12" and a number too large for Int all give none.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> DecimalValue(std::string_view text) {
  // Digits with at most one point: no sign, exponent or "inf".
  bool point = false;
  bool digit = false;
  for (const char c : text) {
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      digit = true;
    } else {
      return std::nullopt;
    }
  }
  // Either side of the point may be empty, as in "5." or ".5", but not both, since "." alone has
  // no digit.
  if (!digit) return std::nullopt;
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

bool IsHex4(std::string_view text) {
  if (text.size() != 4) return false;
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))) {
      return false;
    }
  }
  return true;
}

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

std::string Quoted(std::string_view text) { return "\"" + PrintableExcerpt(text) + "\""; }

// "" when the limit was read into `m`, otherwise what is wrong with it.
std::string ReadLimit(std::string_view key, std::string_view value, ModelLimits& m) {
  if (key == "lowest-score") {
    const auto score = WholeValue<std::int32_t>(value);
    if (!score || *score < 0 || *score > 98) {
      return "lowest-score must be a whole number from 0 to 98, not " + Quoted(value);
    }
    m.lowest_score = *score;
  } else if (key == "most-lost-reports") {
    const auto lost = WholeValue<std::int64_t>(value);
    if (!lost || *lost < 0) return "most-lost-reports must be a count, not " + Quoted(value);
    m.most_lost_reports = *lost;
  } else if (key == "report-rate") {
    const auto rate = DecimalValue(value);
    if (!rate || *rate <= 0 || *rate > kFastestRate) {
      return "report-rate must be hertz above 0 and at most 8000, not " + Quoted(value);
    }
    m.report_rate_hz = *rate;
  } else if (key == "rate-tolerance") {
    RateTolerance tolerance;
    std::string_view number = value;
    // RateTolerance starts as percent, so only the Hz branch changes it: "10%" gives 10 percent
    // and "50Hz" gives 50 hertz. The suffix is case-sensitive, so "50hz" is refused.
    if (number.ends_with("%")) {
      number.remove_suffix(1);
    } else if (number.ends_with("Hz")) {
      number.remove_suffix(2);
      tolerance.percent = false;
    } else {
      return "rate-tolerance must end in % or Hz (\"10%\", \"50Hz\"), not " + Quoted(value);
    }
    const auto amount = DecimalValue(number);
    // Only a percent has an upper bound; hertz may be any value DecimalValue accepts.
    if (!amount || (tolerance.percent && *amount >= 100)) {
      return "rate-tolerance must be a percent below 100 or hertz, not " + Quoted(value);
    }
    tolerance.value = *amount;
    m.rate_tolerance = tolerance;
  } else if (key == "usb-id") {
    const std::string upper = Upper(value);
    // 17 bytes: "VID_", four hex digits, "&PID_", four hex digits. The check runs after
    // upper-casing, so "vid_1a2b&pid_0001" is stored as "VID_1A2B&PID_0001".
    if (upper.size() != 17 || !upper.starts_with("VID_") || !IsHex4(upper.substr(4, 4)) ||
        upper.substr(8, 5) != "&PID_" || !IsHex4(upper.substr(13, 4))) {
      return "usb-id must read VID_vvvv&PID_pppp in hexadecimal, not " + Quoted(value);
    }
    m.usb_id = upper;
  } else if (key == "serial-pattern") {
    const std::string problem = SerialPatternProblem(value);
    // The engine quotes the pattern as it stands, control bytes and all.
    if (!problem.empty())
      return "serial-pattern " + Quoted(value) +
             " is no pattern: " + PrintableExcerpt(problem, 120);
    m.serial_pattern = std::string(value);
  } else if (key == "start-within") {
    // Whole seconds: a line waits seconds for a unit, never less than one.
    const std::string_view number =
        value.ends_with("s") ? value.substr(0, value.size() - 1) : std::string_view();
    const auto seconds = WholeValue<std::int32_t>(number);
    if (!seconds || *seconds < 1 || *seconds > kLongestStartWithin) {
      return "start-within must be whole seconds from 1s to 600s, not " + Quoted(value);
    }
    m.start_within_s = *seconds;
  } else {
    return "unknown limit " + Quoted(key) +
           " (known: lowest-score, most-lost-reports, report-rate, rate-tolerance, usb-id, "
           "serial-pattern, start-within)";
  }
  return {};
}

// "" when the line names a model, which is then in `m`.
std::string ReadModelLine(std::string_view line, ModelLimits& m) {
  // The first colon ends the name, so a name cannot hold a colon while a value can.
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) {
    return "no colon after the model's name (\"name: lowest-score=85 ...\")";
  }
  const std::string_view name = Trimmed(line.substr(0, colon));
  if (name.empty()) return "the model has no name before its colon";
  if (name.size() > kLongestName) return "the model's name is longer than 64 bytes";
  if (HasControl(name)) return "the model's name " + Quoted(name) + " holds a control character";
  m.name = std::string(name);

  // std::less<> lets keys be looked up as string_views without building strings.
  std::set<std::string, std::less<>> given;
  std::string_view rest = line.substr(colon + 1);
  while (true) {
    rest = Trimmed(rest);
    if (rest.empty()) break;
    // An item ends at a blank or tab, so no value can hold one; a serial pattern with a space
    // cannot be written here.
    const std::size_t blank = rest.find_first_of(" \t");
    const std::string_view item = rest.substr(0, blank);
    rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank);
    // The first "=" splits the item, so a value may itself contain "=", as a pattern might.
    const std::size_t equals = item.find('=');
    if (equals == std::string_view::npos) return "limit " + Quoted(item) + " has no =value";
    const std::string_view key = item.substr(0, equals);
    // Repeats are caught here, before ReadLimit, which simply overwrites its field.
    if (given.contains(key)) return std::string(key) + " is given twice";
    given.emplace(key);
    if (std::string error = ReadLimit(key, item.substr(equals + 1), m); !error.empty()) {
      return error;
    }
  }
  // Checked through the set, because a lowest_score of 0 cannot tell a missing limit from
  // lowest-score=0.
  if (!given.contains("lowest-score")) return "the model " + Quoted(name) + " has no lowest-score";
  if (m.report_rate_hz.has_value() != m.rate_tolerance.has_value()) {
    return "report-rate and rate-tolerance come together";
  }
  return {};
}

}  // namespace

// A linear scan comparing exact, case-sensitive bytes; the first match wins, and ParseModelFile
// lets no name repeat.
const ModelLimits* ModelFile::Find(std::string_view name) const {
  for (const ModelLimits& m : models) {
    if (m.name == name) return &m;
  }
  return nullptr;
}

ModelFile ParseModelFile(std::string_view text, std::string_view name) {
  ModelFile file;
  if (const std::string_view encoding = WideEncodingOf(text); !encoding.empty()) {
    file.error = PrintableText(name) + ":1: the file is " + std::string(encoding) +
                 " text (save it as UTF-8)";
    return file;
  }
  // Runs after the wide-encoding test, so only a UTF-8 mark is removed here.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  const std::vector<std::string> lines = TextLines(text);
  const auto fail = [&](std::size_t index, const std::string& what) {
    file.models.clear();
    file.error = PrintableText(name) + ":" + std::to_string(index + 1) + ": " + what;
    return file;
  };
  std::map<std::string, int, std::less<>> first_line;
  for (std::size_t index = 0; index < lines.size(); ++index) {
    const std::string_view line = Trimmed(lines[index]);
    // Lines are trimmed first, so an indented "#" still starts a comment; comment lines are never
    // checked for UTF-8.
    if (line.empty() || line.front() == '#') continue;
    // Names go to the log, the results file and the line's server as UTF-8.
    if (!IsValidUtf8(line))
      return fail(index, "holds bytes that are not UTF-8 text (save the file as UTF-8)");
    ModelLimits model;
    // Lines count from 1 with blank and comment lines included, the same numbering the messages
    // use.
    model.line = static_cast<int>(index) + 1;
    if (std::string error = ReadModelLine(line, model); !error.empty()) return fail(index, error);
    // Names are compared exactly, so "K2" and "k2" are two separate models.
    if (const auto [it, first] = first_line.try_emplace(model.name, model.line); !first) {
      return fail(index, "the model " + Quoted(model.name) + " is named before, on line " +
                             std::to_string(it->second));
    }
    file.models.push_back(std::move(model));
  }
  // This message carries no line number, since no single line is at fault.
  if (file.models.empty()) file.error = PrintableText(name) + ": names no model";
  return file;
}

}  // namespace mqt
