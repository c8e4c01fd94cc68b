#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/capture_recording.h"
#include "base/evdev_frames.h"
#include "base/recording_reader.h"

namespace mqt {

// Reads an evemu recording (evemu-record, file formats 1.0 to 1.3): an
// optional device description (N:, I:, P:, B:, A:, L:, S: lines) and the
// events, "E: <seconds>.<microseconds> <type> <code> <value>" with type and
// code in hex. The events go through the same frame assembly as a live event
// node (EvdevFrameAssembler), so a recording and a capture of one mouse give
// the same reports.
//
// Refused, with the line and the cause: a format version it does not know, a
// described device without relative X and Y motion (an absolute one such as
// a tablet is named as such), a second device in the file, an event line it
// cannot read, events that never end a frame with SYN_REPORT, and a last frame
// cut off before its SYN_REPORT. Memory stays that of one line.
class EvemuRecordingReader final : public RecordingReader {
 public:
  static constexpr std::size_t kMaxLineBytes = 64 * 1024;

  // `name` begins every error message (the file name, shown printable).
  EvemuRecordingReader(std::istream& in, std::string_view name);

  bool ReadHeader() override;
  const std::vector<std::string>& comments() const override { return no_comments_; }
  bool Next(RecordedReport& report) override;
  const std::string& error() const override { return error_; }
  std::int64_t lost_frames() const override { return frames_.losses().discarded_frames; }

  // The described device; empty when the file has no description.
  RecordedDevice device() const override { return device_; }

 private:
  enum class Line { kDescription, kEvent, kOther };

  bool NextLine();
  bool Fail(std::int64_t line, const std::string& what);
  bool ReadDescriptionLine(std::string_view text);
  bool CheckDescribedDevice();
  bool ReadEvent(std::string_view text, input_event& event);
  bool FinishEvents();

  std::istream& in_;
  std::string name_;
  std::unique_ptr<char[]> block_;
  std::string line_;
  std::int64_t line_number_ = 0;
  std::string error_;
  bool failed_ = false;
  bool header_read_ = false;
  bool pending_event_ = false;  // line_ holds the first event line, not yet read
  bool at_end_ = false;

  std::vector<std::string> no_comments_;
  RecordedDevice device_;
  std::int64_t name_line_ = 0;
  std::int64_t first_mask_line_ = 0;
  std::vector<std::uint8_t> masks_[0x20];  // B: bytes per event type, in order

  EvdevFrameAssembler frames_;
  std::int64_t first_event_line_ = 0;
  std::int64_t frame_start_line_ = 0;  // first event of the frame still open; 0: none
  bool seen_syn_report_ = false;
  bool seen_relative_motion_ = false;
};

// Writes `reports` as an evemu recording (format 1.3) of a mouse with X and Y
// motion and three buttons described by `device`: each report one frame of
// its REL_X and REL_Y (an axis of 0 left out, as the kernel leaves it out; a
// report of no movement keeps its REL_X 0) and SYN_REPORT, stamped in
// microseconds counted from the whole second before the earliest report (so
// where a report lies within its millisecond is kept). evemu-device and evemu-play
// take it (a kernel device drops a REL_X of 0, so a replay through one loses
// the reports of no movement); the station reads it back to the same reports,
// to the microsecond.
void WriteEvemuRecording(std::ostream& out, const RecordedDevice& device,
                         const std::vector<RecordedReport>& reports);

// The same into the file at `path`, written whole or not at all (the atomic
// writer). "" on success, otherwise "<path>: <reason>".
std::string SaveEvemuRecording(const std::string& path, const RecordedDevice& device,
                               const std::vector<RecordedReport>& reports);

}  // namespace mqt
