/*
 * Reads evemu recordings line by line into movement reports, and writes reports out in that
 * format. ReadHeader must run first, and Next calls it: it reads the version, comments and
 * description lines up to the first E: line, leaves that line in line_ with pending_event_ set,
 * and checks the described device. Next parses each event, refuses files that are not of one
 * mouse, tracks the open frame and feeds an EvdevFrameAssembler, which yields reports. Fail
 * records the first error and stops all later reading. Writing turns each stamp into microseconds
 * from a whole-second origin.
 */
#include "base/evemu_recording.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <istream>
#include <limits>
#include <ostream>
#include <sstream>

#include "base/atomic_file.h"
#include "base/printable_text.h"

namespace mqt {
namespace {

// File formats this reader knows: 1.0 (no version line) to 1.3.
constexpr int kNewestMinor = 3;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The blank-separated words of `text` up to a '#' that starts a comment
// (evemu writes a description of each event after it).
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  for (;;) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    // A '#' at the start of a word ends the list, so evemu's trailing event descriptions never
    // count as words; a blank text gives no words.
    if (text.empty() || text.front() == '#') return words;
    std::size_t end = 0;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    words.push_back(text.substr(0, end));
    text.remove_prefix(end);
  }
}

template <typename T>
bool ParseNumber(std::string_view text, T& value, int base = 10) {
  if (text.empty()) return false;
  if (base == 10 && text.front() == '+') return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // Both a parse failure (including overflow of T) and trailing characters fail: "12x" stops
  // before "x" and is refused. An unsigned T refuses "-1", and base 16 takes no "0x" prefix.
  return ec == std::errc() && end == text.data() + text.size();
}

constexpr std::string_view kVersionTag = "# EVEMU ";

// "# EVEMU 1.2": the format version, or false when the line is no version line
// or its version is not two whole numbers.
bool VersionLine(std::string_view text, int& major, int& minor) {
  if (!text.starts_with(kVersionTag)) return false;
  const std::string_view version = Trim(text.substr(kVersionTag.size()));
  // Example: "# EVEMU 1.2" trims to "1.2" and splits at the first point into 1 and 2; "1" has no
  // point and fails, and in "1.2.3" the minor "2.3" has trailing text and fails.
  const std::size_t point = version.find('.');
  return point != std::string_view::npos && ParseNumber(version.substr(0, point), major) &&
         ParseNumber(version.substr(point + 1), minor);
}

bool IsDescriptionTag(std::string_view text) {
  // One of the listed letters, then ':', then the end or a blank: "N:" and "B: 00" pass, "E: 1"
  // and "Bx" do not.
  if (text.size() < 2 || text[1] != ':') return false;
  return std::string_view("NIPBALS").find(text[0]) != std::string_view::npos &&
         (text.size() == 2 || IsBlank(text[2]));
}

bool BitSet(const std::vector<std::uint8_t>& mask, int bit) {
  const auto byte = static_cast<std::size_t>(bit / 8);
  // Bit 9 is bit 1 of byte 1. A bit beyond the collected bytes counts as unset, so a type with no
  // B: lines has no bits.
  return byte < mask.size() && (mask[byte] >> (bit % 8) & 1) != 0;
}

std::string Hex(unsigned value) {
  char text[8];
  // At least two hex digits, more for larger values: 0x300 prints as "300".
  std::snprintf(text, sizeof text, "%02x", value);
  return text;
}

}  // namespace

EvemuRecordingReader::EvemuRecordingReader(std::istream& in, std::string_view name)
    : in_(in), name_(PrintableText(name)) {}

bool EvemuRecordingReader::Fail(std::int64_t line, const std::string& what) {
  failed_ = true;
  error_ = name_ + ":" + std::to_string(line) + ": " + what;
  return false;
}

bool EvemuRecordingReader::NextLine() {
  if (failed_ || at_end_) return false;
  // The buffer is allocated on the first read and reused, so memory stays that of one line; the
  // extra byte holds the terminating null that getline writes.
  if (!block_) block_ = std::make_unique<char[]>(kMaxLineBytes + 1);
  in_.getline(block_.get(), static_cast<std::streamsize>(kMaxLineBytes + 1));
  const auto got = static_cast<std::size_t>(in_.gcount());
  if (in_.bad()) return Fail(line_number_ + 1, "read error");
  // getline sets failbit both when it reaches the end having read nothing and when a line fills
  // the buffer; only the first is the normal end of the file.
  if (in_.fail()) {
    if (got == 0 && in_.eof()) {
      at_end_ = true;
      return false;
    }
    return Fail(line_number_ + 1,
                "line is longer than " + std::to_string(kMaxLineBytes) + " bytes");
  }
  ++line_number_;
  // For a last line with no newline, gcount holds just the stored characters. Otherwise it also
  // counts the newline that getline extracted, which is dropped.
  line_.assign(block_.get(), in_.eof() ? got : got - 1);
  return true;
}

