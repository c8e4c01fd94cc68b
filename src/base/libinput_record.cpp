#include "base/libinput_record.h"

#include <linux/input.h>
#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/exceptions.h>
#include <yaml-cpp/mark.h>
#include <yaml-cpp/parser.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <deque>
#include <istream>
#include <memory>
#include <optional>
#include <set>

#include "base/evdev_frames.h"
#include "base/printable_text.h"
#include "base/utf8.h"

namespace mqt {
namespace {

// A refusal found while the YAML is read; ends the parse at once.
struct Refusal {
  std::int64_t line;
  std::string what;
};

// The first report of a mouse was read, and no more is wanted.
struct FirstReportRead {};

std::int64_t LineOf(const YAML::Mark& mark) { return mark.is_null() ? 1 : mark.line + 1; }

template <typename T>
bool WholeNumber(const std::string& text, T& value) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (begin != end && *begin == '+') ++begin;
  const auto [stop, ec] = std::from_chars(begin, end, value);
  return begin != end && ec == std::errc() && stop == end;
}

// The event of "[sec, usec, type, code, value]", or none when a number is out
// of its range.
std::optional<input_event> EventOf(const std::int64_t* v) {
  if (v[0] < 0 || v[1] < 0 || v[1] > 999'999 || v[2] < 0 || v[2] >= 0x20 || v[3] < 0 ||
      v[3] >= 0x300 || v[4] < INT32_MIN || v[4] > INT32_MAX ||
      v[0] > INT64_MAX / kEvdevFrequency - 1)
    return std::nullopt;
  input_event e{};
  e.input_event_sec = static_cast<decltype(e.input_event_sec)>(v[0]);
  e.input_event_usec = static_cast<decltype(e.input_event_usec)>(v[1]);
  e.type = static_cast<std::uint16_t>(v[2]);
  e.code = static_cast<std::uint16_t>(v[3]);
  e.value = static_cast<std::int32_t>(v[4]);
  return e;
}

// One device of the file and what its events gave.
struct Device {
  std::int64_t line = 0;
  std::string node;
  std::string name;
  std::vector<std::int64_t> id;  // bus, vendor, product, version
  bool described = false;        // its evdev codes were given
  std::set<std::pair<int, int>> codes;
  bool relative_events = false;
  EvdevFrameAssembler frames;
  std::vector<RecordedReport> reports;

  bool Has(int type, int code) const { return codes.count({type, code}) != 0; }
  bool Relative() const {
    return described ? Has(EV_REL, REL_X) && Has(EV_REL, REL_Y) : relative_events;
  }
  std::string Shown() const {
    std::string shown = name.empty() ? std::string("a device") : "\"" + PrintableText(name) + "\"";
    if (!node.empty()) shown += " (" + PrintableText(node) + ")";
    return shown;
  }
  std::string Kind() const {
    if (described && Has(EV_ABS, ABS_X) && Has(EV_ABS, ABS_Y))
      return "an absolute pointing device (ABS_X and ABS_Y: a tablet, touch screen or touchpad)";
    return "no relative X and Y motion";
  }
};

// What a container of the file is, by where it stands.
enum class Place {
  kTop,
  kDevices,    // devices:
  kDevice,     // devices: - {...}
  kEvdev,      // the device's evdev: {...}
  kCodes,      // evdev: codes: {type: [...]}
  kCodeList,   // codes: <type>: [codes]
  kIdList,     // evdev: id: [bus, vendor, product, version]
  kEvents,     // the device's events:
  kEventItem,  // events: - {evdev: ..., hid: ...}
  kFrame,      // - evdev: [events]
  kEvent,      // [sec, usec, type, code, value]
  kIgnored,    // anything the reader does not use
};

class RecordHandler final : public YAML::EventHandler {
 public:
  std::optional<int> version;
  std::int64_t version_line = 0;
  std::vector<Device> devices;
  bool stop_at_first_report = false;

