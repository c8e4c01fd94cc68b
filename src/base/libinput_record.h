#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/capture_recording.h"
#include "base/recording_reader.h"

namespace mqt {

// Reads a `libinput record` file (YAML, version 1): of its devices, the one
// with relative X and Y motion, its event frames ("- evdev:" lists, each
// ending in SYN_REPORT) through the same frame assembly as a live event node
// (EvdevFrameAssembler), so each frame's report takes the SYN_REPORT's time.
// Keys the reader does not use are ignored, as the format asks of a reader.
//
// Refused, with the line and the cause: a version other than 1, no device
// with relative X and Y motion (the file's devices are named, an absolute
// one such as a tablet as such), more than one such device, an event that is
// not five whole numbers, a frame that does not end in SYN_REPORT, and YAML
// that does not parse.
//
// A file laid out as `libinput record` writes it is read line by line as a
// stream: memory holds a line and the devices' descriptions, not the reports,
// and a second mouse or a fault late in the file is found by the time Next()
// returns false. Any other layout, and every fault, goes to a parse of the
// YAML events (never built as a tree), which words the refusals; it holds the
// mouse's reports.
class LibinputRecordReader final : public RecordingReader {
 public:
  // How much of the file is read: all of it, or (for the device list, which
  // asks only whether the file is a mouse's recording) up to the first report
  // of a device with relative motion, so a large file costs no more than its
  // start. A second mouse later in the file is then found only when the
  // whole file is read.
  enum class Scope { kWhole, kFirstReport };

  // `name` begins every error message (the file name, shown printable).
  LibinputRecordReader(std::istream& in, std::string_view name, Scope scope = Scope::kWhole);
  ~LibinputRecordReader() override;
  LibinputRecordReader(const LibinputRecordReader&) = delete;
  LibinputRecordReader& operator=(const LibinputRecordReader&) = delete;

  // Reads the whole file, or as far as its scope.
  bool ReadHeader() override;
  const std::vector<std::string>& comments() const override { return no_comments_; }
  bool Next(RecordedReport& report) override;
  const std::string& error() const override { return error_; }
  std::int64_t lost_frames() const override { return lost_frames_; }

  // Whether the file is being read as a stream, as laid out by `libinput
  // record`, rather than whole by the YAML reader.
  bool streamed() const { return layout_ != nullptr; }

  // The chosen device's name and IDs, once the file is read.
  RecordedDevice device() const override { return device_; }

 private:
  class Layout;
  bool ReadWithYaml();

  std::istream& in_;
  std::string name_;
  Scope scope_;
  std::string error_;
  bool header_read_ = false;
  std::vector<std::string> no_comments_;
  // A file as `libinput record` lays it out is read as a stream; any other
  // is read whole by the YAML reader into reports_.
  std::unique_ptr<Layout> layout_;
  std::vector<RecordedReport> reports_;
  std::size_t next_ = 0;  // reports given so far
  std::int64_t lost_frames_ = 0;
  RecordedDevice device_;
};

}  // namespace mqt