bool EvemuRecordingReader::ReadDescriptionLine(std::string_view text) {
  const char tag = text[0];
  const std::vector<std::string_view> words = Words(text.substr(2));
  const auto malformed = [&](const std::string& expected) {
    return Fail(line_number_, std::string("expected \"") + tag + ": " + expected + "\"");
  };
  switch (tag) {
    case 'N':
      if (name_line_ != 0) {
        return Fail(line_number_,
                    "a second device description begins here: the file holds more than one "
                    "device, and the station reads one mouse per recording");
      }
      name_line_ = line_number_;
      // Only the text after "N:" is trimmed; blanks inside the name are kept.
      device_.name = std::string(Trim(text.substr(2)));
      return true;
    case 'I': {
      std::uint16_t id[4];
      if (words.size() != 4) return malformed("<bus> <vendor> <product> <version>");
      for (std::size_t k = 0; k < 4; ++k) {
        if (!ParseNumber(words[k], id[k], 16))
          return malformed("<bus> <vendor> <product> <version>");
      }
      // Rebuilds device_ but keeps the name, so I: before or after N: gives the same device; a
      // later I: line overrides an earlier one.
      device_ = {device_.name, id[0], id[1], id[2], id[3]};
      return true;
    }
    case 'P': {
      // The properties are checked for form only and then dropped.
      std::uint8_t byte = 0;
      if (words.size() != 8 || !std::all_of(words.begin(), words.end(), [&](std::string_view w) {
            return ParseNumber(w, byte, 16);
          })) {
        return malformed("eight bytes of properties in hex");
      }
      return true;
    }
    case 'B': {
      unsigned type = 0;
      std::vector<std::uint8_t> bytes(8);
      // The type must be below 0x20 to index masks_. Each B: line appends eight bytes, so a second
      // line of one type continues from bit 64.
      bool ok = words.size() == 9 && ParseNumber(words[0], type, 16) && type < 0x20;
      for (std::size_t k = 0; ok && k < 8; ++k) ok = ParseNumber(words[k + 1], bytes[k], 16);
      if (!ok) return malformed("<event type> and eight bytes of its codes, in hex");
      if (first_mask_line_ == 0) first_mask_line_ = line_number_;
      masks_[type].insert(masks_[type].end(), bytes.begin(), bytes.end());
      return true;
    }
    case 'A': {
      unsigned code = 0;
      std::int32_t number = 0;
      // The resolution may be absent, which gives five words. The values are checked for form
      // only.
      bool ok = (words.size() == 5 || words.size() == 6) && ParseNumber(words[0], code, 16);
      for (std::size_t k = 1; ok && k < words.size(); ++k) ok = ParseNumber(words[k], number);
      if (!ok) return malformed("<axis> <minimum> <maximum> <fuzz> <flat> <resolution>");
      return true;
    }
    default: {  // 'L' and 'S': a LED's or a switch's state
      unsigned code = 0;
      std::int32_t state = 0;
      if (words.size() != 2 || !ParseNumber(words[0], code, 16) || !ParseNumber(words[1], state))
        return malformed("<code> <state>");
      return true;
    }
  }
}

bool EvemuRecordingReader::CheckDescribedDevice() {
  if (first_mask_line_ == 0) return true;  // no event bits: judged by its events
  // The error points at the N: line when there is one, else at the first B: line.
  const std::int64_t line = name_line_ != 0 ? name_line_ : first_mask_line_;
  const std::string shown =
      device_.name.empty() ? std::string("the device") : "\"" + PrintableText(device_.name) + "\"";
  // Relative X and Y bits are enough even if absolute bits are also set; the absolute pair only
  // changes the message when the relative bits are missing.
  if (BitSet(masks_[EV_REL], REL_X) && BitSet(masks_[EV_REL], REL_Y)) return true;
  if (BitSet(masks_[EV_ABS], ABS_X) && BitSet(masks_[EV_ABS], ABS_Y)) {
    return Fail(line, shown +
                          " is an absolute pointing device (ABS_X and ABS_Y: a tablet, touch "
                          "screen or touchpad), not a mouse with relative X and Y motion");
  }
  return Fail(line, shown + " has no relative X and Y motion (REL_X and REL_Y): not a mouse");
}

