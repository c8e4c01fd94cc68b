/*
 * Reads, opens, loads, writes and saves capture recordings in their text format. Reading collects
 * every report from a CaptureRecordingReader. Writing emits the comment block, the header and one
 * comma-separated line per report. Saving builds the whole text in memory first, so that
 * WriteFileAtomically replaces the file in one step.
 */
#include "base/capture_recording.h"

#include <istream>
#include <ostream>
#include <sstream>

#include "base/atomic_file.h"
#include "base/capture_recording_reader.h"
#include "base/printable_text.h"
#include "base/regular_file.h"

namespace mqt {
std::string ReadCaptureRecording(std::istream& in, std::string_view name, CaptureRecording& out) {
  CaptureRecordingReader reader(in, name);
  // The reports are gathered in a local and moved into `out` only on success, so a failed read
  // leaves `out` as it was.
  CaptureRecording recording;
  RecordedReport report;
  while (reader.Next(report)) recording.reports.push_back(report);
  if (!reader.error().empty()) return reader.error();
  recording.comments = reader.comments();
  out = std::move(recording);
  return {};
}

std::string OpenCaptureRecording(const std::string& path, std::unique_ptr<std::istream>& in) {
  RegularFile file = RegularFile::Open(path);
  if (!file.is_open()) {
    const std::string shown = PrintableText(path);
    // A folder, a pipe or a device: what it is says enough.
    if (file.problem() == FileProblem::kNotRegular) return shown + ": " + file.reason();
    return shown + ": cannot be opened: " + file.reason();
  }
  in = std::make_unique<RegularFileStream>(std::move(file));
  return {};
}

std::string LoadCaptureRecording(const std::string& path, CaptureRecording& out) {
  std::unique_ptr<std::istream> in;
  if (std::string error = OpenCaptureRecording(path, in); !error.empty()) return error;
  return ReadCaptureRecording(*in, path, out);
}

void WriteCaptureRecording(std::ostream& out, const CaptureRecording& recording) {
  WriteCaptureRecording(out, recording.comments, recording.reports);
}

void WriteCaptureRecording(std::ostream& out, const std::vector<std::string>& comments,
                           const std::vector<RecordedReport>& reports) {
  for (const std::string& comment : comments) {
    // A comment must stay one line, or the reader would take the rest as data.
    std::string_view rest = comment;
    // Each piece of a comment becomes its own '#' line: "a\nb" gives "#a" and "#b", and a trailing
    // newline adds an empty "#" line.
    for (;;) {
      const std::size_t newline = rest.find('\n');
      out << '#' << rest.substr(0, newline) << '\n';
      if (newline == std::string_view::npos) break;
      rest.remove_prefix(newline + 1);
    }
  }
  out << kCaptureRecordingHeader << '\n';
  for (const RecordedReport& r : reports)
    out << r.frequency << ',' << r.timestamp << ',' << r.dx << ',' << r.dy << '\n';
}

std::string SaveCaptureRecording(const std::string& path, const CaptureRecording& recording) {
  std::ostringstream bytes;
  WriteCaptureRecording(bytes, recording);
  std::string error;
  // On failure the error already holds "<path>: <reason>" from WriteFileAtomically.
  if (!WriteFileAtomically(path, bytes.view(), &error)) return error;
  return {};
}

}  // namespace mqt
