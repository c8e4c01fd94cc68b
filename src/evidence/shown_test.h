#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/capture_recording.h"
#include "base/recording_reader.h"
#include "base/regular_file.h"
#include "capture/report_timing.h"

namespace mqt {

// The device a device-list entry names ("HID\VID_vvvv&PID_pppp\...  :  name"):
// its description, its vendor and product, its bus (USB for HID\, Bluetooth
// for BTH\, PS/2 for PS2\; none known otherwise).
RecordedDevice DeviceOfEntry(std::string_view mouse_entry);

// The test the main window shows, as exporting it and its report timing need
// it: the reports of a test just made, or the file a reopened test came from
// (read again when exported, so a long recording is not held in memory the
// whole time it is shown).
class ShownTest {
 public:
  // Nothing shown.
  ShownTest() = default;
  // A test just made: every report it read, and what its capture lost.
  static ShownTest Live(std::vector<RecordedReport> reports, std::int64_t lost_reports,
                        std::string_view mouse_entry);
  // A reopened recording: its file as it was when read, the device it names
  // and the timing of its reports.
  static ShownTest Reopened(std::string path, std::optional<FileStamp> stamp, RecordedDevice device,
                            ReportTiming timing);

  bool empty() const { return kind_ == Kind::kNone; }
  const ReportTiming& timing() const { return timing_; }
  const RecordedDevice& device() const { return device_; }

  // Writes the shown test at `path` as an evemu recording. "" on success,
  // otherwise what went wrong, naming the file: nothing shown, a reopened
  // recording changed or gone since it was read, a file that cannot be
  // written (then nothing is left at `path`).
  std::string Export(const std::string& path) const;

 private:
  enum class Kind { kNone, kLive, kReopened };

  Kind kind_ = Kind::kNone;
  std::vector<RecordedReport> reports_;  // kLive
  std::string path_;                     // kReopened
  std::optional<FileStamp> stamp_;       // kReopened
  RecordedDevice device_;
  ReportTiming timing_;
};

}  // namespace mqt
