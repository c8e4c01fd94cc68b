#include "base/libinput_record.h"

#include <linux/input.h>
#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/exceptions.h>
#include <yaml-cpp/mark.h>
#include <yaml-cpp/parser.h>

#include <charconv>
#include <istream>
#include <optional>
#include <set>

#include "base/evdev_frames.h"
#include "base/printable_text.h"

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
    const std::int64_t* v = event.values;
    if (v[0] < 0 || v[1] < 0 || v[1] > 999'999 || v[2] < 0 || v[2] >= 0x20 || v[3] < 0 ||
        v[3] >= 0x300 || v[4] < INT32_MIN || v[4] > INT32_MAX ||
        v[0] > INT64_MAX / kEvdevFrequency - 1) {
      throw Refusal{event.line,
                    "an event's numbers are out of range: seconds and microseconds (0 to "
                    "999999), type, code and value"};
    }
    input_event e{};
    e.input_event_sec = static_cast<decltype(e.input_event_sec)>(v[0]);
    e.input_event_usec = static_cast<decltype(e.input_event_usec)>(v[1]);
    e.type = static_cast<std::uint16_t>(v[2]);
    e.code = static_cast<std::uint16_t>(v[3]);
    e.value = static_cast<std::int32_t>(v[4]);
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

}  // namespace

LibinputRecordReader::LibinputRecordReader(std::istream& in, std::string_view name, Scope scope)
    : in_(in), name_(PrintableText(name)), scope_(scope) {}

bool LibinputRecordReader::ReadHeader() {
  if (header_read_) return error_.empty();
  header_read_ = true;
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
  device_.name = mouse.name;
  if (mouse.id.size() == 4) {
    // Only IDs that fit their 16 bits are taken; the reports do not need them.
    const auto id = [&](std::size_t k) {
      return static_cast<std::uint16_t>(mouse.id[k] >= 0 && mouse.id[k] <= 0xFFFF ? mouse.id[k]
                                                                                  : 0);
    };
    device_.bus = id(0);
    device_.vendor = id(1);
    device_.product = id(2);
    device_.version = id(3);
  }
  return true;
}

bool LibinputRecordReader::Next(RecordedReport& report) {
  if (!ReadHeader() || next_ >= reports_.size()) return false;
  report = reports_[next_++];
  return true;
}

}  // namespace mqt