bool EvemuRecordingReader::ReadHeader() {
  // A second call returns the first result without reading.
  if (header_read_) return !failed_;
  header_read_ = true;
  bool first = true;
  while (NextLine()) {
    std::string_view text = Trim(line_);
    // Those three bytes are stripped only from the start of the first line.
    if (first && text.starts_with("\xEF\xBB\xBF")) text = Trim(text.substr(3));
    if (text.empty()) continue;
    int major = 0;
    int minor = 0;
    if (text.starts_with(kVersionTag)) {
      // first turns false after the version line or any other non-blank line, so a version tag
      // anywhere later starts a second recording.
      if (!first) {
        return Fail(line_number_,
                    "a second recording begins here: the file holds more than one device, "
                    "and the station reads one mouse per recording");
      }
      // Only major 1 with minor 0 to kNewestMinor is read.
      if (!VersionLine(text, major, minor) || major != 1 || minor < 0 || minor > kNewestMinor) {
        return Fail(line_number_, "evemu file format " +
                                      PrintableExcerpt(Trim(text.substr(kVersionTag.size())), 40) +
                                      " is not read (1.0 to 1.3 are)");
      }
      first = false;
      continue;
    }
    first = false;
    if (text.front() == '#') continue;
    if (text.starts_with("E:")) {
      // The stream has already moved past this line, so it stays in line_ for Next to handle.
      pending_event_ = true;
      return CheckDescribedDevice();
    }
    if (!IsDescriptionTag(text))
      return Fail(line_number_, "not a line of an evemu recording: \"" +
                                    PrintableText(text.substr(0, 60)) + "\"");
    if (!ReadDescriptionLine(text)) return false;
  }
  // A file with no E: line still has its description checked; Next then reports the lack of events
  // through FinishEvents.
  if (failed_) return false;
  return CheckDescribedDevice();
}

bool EvemuRecordingReader::ReadEvent(std::string_view text, input_event& event) {
  const std::vector<std::string_view> words = Words(text.substr(2));
  const auto malformed = [&] {
    return Fail(line_number_,
                "expected \"E: <seconds>.<microseconds> <type> <code> <value>\" (type and code "
                "in hex), found \"" +
                    PrintableText(text.substr(0, 80)) + "\"");
  };
  if (words.size() != 4) return malformed();
  const std::string_view time = words[0];
  const std::size_t point = time.find('.');
  std::int64_t seconds = 0;
  std::int64_t microseconds = 0;
  unsigned type = 0;
  unsigned code = 0;
  std::int32_t value = 0;
  // Example: "E: 12.000345 0002 0000 -3" gives 12 s, 345 µs, EV_REL, REL_X and -3. The fraction
  // must have exactly six digits, so "12.5" is refused rather than read as half a second.
  if (point == std::string_view::npos || time.size() - point - 1 != 6 ||
      !ParseNumber(time.substr(0, point), seconds) || seconds < 0 ||
      !ParseNumber(time.substr(point + 1), microseconds) || microseconds < 0 ||
      !ParseNumber(words[1], type, 16) || !ParseNumber(words[2], code, 16) ||
      !ParseNumber(words[3], value)) {
    return malformed();
  }
  if (type >= 0x20 || code >= 0x300)
    return Fail(line_number_, "event type " + Hex(type) + " or code " + Hex(code) +
                                  " is beyond what evdev defines");
  // The assembler stamps reports in microseconds of 64 bits.
  if (seconds > std::numeric_limits<std::int64_t>::max() / kEvdevFrequency - 1)
    return Fail(line_number_, "the time is out of range");
  event = input_event{};
  event.input_event_sec = static_cast<decltype(event.input_event_sec)>(seconds);
  event.input_event_usec = static_cast<decltype(event.input_event_usec)>(microseconds);
  event.type = static_cast<std::uint16_t>(type);
  event.code = static_cast<std::uint16_t>(code);
  event.value = value;
  return true;
}

