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

// The device an evemu recording describes, as far as the station uses it.
struct EvemuDevice {
  std::string name;
  std::uint16_t bus = 0;
  std::uint16_t vendor = 0;
  std::uint16_t product = 0;
  std::uint16_t version = 0;
};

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
  const EvemuDevice& device() const { return device_; }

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
  EvemuDevice device_;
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
// REL_X and REL_Y and its SYN_REPORT, its time in microseconds counted from
// the earliest report. evemu-device and evemu-play take it, and the station
// reads it back to the same reports (apart from sub-microsecond parts of a
// faster counter's stamps).
void WriteEvemuRecording(std::ostream& out, const EvemuDevice& device,
                         const std::vector<RecordedReport>& reports);

}  // namespace mqt
