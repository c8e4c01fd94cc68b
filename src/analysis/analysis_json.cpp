/*
 * Builds one JSON text for a run by appending strings. AnalysisJson opens an ObjectWriter on the
 * output string, adds each member in a fixed order and then closes it. Helpers render the
 * timeline, the four algorithm outputs, arrays of strings and the report-timing object. Strings
 * pass through JsonString and doubles through JsonNumber. Indentation is fixed: top-level members
 * sit two spaces in, and nested items four, so each nested helper ends with "\n  ]" or "\n  }" to
 * line up under its member. Members the run did not produce are written as null, not left out.
 */
#include "analysis/analysis_json.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/real_text.h"
#include "base/utf8.h"

namespace mqt {
namespace {

// Shortest text that reads back as the same double; a widened float reads
// back as the same float too.
std::string JsonNumber(double value) {
  // JSON has no NaN or infinity, so a non-finite value becomes null rather than text a reader
  // would reject.
  if (!std::isfinite(value)) return "null";
  char buffer[32];
  // to_chars with no format or precision gives the shortest round-trip form. For example, 0.1
  // gives "0.1". The returned ptr marks the end, since the buffer is not NUL-terminated.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string JsonStrings(const std::vector<std::string>& lines) {
  std::string out = "[";
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (k > 0) out += ',';
    out += JsonString(lines[k]);
  }
  out += ']';
  return out;
}

// Writes the opening brace when built and appends to the caller's string, which must outlive the
// writer. Member takes text that is already JSON and adds no checks of its own. Close must come
// once, after the last Member.
class ObjectWriter {
 public:
  explicit ObjectWriter(std::string& out) : out_(out) { out_ += "{\n"; }
  void Member(const char* name, const std::string& json) {
    // Only the first member skips the leading ",\n", so no trailing comma is ever written.
    if (!first_) out_ += ",\n";
    first_ = false;
    out_ += "  \"";
    out_ += name;
    out_ += "\": ";
    out_ += json;
  }
  void Close() { out_ += "\n}\n"; }

 private:
  std::string& out_;
  bool first_ = true;
};

std::string TimelineJson(const SampleTimeline& timeline) {
  // Clamping keeps a negative or oversized sample_count inside entries. For example, -5 writes
  // "[]", and a count above kEntries writes only kEntries slots.
  const std::int32_t count =
      std::clamp<std::int32_t>(timeline.sample_count, 0, SampleTimeline::kEntries);
  std::string out = "[";
  for (std::int32_t i = 0; i < count; ++i) {
    const SampleSlot& e = timeline.entries[static_cast<std::size_t>(i)];
    out += i > 0 ? ",\n    " : "\n    ";
    out += "{\"valid\": " + DecimalText(e.valid) + ", \"dx\": " + DecimalText(e.dx) +
           ", \"dy\": " + DecimalText(e.dy) + ", \"interval_ms\": " + DecimalText(e.interval_ms) +
           ", \"elapsed_ms\": " + DecimalText(e.elapsed_ms) + "}";
  }
  // An empty timeline stays "[]" on one line. Otherwise the closing bracket gets its own line,
  // indented under the member name.
  out += count > 0 ? "\n  ]" : "]";
  return out;
}

std::string AlgorithmsJson(const std::array<AlgorithmOutput, 4>& algorithms) {
  // Names follow array position, so algorithms[0] to algorithms[3] appear as "A" to "D".
  static constexpr const char* kNames[] = {"A", "B", "C", "D"};
  std::string out = "{";
  for (std::size_t k = 0; k < algorithms.size(); ++k) {
    const AlgorithmOutput& a = algorithms[k];
    if (k > 0) out += ',';
    out += "\n    \"";
    out += kNames[k];
    out += "\": {\"d_label\": " + JsonString(a.d_label) +
           ", \"score_label\": " + JsonString(a.score_label) +
           ", \"memo\": " + JsonStrings(a.memo) + "}";
  }
  out += "\n  }";
  return out;
}

std::string NumbersJson(const std::vector<std::int64_t>& numbers) {
  std::string out = "[";
  for (std::size_t k = 0; k < numbers.size(); ++k) {
    if (k > 0) out += ", ";
    out += std::to_string(numbers[k]);
  }
  return out + "]";
}

}  // namespace

