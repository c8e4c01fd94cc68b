/*
 * Describes the test the window shows and writes it out as an evemu recording. DeviceOfEntry turns
 * a device-list entry into a RecordedDevice: it splits off the description and reads the bus,
 * vendor and product from the hardware ID. A live test keeps its reports in memory. A reopened
 * test keeps only its path and file stamp, reloads the reports at export, and refuses when the
 * file no longer matches the stamp.
 */
#include "evidence/shown_test.h"

#include <charconv>

#include "base/evemu_recording.h"
#include "base/extract_field.h"
#include "base/printable_text.h"
#include "base/recording_file.h"

namespace mqt {
namespace {

// The four hex digits after `tag` ("VID_") in `id`, or 0.
std::uint16_t HexAfter(std::string_view id, std::string_view tag) {
  const std::size_t at = id.find(tag);
  // Four characters must follow the tag: "VID_1A2B" gives 0x1A2B, while "VID_12" and "VID_12G4"
  // both give 0.
  if (at == std::string_view::npos || at + tag.size() + 4 > id.size()) return 0;
  const char* begin = id.data() + at + tag.size();
  std::uint16_t value = 0;
  const auto [end, ec] = std::from_chars(begin, begin + 4, value, 16);
  return ec == std::errc() && end == begin + 4 ? value : 0;
}

}  // namespace

RecordedDevice DeviceOfEntry(std::string_view mouse_entry) {
  RecordedDevice device;
  // The separator is two blanks, a colon and two blanks, five characters in all. Without it the
  // whole entry is the ID and the name stays empty.
  const std::size_t split = mouse_entry.find("  :  ");
  const std::string_view id = mouse_entry.substr(0, split);
  if (split != std::string_view::npos)
    device.name = std::string(TrimBlanks(mouse_entry.substr(split + 5)));
  const auto starts = [&](std::string_view bus) {
    return id.size() >= bus.size() &&
           std::equal(bus.begin(), bus.end(), id.begin(), [](char a, char b) {
             // Only the entry's lower-case letters are raised, so "hid\" matches "HID\" and the
             // prefix test ignores case.
             return a == (b >= 'a' && b <= 'z' ? static_cast<char>(b - 32) : b);
           });
  };
  if (starts("HID\\") || starts("USB\\")) {
    device.bus = 0x03;
  } else if (starts("BTH\\")) {
    device.bus = 0x05;
  } else if (starts("PS2\\")) {
    device.bus = 0x11;
  }
  device.vendor = HexAfter(id, "VID_");
  device.product = HexAfter(id, "PID_");
  return device;
}

ShownTest ShownTest::Live(std::vector<RecordedReport> reports, std::int64_t lost_reports,
                          std::string_view mouse_entry) {
  ShownTest test;
  test.kind_ = Kind::kLive;
  test.timing_ = MeasureReportTiming(reports, lost_reports);
  test.reports_ = std::move(reports);
  test.device_ = DeviceOfEntry(mouse_entry);
  return test;
}

ShownTest ShownTest::Reopened(std::string path, std::optional<FileStamp> stamp,
                              RecordedDevice device, ReportTiming timing) {
  ShownTest test;
  test.kind_ = Kind::kReopened;
  test.path_ = std::move(path);
  test.stamp_ = stamp;
  test.device_ = std::move(device);
  test.timing_ = std::move(timing);
  return test;
}

std::string ShownTest::Export(const std::string& path) const {
  switch (kind_) {
    case Kind::kNone:
      return "no test is shown";
    case Kind::kLive:
      return SaveEvemuRecording(path, device_, reports_);
    case Kind::kReopened:
      break;
  }
  // The reopened file is read again; it must still be what was shown.
  const std::string shown = PrintableText(path_);
  // A missing stamp counts as changed, and so does any difference from the stamp taken when the
  // file was opened.
  if (!stamp_ || StampOfFile(path_) != stamp_) {
    return shown + ": changed or gone since it was opened; open it again, then export it";
  }
  std::vector<RecordedReport> reports;
  if (std::string error = LoadRecordedReports(path_, reports); !error.empty()) return error;
  // The stamp is checked again after reading, so a file rewritten during the read is not exported.
  if (StampOfFile(path_) != stamp_) {
    return shown + ": changed while it was read; open it again, then export it";
  }
  return SaveEvemuRecording(path, device_, reports);
}

}  // namespace mqt
