/*
 * Picks a reader for a recording from its first bytes. RecordingFormatOf judges that head line by
 * line, and ReaderOfRecording reads the head, rewinds the stream and builds the matching reader
 * over it. LoadRecordedReports drains the reader into a vector. OpenedRecording owns the stream
 * its reader reads from.
 */
#include "base/recording_file.h"

#include "base/capture_recording_reader.h"
#include "base/evemu_recording.h"
#include "base/libinput_record.h"
#include "base/printable_text.h"
#include "base/utf8.h"

namespace mqt {
namespace {

// A carriage return counts as blank, so CRLF lines trim to the same text.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// An evemu line letter, a colon, then a blank or the line's end: "E: 0.000001 0002 0000 5"
// matches, and "Name:" does not.
bool IsEvemuLine(std::string_view text) {
  return text.size() >= 2 && text[1] == ':' &&
         std::string_view("NIPBALSE").find(text[0]) != std::string_view::npos &&
         (text.size() == 2 || IsBlank(text[2]));
}

// "key:" or "key: value" of a YAML mapping, or a document marker.
bool IsYamlStart(std::string_view text) {
  if (text.starts_with("---") || text.starts_with("%YAML")) return true;
  // "version: 1" counts; "a:b" does not, since its colon is followed by 'b'.
  std::size_t end = 0;
  while (end < text.size() &&
         ((text[end] >= 'a' && text[end] <= 'z') || (text[end] >= 'A' && text[end] <= 'Z') ||
          (text[end] >= '0' && text[end] <= '9') || text[end] == '_' || text[end] == '-')) {
    ++end;
  }
  return end > 0 && end < text.size() && text[end] == ':' &&
         (end + 1 == text.size() || IsBlank(text[end + 1]));
}

// A file no reader takes, refused from its first line with the cause.
class RefusedRecording final : public RecordingReader {
 public:
  // Holds only its message, so the caller shows error() like any other refusal.
  explicit RefusedRecording(std::string error) : error_(std::move(error)) {}
  bool ReadHeader() override { return false; }
  const std::vector<std::string>& comments() const override { return no_comments_; }
  bool Next(RecordedReport&) override { return false; }
  const std::string& error() const override { return error_; }

 private:
  std::string error_;
  std::vector<std::string> no_comments_;
};

}  // namespace

RecordingFormat RecordingFormatOf(std::string_view head) {
  // A head as long as the limit may end inside a line: that line is not judged.
  const bool whole_file = head.size() < kRecordingHeadBytes;
  // A UTF-8 byte order mark is dropped so that it cannot hide the first line's marker.
  if (head.starts_with("\xEF\xBB\xBF")) head.remove_prefix(3);
  bool first = true;
  while (!head.empty()) {
    const std::size_t end = head.find('\n');
    const std::string_view line = Trim(head.substr(0, end));
    if (end == std::string_view::npos && !whole_file) {
      // Only the station's comment block runs that long.
      return line.starts_with("#") ? RecordingFormat::kStation : RecordingFormat::kUnknown;
    }
    head.remove_prefix(end == std::string_view::npos ? head.size() : end + 1);
    // This check comes before the blank-line skip and `first` turns false at the first non-empty
    // line, so the evemu header counts only on the first non-blank line.
    if (first && line.starts_with("# EVEMU ")) return RecordingFormat::kEvemu;
    if (line.empty()) continue;
    first = false;
    if (line.front() == '#') continue;
    if (line == kCaptureRecordingHeader) return RecordingFormat::kStation;
    if (IsEvemuLine(line)) return RecordingFormat::kEvemu;
    if (IsYamlStart(line)) return RecordingFormat::kLibinputRecord;
    return RecordingFormat::kUnknown;
  }
  // Nothing but comments and blank lines: the station's reader says what is missing.
  return first ? RecordingFormat::kUnknown : RecordingFormat::kStation;
}

namespace {

// A file shorter than the limit leaves eofbit and failbit set, so the string is cut to gcount.
std::string HeadOf(std::istream& stream) {
  std::string head(kRecordingHeadBytes, '\0');
  stream.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(stream.gcount()));
  return head;
}

}  // namespace

RecordingFormat RecordingFormatOfFile(const std::string& path) {
  std::unique_ptr<std::istream> stream;
  if (!OpenCaptureRecording(path, stream).empty()) return RecordingFormat::kUnknown;
  const std::string head = HeadOf(*stream);
  // Only bad() marks a read failure; the failbit that a short file sets does not.
  return stream->bad() ? RecordingFormat::kUnknown : RecordingFormatOf(head);
}

OpenedRecording ReaderOfRecording(std::unique_ptr<std::istream> stream, const std::string& name,
                                  RecordingCommentSink comments, RecordingScope scope) {
  const std::string head = HeadOf(*stream);
  // Back to the start for the reader; a read error shows there as its own.
  stream->clear();
  // seekg does nothing while failbit is set, which HeadOf leaves for a short file, so the clear
  // must come first.
  stream->seekg(0);
  OpenedRecording opened;
  opened.format = RecordingFormatOf(head);
  if (const std::string_view encoding = WideEncodingOf(head); !encoding.empty()) {
    opened.reader = std::make_unique<RefusedRecording>(
        PrintableText(name) + ":1: the file is " + std::string(encoding) +
        " text; recordings are read as UTF-8 or ASCII (save it so)");
    opened.stream = std::move(stream);
    return opened;
  }
  switch (opened.format) {
    case RecordingFormat::kEvemu:
      opened.reader = std::make_unique<EvemuRecordingReader>(*stream, name);
      break;
    case RecordingFormat::kLibinputRecord:
      opened.reader = std::make_unique<LibinputRecordReader>(
          *stream, name,
          scope == RecordingScope::kFirstReport ? LibinputRecordReader::Scope::kFirstReport
                                                : LibinputRecordReader::Scope::kWhole);
      break;
    default:
      opened.reader = std::make_unique<CaptureRecordingReader>(*stream, name, std::move(comments));
      break;
  }
  // Each reader holds a reference to *stream, and moving the unique_ptr leaves that object in
  // place.
  opened.stream = std::move(stream);
  return opened;
}

std::string OpenRecording(const std::string& path, OpenedRecording& out,
                          RecordingCommentSink comments) {
  std::unique_ptr<std::istream> stream;
  if (std::string error = OpenCaptureRecording(path, stream); !error.empty()) return error;
  out = ReaderOfRecording(std::move(stream), path, std::move(comments));
  return {};
}

std::string LoadRecordedReports(const std::string& path, std::vector<RecordedReport>& reports) {
  OpenedRecording recording;
  if (std::string error = OpenRecording(path, recording); !error.empty()) return error;
  // Reports gather locally, so the caller's vector is left unchanged when the reader fails
  // partway.
  std::vector<RecordedReport> read;
  RecordedReport report;
  while (recording.reader->Next(report)) read.push_back(report);
  // A false from Next means either the end or a fault; only a non-empty error() tells them apart.
  if (!recording.reader->error().empty()) return recording.reader->error();
  reports = std::move(read);
  return {};
}

}  // namespace mqt