  void OnDocumentStart(const YAML::Mark&) override {}
  void OnDocumentEnd() override {}
  void OnNull(const YAML::Mark& mark, YAML::anchor_t) override { Scalar(mark, "", false); }
  void OnAlias(const YAML::Mark& mark, YAML::anchor_t) override { Scalar(mark, "", false); }
  void OnScalar(const YAML::Mark& mark, const std::string&, YAML::anchor_t,
                const std::string& value) override {
    Scalar(mark, value, true);
  }
  void OnSequenceStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t,
                       YAML::EmitterStyle::value) override {
    Open(mark, false);
  }
  void OnSequenceEnd() override { Close(); }
  void OnMapStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t,
                  YAML::EmitterStyle::value) override {
    Open(mark, true);
  }
  void OnMapEnd() override { Close(); }

 private:
  struct Level {
    Place place;
    bool map;
    bool want_key = true;  // a map's next scalar is a key
    bool is_key = false;   // a list or map standing as a key
    std::string key;       // the key whose value comes next
    std::int64_t line = 0;
    int type = 0;                 // kCodeList: its event type
    int count = 0;                // kFrame: events, kEvent: numbers
    bool last_syn = false;        // kFrame: its last event was SYN_REPORT
    std::int64_t values[5] = {};  // kEvent
  };

  Device& Current() { return devices.back(); }

  // Where a new node under the current level stands.
  Place PlaceOfChild(bool map) const {
    if (levels_.empty()) return map ? Place::kTop : Place::kIgnored;
    const Level& parent = levels_.back();
    const std::string& key = parent.key;
    switch (parent.place) {
      case Place::kTop:
        return key == "devices" && !map ? Place::kDevices : Place::kIgnored;
      case Place::kDevices:
        return map ? Place::kDevice : Place::kIgnored;
      case Place::kDevice:
        if (key == "evdev" && map) return Place::kEvdev;
        if (key == "events" && !map) return Place::kEvents;
        return Place::kIgnored;
      case Place::kEvdev:
        if (key == "codes" && map) return Place::kCodes;
        if (key == "id" && !map) return Place::kIdList;
        return Place::kIgnored;
      case Place::kCodes:
        return map ? Place::kIgnored : Place::kCodeList;
      case Place::kEvents:
        return map ? Place::kEventItem : Place::kIgnored;
      case Place::kEventItem:
        return key == "evdev" && !map ? Place::kFrame : Place::kIgnored;
      case Place::kFrame:
        if (map) throw Refusal{0, "an event is a list [sec, usec, type, code, value]"};
        return Place::kEvent;
      default:
        return Place::kIgnored;
    }
  }

  void Open(const YAML::Mark& mark, bool map) {
    if (!levels_.empty() && levels_.back().map && levels_.back().want_key) {
      // A list or map as a key: nothing the reader knows; skip it whole.
      levels_.back().want_key = false;
      levels_.back().key.clear();
      Level key{Place::kIgnored, map, true, false, {}};
      key.is_key = true;
      levels_.push_back(key);
      return;
    }
    Place place = Place::kIgnored;
    try {
      place = PlaceOfChild(map);
    } catch (Refusal& refusal) {
      refusal.line = LineOf(mark);
      throw;
    }
    Level level{place, map, true, false, {}};
    // A frame is named by its "- evdev:" line, where a reader looks for it.
    level.line = place == Place::kFrame ? levels_.back().line : LineOf(mark);
    if (place == Place::kDevice) {
      devices.emplace_back();
      Current().line = level.line;
    } else if (place == Place::kEvdev) {
      Current().described = true;
    } else if (place == Place::kCodeList) {
      if (!WholeNumber(levels_.back().key, level.type) || level.type < 0 || level.type >= 0x20)
        throw Refusal{level.line, "an event type of the codes is not a number from 0 to 31: \"" +
                                      PrintableText(levels_.back().key) + "\""};
    }
    levels_.push_back(level);
  }

  void Close() {
    Level level = levels_.back();
    levels_.pop_back();
    if (level.place == Place::kEvent) {
      if (level.count != 5) BadEvent(level.line);
      Event(level);
    } else if (level.place == Place::kFrame) {
      if (!level.last_syn) {
        throw Refusal{level.line, level.count == 0
                                      ? "an empty frame: a frame holds its events and ends in "
                                        "SYN_REPORT"
                                      : "the frame does not end in SYN_REPORT (cut short?)"};
      }
    }
    // After a key its value comes; after a value the next key.
    if (!level.is_key && !levels_.empty() && levels_.back().map) levels_.back().want_key = true;
  }

  [[noreturn]] static void BadEvent(std::int64_t line) {
    throw Refusal{line, "an event is five whole numbers [sec, usec, type, code, value]"};
  }

  void Event(const Level& event) {
    const std::optional<input_event> read = EventOf(event.values);
    if (!read) {
      throw Refusal{event.line,
                    "an event's numbers are out of range: seconds and microseconds (0 to "
                    "999999), type, code and value"};
    }
    const input_event& e = *read;
    Level& frame = levels_.back();
    ++frame.count;
    frame.last_syn = e.type == EV_SYN && e.code == SYN_REPORT;
    Device& device = Current();
    if (e.type == EV_REL && (e.code == REL_X || e.code == REL_Y)) device.relative_events = true;
    if (const std::optional<RecordedReport> report = device.frames.Feed(e)) {
      device.reports.push_back(*report);
      if (stop_at_first_report && device.Relative()) throw FirstReportRead{};
    }
  }

  void Scalar(const YAML::Mark& mark, const std::string& value, bool is_scalar) {
    if (levels_.empty()) return;  // a document that is one scalar
    Level& parent = levels_.back();
    if (parent.map && parent.want_key) {
      parent.key = is_scalar ? value : std::string();
      parent.want_key = false;
      return;
    }
    if (parent.map) parent.want_key = true;
    const std::int64_t line = LineOf(mark);
    switch (parent.place) {
      case Place::kTop:
        if (parent.key == "version") {
          int number = 0;
          if (!is_scalar || !WholeNumber(value, number))
            throw Refusal{line,
                          "the version is not a whole number: \"" + PrintableText(value) + "\""};
          version = number;
          version_line = line;
        }
        return;
      case Place::kDevice:
        if (parent.key == "node") Current().node = value;
        return;
      case Place::kEvdev:
        if (parent.key == "name") Current().name = value;
        return;
      case Place::kIdList: {
        std::int64_t number = 0;
        if (is_scalar && WholeNumber(value, number)) Current().id.push_back(number);
        return;
      }
      case Place::kCodeList: {
        int code = 0;
        if (!is_scalar || !WholeNumber(value, code))
          throw Refusal{line,
                        "an event code is not a whole number: \"" + PrintableText(value) + "\""};
        Current().codes.insert({parent.type, code});
        return;
      }
      case Place::kFrame:
        BadEvent(line);
      case Place::kEvent:
        if (!is_scalar || parent.count >= 5 || !WholeNumber(value, parent.values[parent.count]))
          BadEvent(parent.line);
        ++parent.count;
        return;
      default:
        return;
    }
  }

  std::vector<Level> levels_;
};

