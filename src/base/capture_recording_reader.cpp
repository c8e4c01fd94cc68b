/*
 * Reads a capture recording line by line. NextLine fills one buffer allocated once, taking at most
 * kMaxLineBytes bytes per line. ReadHeader consumes the comment block and the header a single
 * time, and Next parses each later non-blank line into a report. The first failure is stored with
 * its line number and sets failed_, so every later call returns false and error() keeps that first
 * message. ParseReport splits on commas, and ParseField checks each field's shape before
 * from_chars converts it, so malformed and out-of-range values get different messages.
 */
#include "base/capture_recording_reader.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "base/printable_text.h"

namespace mqt {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Counting '\r' as blank trims the end a CRLF file leaves on each line.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One field: blanks, an optional sign, digits, blanks; nothing else. "" when
// it parsed, otherwise what is wrong, quoting the field as written.
template <typename T>
std::string ParseField(std::string_view written, const char* field, T& value) {
  std::string_view text = Trim(written);
  const bool plus = !text.empty() && text.front() == '+';
  // The bool is used as an offset of 0 or 1: "-12" gives digits "12", while a lone "+" gives no
  // digits and is malformed.
  const std::string_view digits = text.substr(!text.empty() && (plus || text.front() == '-'));
  // Only digits may follow the sign, so "1 2", "0x1" and "1.0" are refused before from_chars runs.
  const bool well_formed = !digits.empty() && std::all_of(digits.begin(), digits.end(), IsDigit);
  const auto quoted = [&] { return ": \"" + PrintableText(written) + "\""; };
  if (!well_formed) return std::string(field) + " is not a signed decimal integer" + quoted();
  if (plus) text.remove_prefix(1);  // from_chars takes no plus sign
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A value too wide for the field's type, e.g. dx "3000000000" for std::int32_t.
  if (ec == std::errc::result_out_of_range)
    return std::string(field) + " is out of range" + quoted();
  if (ec != std::errc() || end != text.data() + text.size())
    return std::string(field) + " is not a signed decimal integer" + quoted();
  return {};
}

std::string ParseReport(std::string_view line, RecordedReport& report) {
  std::string_view fields[4];
  std::size_t count = 0;
  for (;;) {
    // Every field is counted, though only four are kept, so "1,2,3,4,5" reports "found 5" and a
    // line with no comma reports 1.
    const std::size_t comma = line.find(',');
    if (count < 4) fields[count] = line.substr(0, comma);
    ++count;
    if (comma == std::string_view::npos) break;
    line.remove_prefix(comma + 1);
  }
  if (count != 4) return "expected 4 fields, found " + std::to_string(count);
  std::string error = ParseField(fields[0], "frequency", report.frequency);
  if (error.empty()) error = ParseField(fields[1], "timestamp", report.timestamp);
  if (error.empty()) error = ParseField(fields[2], "dx", report.dx);
  if (error.empty()) error = ParseField(fields[3], "dy", report.dy);
  // Zero and negative frequencies are refused only after all four fields parse, as
  // ParseCaptureRecord refuses them.
  if (error.empty() && report.frequency <= 0) error = "frequency must be positive";
  return error;
}

}  // namespace

CaptureRecordingReader::CaptureRecordingReader(std::istream& in, std::string_view name,
                                               CommentSink sink)
    : in_(in), name_(PrintableText(name)), sink_(std::move(sink)) {}

bool CaptureRecordingReader::Fail(std::uint64_t line, const std::string& what) {
  failed_ = true;
  error_ = name_ + ":" + std::to_string(line) + ": " + what;
  // Returning false lets callers write `return Fail(...)`.
  return false;
}

bool CaptureRecordingReader::NextLine() {
  if (failed_) return false;
  // The one extra byte holds getline's terminating zero, so a line of exactly kMaxLineBytes bytes
  // still fits.
  if (!block_) block_ = std::make_unique<char[]>(kMaxLineBytes + 1);
  in_.getline(block_.get(), static_cast<std::streamsize>(kMaxLineBytes + 1));
  const auto got = static_cast<std::size_t>(in_.gcount());
  if (in_.bad()) return Fail(line_number_ + 1, "read error");
  if (in_.fail()) {
    // failbit with nothing taken at end of stream means no line was left. Any other failbit means
    // the buffer filled before the line end.
    if (got == 0 && in_.eof()) return false;  // the end, after the last line
    return Fail(line_number_ + 1,
                "line is longer than " + std::to_string(kMaxLineBytes) + " bytes");
  }
  ++line_number_;
  // gcount counts the line end that getline took out.
  line_.assign(block_.get(), in_.eof() ? got : got - 1);
  if (line_number_ == 1 && std::string_view(line_).starts_with(kUtf8Bom)) {
    line_.erase(0, kUtf8Bom.size());  // saved by a spreadsheet
  }
  return true;
}

bool CaptureRecordingReader::ReadHeader() {
  // A second call only reports whether reading has failed.
  if (header_read_) return !failed_;
  header_read_ = true;
  while (NextLine()) {
    const std::string_view text = Trim(line_);
    if (!text.empty() && text.front() == '#') {
      // The text after the first '#' is kept, so blanks before the '#' go with it. A trailing '\r'
      // is removed, but other trailing blanks stay.
      std::string_view comment = std::string_view(line_).substr(line_.find('#') + 1);
      if (!comment.empty() && comment.back() == '\r') comment.remove_suffix(1);
      if (sink_) {
        sink_(line_number_, comment);
      } else {
        comments_.emplace_back(comment);
      }
      continue;
    }
    // Only outer blanks are trimmed; letter case and spacing inside the header must match exactly.
    if (text != kCaptureRecordingHeader)
      return Fail(line_number_,
                  "expected the header \"" + std::string(kCaptureRecordingHeader) + "\"");
    return true;
  }
  // When NextLine failed, its message is kept instead of "missing the header".
  if (failed_) return false;
  return Fail(line_number_ + 1,
              "missing the header \"" + std::string(kCaptureRecordingHeader) + "\"");
}

bool CaptureRecordingReader::Next(RecordedReport& report) {
  if (!ReadHeader()) return false;
  while (NextLine()) {
    const std::string_view text = Trim(line_);
    // Blank lines carry no report; they are allowed, for instance at the end.
    if (text.empty()) continue;
    // After the header, a '#' line is an error, not skipped.
    if (text.front() == '#') return Fail(line_number_, "comment lines belong before the header");
    RecordedReport parsed;
    if (const std::string what = ParseReport(text, parsed); !what.empty()) {
      return Fail(line_number_, what);
    }
    // `report` is set only from a line that parsed whole, so a failed line leaves the caller's
    // report unchanged.
    report = parsed;
    return true;
  }
  // At the end of the stream error() stays empty unless NextLine failed.
  return false;
}

}  // namespace mqt
