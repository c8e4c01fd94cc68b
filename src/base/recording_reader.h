#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/capture_recording.h"

namespace mqt {

// Reads the movement reports of a recording, whatever tool wrote it (the
// station's own CSV, evemu-record, libinput record), one at a time:
//
//   RecordedReport report;
//   while (reader.Next(report)) Use(report);
//   if (!reader.error().empty()) Fail(reader.error());
//
// A fault anywhere in the file is an error, found by the time Next() returns
// false; error() then names the file, the line and the cause.
class RecordingReader {
 public:
  virtual ~RecordingReader() = default;

  // Reads what comes before the first report, once; Next calls it when it
  // has not run. False on an error.
  virtual bool ReadHeader() = 0;
  // The station's comment lines before the reports, each without its '#'.
  // Only the station's own recordings carry them (its settings lines).
  virtual const std::vector<std::string>& comments() const = 0;

  // The next report: true with `report` set; false at the end of the
  // recording or at an error, which error() then tells.
  virtual bool Next(RecordedReport& report) = 0;

  // "" while all is well, otherwise "<name>:<line>: <what is wrong>".
  virtual const std::string& error() const = 0;

  // Frames the recording itself says were lost (the kernel's SYN_DROPPED),
  // counted as far as the reports have been read.
  virtual std::int64_t lost_frames() const { return 0; }
};

}  // namespace mqt