RecordedDevice DeviceOf(const Device& mouse) {
  RecordedDevice device;
  device.name = mouse.name;
  if (mouse.id.size() == 4) {
    // Only IDs that fit their 16 bits are taken; the reports do not need them.
    const auto id = [&](std::size_t k) {
      return static_cast<std::uint16_t>(mouse.id[k] >= 0 && mouse.id[k] <= 0xFFFF ? mouse.id[k]
                                                                                  : 0);
    };
    device.bus = id(0);
    device.vendor = id(1);
    device.product = id(2);
    device.version = id(3);
  }
  return device;
}

}  // namespace

// Reads a file laid out as `libinput record` writes it, line by line and as a
// stream: the header, each device as "- node:" with its evdev block, and its
// events as "  - evdev:" frames of "    - [sec, usec, type, code, value]"
// lines. It decides nothing it cannot read for certain: a line of another
// layout, or any fault, stops it, and the YAML reader then reads the file and
// has the last word, message included. It holds one line and the devices'
// descriptions, however long the file.
class LibinputRecordReader::Layout {
 public:
  explicit Layout(std::istream& in) : in_(in) {}

  // Reads up to the mouse's events: true with mouse() set; false when the
  // file leaves the layout or holds no mouse.
  bool ReadHeader() {
    RecordedReport unused;
    while (NextLine()) {
      if (!Line(unused)) return false;
      if (mouse_ != nullptr) return version_ == 1;
    }
    return false;
  }

  // The mouse's next report; false at the end of the file (ended()) or where
  // the file leaves the layout.
  bool Next(RecordedReport& report) {
    while (NextLine()) {
      made_ = false;
      if (!Line(report)) return false;
      if (made_) return true;
    }
    ended_ = !off_ && FrameClosed();
    return false;
  }

  bool ended() const { return ended_; }
  const Device& mouse() const { return *mouse_; }