bool EvemuRecordingReader::FinishEvents() {
  // Runs at the end of input and returns false in every case. error() stays empty only when the
  // recording ended cleanly after at least one frame.
  if (first_event_line_ == 0) {
    return Fail(line_number_,
                "no events: the file describes a device and holds no recording of it");
  }
  if (!seen_syn_report_) {
    return Fail(first_event_line_,
                "no SYN_REPORT anywhere: the events are not grouped into frames, so no "
                "report can be made of them");
  }
  // frame_start_line_ is non-zero only if an event other than SYN_REPORT or SYN_DROPPED came after
  // the last SYN_REPORT.
  if (frame_start_line_ != 0) {
    return Fail(frame_start_line_,
                "the last frame has no SYN_REPORT: the recording ends inside a frame "
                "(cut short?)");
  }
  // With a described device, CheckDescribedDevice has already judged it; without one, the events
  // themselves must show relative motion.
  if (first_mask_line_ == 0 && !seen_relative_motion_) {
    return Fail(first_event_line_,
                "no relative X or Y motion (REL_X, REL_Y) in its events: not a mouse's "
                "recording");
  }
  return false;
}

bool EvemuRecordingReader::Next(RecordedReport& report) {
  if (!ReadHeader()) return false;
  for (;;) {
    // Handles the first event line that ReadHeader left, without reading another line.
    if (pending_event_) {
      pending_event_ = false;
    } else if (!NextLine()) {
      return failed_ ? false : FinishEvents();
    }
    const std::string_view text = Trim(line_);
    if (text.empty()) continue;
    if (text.front() == '#' || IsDescriptionTag(text)) {
      // Comments are skipped, but a version line or a description tag after events starts a second
      // device.
      if (text.front() == '#' && !text.starts_with(kVersionTag)) continue;
      return Fail(line_number_,
                  "a second device description begins here: the file holds more than one "
                  "device, and the station reads one mouse per recording");
    }
    if (!text.starts_with("E:"))
      return Fail(line_number_, "not a line of an evemu recording: \"" +
                                    PrintableText(text.substr(0, 60)) + "\"");
    input_event event;
    if (!ReadEvent(text, event)) return false;
    if (first_event_line_ == 0) first_event_line_ = line_number_;
    // Absolute X or Y events are refused only when there was no description; a described device
    // that passed the check may still send them.
    if (event.type == EV_ABS && (event.code == ABS_X || event.code == ABS_Y) &&
        first_mask_line_ == 0) {
      return Fail(line_number_,
                  "absolute X or Y motion (ABS_X, ABS_Y): the recording of a tablet, touch "
                  "screen or touchpad, not of a mouse");
    }
    if (event.type == EV_REL && (event.code == REL_X || event.code == REL_Y))
      seen_relative_motion_ = true;
    if (event.type == EV_SYN && event.code == SYN_REPORT) {
      seen_syn_report_ = true;
      frame_start_line_ = 0;
    } else if (frame_start_line_ == 0 && !(event.type == EV_SYN && event.code == SYN_DROPPED)) {
      frame_start_line_ = line_number_;
    }
    // Frames without motion, and frames the assembler discards after an overflow, give nothing,
    // and the loop reads on.
    if (const std::optional<RecordedReport> made = frames_.Feed(event)) {
      report = *made;
      return true;
    }
  }
}

