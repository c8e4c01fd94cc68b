#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/capture_recording.h"
#include "base/recording_reader.h"

namespace mqt {

// The kinds of recording the station reads. A file is known by what it holds,
// never by its name.
enum class RecordingFormat {
  kStation,         // the station's own CSV (kCaptureRecordingHeader)
  kEvemu,           // evemu-record
  kLibinputRecord,  // libinput record (YAML)
  kUnknown,         // none of these
};

// What a file whose first bytes are `head` holds. Blank lines and '#'
// comments are passed over (an evemu version line "# EVEMU ..." decides at
// once); the first other line decides: the station's header, an evemu line
// ("N:", "I:", "E:" ...), or a YAML key or document start. `head` is as much
// of the file as kRecordingHeadBytes; a comment that runs past it reads as
// the station's (only its comment block can be that long).
RecordingFormat RecordingFormatOf(std::string_view head);
inline constexpr std::size_t kRecordingHeadBytes = 64 * 1024;

// RecordingFormatOf the first bytes of the file at `path`; kUnknown for a
// file that cannot be read.
RecordingFormat RecordingFormatOfFile(const std::string& path);

// A recording opened for reading: its stream and the reader of its kind.
struct OpenedRecording {
  RecordingFormat format = RecordingFormat::kUnknown;
  std::unique_ptr<std::istream> stream;
  std::unique_ptr<RecordingReader> reader;
};

// The station's comment lines as they are read (CaptureRecordingReader's
// sink), so a comment block of any length costs one line; none: kept whole.
using RecordingCommentSink = std::function<void(std::uint64_t line, std::string_view text)>;

// Opens the recording at `path` and picks its reader by its content; a file
// of no known kind gets the station's reader, whose message says what the
// station expected. "" with `out` set, or why the file cannot be read
// ("<path>: is a directory", "<path>: cannot be opened: ...").
std::string OpenRecording(const std::string& path, OpenedRecording& out,
                          RecordingCommentSink comments = {});

// How much of a recording its reader will be asked for: every report, or
// only whether it reads as a mouse's recording up to its first report (the
// device list's question), which a reader may answer from the file's start.
enum class RecordingScope { kWhole, kFirstReport };

// The same for a recording already open as `stream` (read from its start),
// named `name` in the messages.
OpenedRecording ReaderOfRecording(std::unique_ptr<std::istream> stream, const std::string& name,
                                  RecordingCommentSink comments = {},
                                  RecordingScope scope = RecordingScope::kWhole);

// Every report of the recording at `path`: "" with `reports` set, or the
// message of the first fault ("<file>:<line>: <what is wrong>").
std::string LoadRecordedReports(const std::string& path, std::vector<RecordedReport>& reports);

}  // namespace mqt