 private:
  enum class Block {
    kScalar,         // after a top-level "key: value"
    kSkipped,        // a top-level block nobody reads
    kDevice,         // "- node:" begun
    kDeviceSkipped,  // a device's key nobody reads
    kEvdev,
    kEvdevSkipped,  // a key of the evdev block nobody reads
    kCodes,
    kEvents,
    kFrame,
    kItemSkipped,  // an event item other than evdev (libinput's own)
  };

  // The next line with content. A line that YAML may read otherwise than as
  // it looks (control bytes, bytes that are not UTF-8, tabs, escapes, quotes
  // that do not close, flow mappings, anchors, block scalars) stops the
  // stream, wherever it stands.
  bool NextLine() {
    while (std::getline(in_, line_)) {
      std::string_view text = line_;
      if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
      if (!PlainLine(text)) {
        off_ = true;
        return false;
      }
      indent_ = 0;
      while (indent_ < text.size() && text[indent_] == ' ') ++indent_;
      text.remove_prefix(indent_);
      if (text.empty() || text.front() == '#') continue;
      text_ = text;
      return true;
    }
    return false;
  }

  static bool PlainLine(std::string_view text) {
    for (const char c : text) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 0x20 || byte == 0x7F) return false;
    }
    if (!IsValidUtf8(text)) return false;
    // What comes before a comment: a comment starts the line or follows a blank.
    std::size_t quotes = 0;
    std::size_t end = text.size();
    for (std::size_t k = 0; k < text.size(); ++k) {
      const char c = text[k];
      if (c == '"') ++quotes;
      if (quotes % 2 == 1) {
        if (c == '\\') return false;
        continue;
      }
      if (c == '#' && (k == 0 || text[k - 1] == ' ')) {
        end = k;
        break;
      }
      if (std::string_view("{}&*!|>%@`'?").find(c) != std::string_view::npos) return false;
    }
    if (quotes % 2 == 1) return false;
    std::string_view content = text.substr(0, end);
    while (!content.empty() && content.back() == ' ') content.remove_suffix(1);
    // One "key: value" a line; a quoted value ends it.
    const std::size_t colon = content.find(": ");
    if (colon != std::string_view::npos &&
        content.find(": ", colon + 2) != std::string_view::npos && quotes == 0)
      return false;
    if (quotes == 2 && content.back() != '"') return false;
    return std::count(content.begin(), content.end(), '[') ==
           std::count(content.begin(), content.end(), ']');
  }

  // "key: value" or "key:" with a plain key; the value without its blanks.
  static bool KeyValue(std::string_view text, std::string_view& key, std::string_view& value) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    key = text.substr(0, colon);
    for (const char c : key) {
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    }
    value = text.substr(colon + 1);
    if (!value.empty() && value.front() != ' ') return false;
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    return true;
  }

  // "[1, 2, 3]", then perhaps a "# comment": the numbers.
  template <typename T>
  static bool NumberList(std::string_view text, std::vector<T>& numbers) {
    numbers.clear();
    if (text.empty() || text.front() != '[') return false;
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos) return false;
    std::string_view after = text.substr(close + 1);
    while (!after.empty() && after.front() == ' ') after.remove_prefix(1);
    if (!after.empty() && after.front() != '#') return false;
    std::string_view list = text.substr(1, close - 1);
    while (!list.empty() && list.front() == ' ') list.remove_prefix(1);
    while (!list.empty()) {
      const std::size_t comma = list.find(',');
      std::string_view item = list.substr(0, comma);
      while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
      T value{};
      if (!WholeNumber(std::string(item), value)) return false;
      numbers.push_back(value);
      if (comma == std::string_view::npos) break;
      list.remove_prefix(comma + 1);
      while (!list.empty() && list.front() == ' ') list.remove_prefix(1);
      if (list.empty()) return false;
    }
    return true;
  }

  bool InEvents() const {
    return block_ == Block::kEvents || block_ == Block::kFrame || block_ == Block::kItemSkipped;
  }
  // A frame holds its events and ends in SYN_REPORT.
  bool FrameClosed() const {
    return block_ != Block::kFrame || (frame_events_ > 0 && frame_last_syn_);
  }

  bool Line(RecordedReport& report) {
    std::string_view key;
    std::string_view value;
    if (indent_ == 0) return TopLine(key, value);
    if (block_ == Block::kScalar) return false;
    if (block_ == Block::kSkipped) return true;
    Device& device = devices_.back();
    if (indent_ == 2) return DeviceLine(device, key, value);
    switch (block_) {
      case Block::kDeviceSkipped:
      case Block::kItemSkipped:
        return true;
      case Block::kEvdev:
      case Block::kEvdevSkipped:
      case Block::kCodes:
        return EvdevLine(device, key, value);
      case Block::kFrame:
        return EventLine(device, report);
      default:
        return false;
    }
  }

  bool TopLine(std::string_view& key, std::string_view& value) {
    if (!FrameClosed()) return false;
    if (text_.starts_with("- ")) {
      if (!in_devices_ || !KeyValue(text_.substr(2), key, value) || key != "node") return false;
      devices_.emplace_back();
      devices_.back().node = std::string(value);
      block_ = Block::kDevice;
      return true;
    }
    if (in_devices_ || !KeyValue(text_, key, value)) return false;
    if (key == "version") {
      int number = 0;
      if (version_ || !WholeNumber(std::string(value), number)) return false;
      version_ = number;
    } else if (key == "devices") {
      if (!value.empty()) return false;
      in_devices_ = true;
    }
    block_ = value.empty() ? Block::kSkipped : Block::kScalar;
    return true;
  }

  bool DeviceLine(Device& device, std::string_view& key, std::string_view& value) {
    if (InEvents()) {
      if (!FrameClosed() || !text_.starts_with("- ") || !KeyValue(text_.substr(2), key, value))
        return false;
      if (key == "evdev") {
        if (!value.empty()) return false;
        block_ = Block::kFrame;
        frame_events_ = 0;
        frame_last_syn_ = false;
      } else {
        block_ = Block::kItemSkipped;
      }
      return true;
    }
    // An item of a sequence under a key nobody reads ("quirks:" then "- ...").
    if (block_ == Block::kDeviceSkipped && text_.starts_with("- ")) return true;
    if (!KeyValue(text_, key, value)) return false;
    if (key == "evdev") {
      if (!value.empty() || device.described) return false;
      device.described = true;
      block_ = Block::kEvdev;
    } else if (key == "events") {
      if (!value.empty() || !device.described) return false;
      if (device.Relative()) {
        // A second mouse: the YAML reader names both.
        if (mouse_ != nullptr) return false;
        mouse_ = &device;
      }
      block_ = Block::kEvents;
    } else {
      block_ = Block::kDeviceSkipped;
    }
    return true;
  }

  bool EvdevLine(Device& device, std::string_view& key, std::string_view& value) {
    if (indent_ == 4) {
      if (!KeyValue(text_, key, value)) return false;
      block_ = Block::kEvdevSkipped;
      if (key == "name") {
        if (value.size() < 2 || value.front() != '"' ||
            value.find_first_of("\\\"", 1) != value.size() - 1)
          return false;
        device.name = std::string(value.substr(1, value.size() - 2));
      } else if (key == "id") {
        if (!NumberList(value, device.id)) return false;
      } else if (key == "codes") {
        if (!value.empty()) return false;
        block_ = Block::kCodes;
      }
      return true;
    }
    if (block_ != Block::kCodes || indent_ != 6) return block_ == Block::kEvdevSkipped;
    int type = 0;
    if (!KeyValue(text_, key, value) || !WholeNumber(std::string(key), type) || type < 0 ||
        type >= 0x20 || !NumberList(value, codes_))
      return false;
    for (const int code : codes_) device.codes.insert({type, code});
    return true;
  }

  bool EventLine(Device& device, RecordedReport& report) {
    if (indent_ != 4 || !text_.starts_with("- ") || !NumberList(text_.substr(2), values_) ||
        values_.size() != 5)
      return false;
    const std::optional<input_event> read = EventOf(values_.data());
    if (!read) return false;
    const input_event& e = *read;
    ++frame_events_;
    frame_last_syn_ = e.type == EV_SYN && e.code == SYN_REPORT;
    if (&device != mouse_) return true;
    if (const std::optional<RecordedReport> made = device.frames.Feed(e)) {
      report = *made;
      made_ = true;
    }
    return true;
  }

  std::istream& in_;
  std::string line_;
  std::string_view text_;
  std::size_t indent_ = 0;
  std::optional<int> version_;
  bool in_devices_ = false;
  // The devices' descriptions (a few); their events are never kept.
  std::deque<Device> devices_;
  Device* mouse_ = nullptr;
  Block block_ = Block::kScalar;
  int frame_events_ = 0;
  bool frame_last_syn_ = false;
  bool made_ = false;
  bool ended_ = false;
  bool off_ = false;  // a line off the layout
  std::vector<int> codes_;
  std::vector<std::int64_t> values_;
};