namespace {

// A report's stamp in microseconds, as evdev stamps it.
std::int64_t Micros(const RecordedReport& r) {
  // Example: a stamp of 1500 at a frequency of 1000 scales to 1,500,000 µs. Halves round away from
  // zero.
  const long double scaled = static_cast<long double>(r.timestamp) * kEvdevFrequency /
                             static_cast<long double>(r.frequency);
  return static_cast<std::int64_t>(scaled + (scaled >= 0 ? 0.5L : -0.5L));
}

void WriteFrames(std::ostream& out, const std::vector<RecordedReport>& reports, std::size_t from,
                 std::size_t to, std::int64_t origin) {
  char time[48];
  for (std::size_t k = from; k < to; ++k) {
    const RecordedReport& r = reports[k];
    const std::int64_t t = Micros(r) - origin;
    // t is never negative, because the origin is at or below the earliest stamp; the quotient and
    // remainder give the seconds and six-digit microseconds.
    std::snprintf(time, sizeof time, "E: %lld.%06lld ", static_cast<long long>(t / 1'000'000),
                  static_cast<long long>(t % 1'000'000));
    // REL_X is written when dx is non-zero or when both values are zero, so a still report keeps
    // one motion event and reads back as a report. REL_Y is written only when non-zero.
    if (r.dx != 0 || r.dy == 0) out << time << "0002 0000 " << r.dx << "\n";
    if (r.dy != 0) out << time << "0002 0001 " << r.dy << "\n";
    out << time << "0000 0000 0\n";
  }
}

// Times count from the whole second before the earliest report: an evemu
// time has no sign, and what the second holds of it is kept, since a fast
// mouse's reports are combined per millisecond of their stamps.
std::int64_t Origin(const std::vector<RecordedReport>& reports) {
  std::int64_t earliest = reports.empty() ? 0 : Micros(reports.front());
  for (const RecordedReport& r : reports) earliest = std::min(earliest, Micros(r));
  const std::int64_t second = 1'000'000;
  // Floors to a whole second: 2,345,678 gives 2,000,000, and -1 gives -1,000,000 rather than 0.
  // With no reports the origin is 0.
  return (earliest >= 0 ? earliest / second : (earliest - second + 1) / second) * second;
}

void WriteDescription(std::ostream& out, const RecordedDevice& device) {
  // The name is one line of the file.
  std::string name = device.name.empty() ? std::string("Mouse") : device.name;
  for (char& c : name) {
    // Control bytes and DEL become spaces, so the name cannot break the comment line or the N:
    // line.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  char id[64];
  std::snprintf(id, sizeof id, "%04x %04x %04x %04x", device.bus, device.vendor, device.product,
                device.version);
  out << "# EVEMU 1.3\n"
      << "# Input device name: \"" << name << "\"\n"
      << "# Input device ID: bus 0x" << Hex(device.bus) << " vendor 0x" << Hex(device.vendor)
      << " product 0x" << Hex(device.product) << " version 0x" << Hex(device.version) << "\n"
      << "# Supported events:\n"
      << "#   Event type 0 (EV_SYN)\n"
      << "#     Event code 0 (SYN_REPORT)\n"
      << "#     Event code 1 (SYN_CONFIG)\n"
      << "#     Event code 3 (SYN_DROPPED)\n"
      << "#   Event type 1 (EV_KEY)\n"
      << "#     Event code 272 (BTN_LEFT)\n"
      << "#     Event code 273 (BTN_RIGHT)\n"
      << "#     Event code 274 (BTN_MIDDLE)\n"
      << "#   Event type 2 (EV_REL)\n"
      << "#     Event code 0 (REL_X)\n"
      << "#     Event code 1 (REL_Y)\n"
      << "# Properties:\n"
      << "N: " << name << "\n"
      << "I: " << id << "\n"
      << "P: 00 00 00 00 00 00 00 00\n"
      << "B: 00 0b 00 00 00 00 00 00 00\n";
  // The key bits: BTN_LEFT, BTN_RIGHT and BTN_MIDDLE are bits 0-2 of byte 34.
  for (int line = 0; line < 12; ++line)
    out << (line == 4 ? "B: 01 00 00 07 00 00 00 00 00\n" : "B: 01 00 00 00 00 00 00 00 00\n");
  out << "B: 02 03 00 00 00 00 00 00 00\n";
}

}  // namespace

void WriteEvemuRecording(std::ostream& out, const RecordedDevice& device,
                         const std::vector<RecordedReport>& reports) {
  // Writes the whole text to the stream in one pass; only the file-saving path below works in
  // blocks.
  WriteDescription(out, device);
  WriteFrames(out, reports, 0, reports.size(), Origin(reports));
}

std::string SaveEvemuRecording(const std::string& path, const RecordedDevice& device,
                               const std::vector<RecordedReport>& reports) {
  // Any failed write or commit returns the writer's error; an empty string means the file was
  // written.
  AtomicFileWriter file(path);
  std::ostringstream text;
  WriteDescription(text, device);
  const std::int64_t origin = Origin(reports);
  // A block at a time, so a long test never sits in memory as text.
  constexpr std::size_t kBlock = 4096;
  for (std::size_t from = 0;; from += kBlock) {
    const std::size_t to = std::min(reports.size(), from + kBlock);
    // The first pass also carries the description. With no reports the loop runs once and writes
    // only the description.
    if (from < to) WriteFrames(text, reports, from, to, origin);
    if (!file.Write(text.str())) return file.error();
    // Emptying the stream after each write keeps at most one block of text in memory.
    text.str({});
    if (to == reports.size()) break;
  }
  if (file.Commit() != NewFileWrite::kWritten) return file.error();
  return {};
}

}  // namespace mqt