std::string ReportTimingJson(const ReportTiming& t) {
  // Counts are always written as integers. Figures that need a measured interval (typical
  // interval, rate, mean, jitter, gap threshold, histogram) are null when Measured() is false.
  // still_share instead depends on reports > 0, since it is a share of the reports.
  const bool measured = t.Measured();
  const auto whole = [](std::int64_t n) { return std::to_string(n); };
  const auto real = [&](double x) { return measured ? JsonNumber(x) : std::string("null"); };
  std::string out = "{";
  bool first = true;
  const auto member = [&](const char* name, const std::string& json) {
    // Works like ObjectWriter but indents four spaces, because this object is nested inside the
    // analysis object.
    out += first ? "\n    \"" : ",\n    \"";
    first = false;
    out += name;
    out += "\": ";
    out += json;
  };
  member("reports", whole(t.reports));
  member("intervals", whole(t.intervals));
  member("backward_steps", whole(t.backward_steps));
  member("duration_us", whole(t.duration_us));
  member("typical_interval_us", measured ? whole(t.typical_interval_us) : "null");
  member("measured_rate_hz", real(t.rate_hz));
  member("mean_interval_us", real(t.mean_interval_us));
  member("jitter", real(t.jitter));
  member("still_reports", whole(t.still_reports));
  member("still_share", t.reports > 0 ? JsonNumber(t.still_share) : "null");
  member("gap_threshold_us", measured ? whole(t.gap_threshold_us) : "null");
  member("gaps", whole(t.gaps));
  member("longest_gap_us", whole(t.longest_gap_us));
  member("lost_reports", whole(t.lost_reports));
  member("histogram", measured ? "{\"bin_us\": " + whole(t.histogram.bin_us) +
                                     ", \"counts\": " + NumbersJson(t.histogram.counts) +
                                     ", \"longer\": " + whole(t.histogram.longer) + "}"
                               : std::string("null"));
  return out + "\n  }";
}

std::string JsonString(const std::string& text) {
  static constexpr char kHex[] = "0123456789abcdef";
  const auto escaped = [](unsigned char c) {
    return std::string("\\u00") + kHex[c >> 4] + kHex[c & 15];
  };
  std::string out = "\"";
  for (std::size_t at = 0; at < text.size();) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c >= 0x80) {
      // UTF-8 passes through; any other byte is read as Latin-1, as the
      // results import reads it, so the document stays valid JSON.
      const std::size_t length = Utf8SequenceLength(std::string_view(text).substr(at));
      if (length > 0) {
        // The whole sequence is copied at once and the position moves past it, so continuation
        // bytes are never looked at on their own.
        out.append(text, at, length);
        at += length;
      } else {
        out += escaped(c);
        ++at;
      }
      continue;
    }
    ++at;
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (c < 0x20) {
          out += escaped(c);
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
  return out;
}

std::string AnalysisJson(const SampleTimeline& timeline,
                         const std::vector<std::string>& interval_lines,
                         const AnalysisResult& result, const ReportCombining& combining,
                         std::int64_t broken_stamps, const std::string& production,
                         const ReportTiming* timing) {
  // Every verdict except NotRun means the counts were computed. Only NotRun writes them as null
  // instead of zeros.
  const bool ran = result.verdict != Verdict::NotRun;
  // A result has a score only when it was scored. The score members are therefore null both when
  // nothing ran and when a failure verdict ended the run first.
  const ScoreResult* score = result.score ? &*result.score : nullptr;
  const std::string null = "null";

  std::string out;
  ObjectWriter w(out);
  w.Member("sample_count", DecimalText(timeline.sample_count));
  w.Member("timeline", TimelineJson(timeline));
  w.Member("interval_lines", JsonStrings(interval_lines));
  // These members appear only when reports were combined, so other recordings' output carries no
  // trace of them.
  if (combining.combined) {
    w.Member("reports_combined_per_ms", "true");
    w.Member("measured_report_rate_hz", DecimalText(combining.measured_rate_hz));
    w.Member("reports_read", DecimalText(combining.reports));
    w.Member("records_made", DecimalText(combining.records));
  }
  if (broken_stamps > 0) w.Member("broken_stamps", DecimalText(broken_stamps));
  w.Member("axis_log", JsonStrings(result.axis_log));
  w.Member("verdict", JsonString(VerdictName(result.verdict)));
  w.Member("continuity", ran ? (result.continuity ? "true" : "false") : null);
  w.Member("reversal_count", ran ? DecimalText(result.reversal_count) : null);
  w.Member("peak_count", ran ? DecimalText(result.peak_count) : null);
  w.Member("shortest_interval", ran ? DecimalText(result.shortest_interval) : null);
  w.Member("deviation_sum", ran ? JsonNumber(result.deviation_sum) : null);
  w.Member("d_value", score ? JsonNumber(score->d_value) : null);
  w.Member("difference_value", score ? JsonNumber(score->difference_value) : null);
  w.Member("score", score ? DecimalText(score->score) : null);
  w.Member("score_caption", score ? JsonString(score->score_caption) : null);
  w.Member("grade", score ? JsonString(score->grade) : null);
  w.Member("advice_key", score ? JsonString(score->advice_key) : null);
  w.Member("advice_font_size", score ? DecimalText(score->advice_font_size) : null);
  w.Member("difference_caption", score ? JsonString(score->difference_caption) : null);
  w.Member("algorithms", result.algorithms ? AlgorithmsJson(*result.algorithms) : null);
  // summary_line is optional even inside a score, so both checks are needed before reading it.
  w.Member("summary_line", score && score->summary_line ? JsonString(*score->summary_line) : null);
  if (timing != nullptr) w.Member("report_timing", ReportTimingJson(*timing));
  // production is inserted as-is, as JSON already rendered. An empty string means the member is
  // left out entirely.
  if (!production.empty()) w.Member("production", production);
  w.Close();
  return out;
}

}  // namespace mqt