LibinputRecordReader::LibinputRecordReader(std::istream& in, std::string_view name, Scope scope)
    : in_(in), name_(PrintableText(name)), scope_(scope) {}

LibinputRecordReader::~LibinputRecordReader() = default;

bool LibinputRecordReader::ReadHeader() {
  if (header_read_) return error_.empty();
  header_read_ = true;
  if (scope_ == Scope::kWhole) {
    layout_ = std::make_unique<Layout>(in_);
    if (layout_->ReadHeader()) {
      device_ = DeviceOf(layout_->mouse());
      return true;
    }
    layout_.reset();
    in_.clear();
    in_.seekg(0);
  }
  return ReadWithYaml();
}

bool LibinputRecordReader::ReadWithYaml() {
  const auto fail = [&](std::int64_t line, const std::string& what) {
    error_ = name_ + ":" + std::to_string(line) + ": " + what;
    return false;
  };
  RecordHandler handler;
  handler.stop_at_first_report = scope_ == Scope::kFirstReport;
  try {
    YAML::Parser parser(in_);
    parser.HandleNextDocument(handler);
  } catch (const FirstReportRead&) {
    // What was read is all the caller asked about.
  } catch (const Refusal& refusal) {
    return fail(refusal.line, refusal.what);
  } catch (const YAML::Exception& e) {
    return fail(LineOf(e.mark), "not a libinput record file: the YAML does not parse (" +
                                    PrintableText(e.msg) + ")");
  }
  if (in_.bad()) return fail(1, "read error");
  if (!handler.version) return fail(1, "no \"version\": not a libinput record file");
  if (*handler.version != 1) {
    return fail(handler.version_line, "libinput record version " +
                                          std::to_string(*handler.version) +
                                          " is not read (version 1 is)");
  }
  if (handler.devices.empty()) return fail(1, "the file holds no devices");

  std::vector<Device*> relative;
  for (Device& device : handler.devices) {
    if (device.Relative()) relative.push_back(&device);
  }
  if (relative.empty()) {
    std::string what =
        handler.devices.size() == 1
            ? handler.devices[0].Shown() + " is " + handler.devices[0].Kind() + ": not a mouse"
            : "no device with relative X and Y motion: the file holds";
    if (handler.devices.size() > 1) {
      for (std::size_t k = 0; k < handler.devices.size(); ++k)
        what += std::string(k == 0 ? " " : ", ") + handler.devices[k].Shown() + ", " +
                handler.devices[k].Kind();
    }
    return fail(handler.devices[0].line, what);
  }
  if (relative.size() > 1) {
    std::string what = "the file holds " + std::to_string(relative.size()) +
                       " devices with relative X and Y motion (";
    for (std::size_t k = 0; k < relative.size(); ++k)
      what += (k == 0 ? "" : ", ") + relative[k]->Shown();
    what += "); the station tests one mouse: record it alone";
    return fail(relative[1]->line, what);
  }
  Device& mouse = *relative.front();
  reports_ = std::move(mouse.reports);
  lost_frames_ = mouse.frames.losses().discarded_frames;
  device_ = DeviceOf(mouse);
  return true;
}

bool LibinputRecordReader::Next(RecordedReport& report) {
  if (!ReadHeader()) return false;
  if (layout_) {
    const bool made = layout_->Next(report);
    lost_frames_ = layout_->mouse().frames.losses().discarded_frames;
    if (made) {
      ++next_;
      return true;
    }
    if (layout_->ended()) return false;
    // The file left the layout part-way: the YAML reader reads it all and
    // says what is wrong, or goes on after the reports already given, which
    // are the same.
    layout_.reset();
    in_.clear();
    in_.seekg(0);
    const std::size_t given = next_;
    if (!ReadWithYaml()) return false;
    next_ = std::min(given, reports_.size());
  }
  if (next_ >= reports_.size()) return false;
  report = reports_[next_++];
  return true;
}

}  // namespace mqt
