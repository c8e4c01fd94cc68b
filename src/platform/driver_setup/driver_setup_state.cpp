/*
 * Reads, writes and shares the driver set-up state file. Parsing splits each line on tabs into
 * device or filter entries and keeps every other line verbatim. Formatting writes the header, the
 * devices, the filters and the kept lines in that order, so a parse-then-format round trip
 * preserves unknown content. DriverSetupStore::Update serialises writers with an flock on a
 * sibling ".lock" file, reads the current file, applies the caller's change and writes the result
 * through WriteTextFileAtomically; Load reads without the lock.
 */
#include "platform/driver_setup/driver_setup_state.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "base/atomic_file.h"
#include "base/printable_text.h"
#include "platform/driver_setup/text_file.h"
#include "platform/paths.h"

namespace mqt {
namespace {

constexpr std::string_view kDeviceTag = "device";
constexpr std::string_view kFilterTag = "filter";
// Recognised by its exact text when parsing and always written first, so it never piles up in
// other_lines.
constexpr std::string_view kHeader =
    "# Driver set-up state of the mouse quality test station: installed devices and the "
    "hardware IDs bound to the capture filter.";

// Folds only ASCII A..Z; every other byte must match exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Returns the first match in list order, or null.
const InstalledDriver* Find(const std::vector<InstalledDriver>& list, std::string_view id) {
  for (const InstalledDriver& entry : list) {
    if (EqualsIgnoringCase(entry.hardware_id, id)) return &entry;
  }
  return nullptr;
}

// Line ends would break the line layout.
std::string Line(std::string_view text) {
  std::string line(text);
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return line;
}

// Tabs and line ends would break the line layout; INF texts never need them.
std::string Field(std::string_view text) {
  std::string field(text);
  for (char& c : field) {
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  return field;
}

// For example, "filter\tA\tB\tC" gives four fields, a line without tabs gives one, an empty line
// gives one empty field, and a trailing tab adds an empty last field.
std::vector<std::string> SplitTabs(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = line.find('\t', start);
    fields.emplace_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

// Holds an exclusive lock on the store's lock file while it lives.
class StoreLock {
 public:
  // O_NOFOLLOW refuses a lock file that is a symlink; flock with LOCK_EX waits until any other
  // holder releases it, and on any failure reason_ keeps errno's text.
  explicit StoreLock(const std::filesystem::path& lock_file)
      : fd_(::open(lock_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK,
                   0644)) {
    if (fd_ < 0) {
      reason_ = std::strerror(errno);
    } else if (::flock(fd_, LOCK_EX) != 0) {
      reason_ = std::strerror(errno);
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~StoreLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;
  bool held() const { return fd_ >= 0; }
  const std::string& reason() const { return reason_; }

 private:
  int fd_;
  std::string reason_;
};

}  // namespace

const InstalledDriver* DriverSetupState::FilterOf(std::string_view hardware_id) const {
  return Find(filters, hardware_id);
}

const InstalledDriver* DriverSetupState::DeviceOf(std::string_view hardware_id) const {
  return Find(devices, hardware_id);
}

// Kept lines that stood among the entries move after them, since they are appended last.
std::vector<std::string> FormatDriverSetupState(const DriverSetupState& state) {
  std::vector<std::string> lines;
  lines.emplace_back(kHeader);
  auto add = [&](std::string_view tag, const InstalledDriver& entry) {
    lines.push_back(std::string(tag) + '\t' + Field(entry.hardware_id) + '\t' +
                    Field(entry.description) + '\t' + Field(entry.inf_path) +
                    Line(entry.more_fields));
  };
  for (const InstalledDriver& device : state.devices) add(kDeviceTag, device);
  for (const InstalledDriver& filter : state.filters) add(kFilterTag, filter);
  lines.insert(lines.end(), state.other_lines.begin(), state.other_lines.end());
  return lines;
}

DriverSetupState ParseDriverSetupState(const std::vector<std::string>& lines) {
  DriverSetupState state;
  for (const std::string& line : lines) {
    if (line == kHeader) continue;  // the header is written anew
    const std::vector<std::string> fields = SplitTabs(line);
    // An entry needs a tag, hardware ID, description and INF path, with a non-empty ID; a "device"
    // line with three fields or an empty ID goes to other_lines instead.
    const bool entry_line = fields.size() >= 4 && !fields[1].empty();
    std::string more;
    // Fields from the fifth on are rejoined with a tab before each, so formatting writes them back
    // unchanged.
    for (std::size_t k = 4; k < fields.size(); ++k) more += '\t' + fields[k];
    if (entry_line && fields[0] == kDeviceTag) {
      state.devices.push_back({fields[1], fields[2], fields[3], std::move(more)});
    } else if (entry_line && fields[0] == kFilterTag) {
      state.filters.push_back({fields[1], fields[2], fields[3], std::move(more)});
    } else {
      state.other_lines.push_back(line);
    }
  }
  return state;
}

DriverSetupStore DriverSetupStore::ForThisUser() {
  return DriverSetupStore(std::filesystem::path(AppConfigFolder()) / "driver_setup.state");
}

// Takes no lock and drops errors: a missing file and an unreadable one both give the empty state.
DriverSetupState DriverSetupStore::Load() const {
  const auto lines = ReadTextLines(file_);
  return lines ? ParseDriverSetupState(*lines) : DriverSetupState{};
}

bool DriverSetupStore::Update(const std::function<void(DriverSetupState&)>& change,
                              std::string* error) const {
  std::error_code ec;
  // The error is ignored; a folder that cannot be made surfaces as the lock file failing to open.
  std::filesystem::create_directories(file_.parent_path(), ec);
  const std::filesystem::path lock_file(file_.string() + ".lock");
  // The lock lives until Update returns, so the read, the change and the write all happen under it
  // and two updaters cannot lose each other's change.
  const StoreLock lock(lock_file);
  if (!lock.held()) {
    if (error != nullptr) *error = PrintableText(lock_file.string()) + ": " + lock.reason();
    return false;
  }
  DriverSetupState state;
  // symlink_status counts a symlink, even a dangling one, as present, so it must be read; only a
  // truly absent file starts from the empty state.
  if (std::filesystem::symlink_status(file_, ec).type() != std::filesystem::file_type::not_found) {
    // A state that cannot be read is not overwritten with a partial one.
    const auto lines = ReadTextLines(file_, error);
    if (!lines) return false;
    state = ParseDriverSetupState(*lines);
  }
  change(state);
  // The change reaches the disk only when the read succeeded or the file was absent.
  return WriteTextFileAtomically(file_, FormatDriverSetupState(state), error);
}

}  // namespace mqt
