/*
 * Turns udev input events and recordings-folder changes into calls of a callback on the creating
 * thread. UdevInputReceiver owns a netlink monitor filtered to the input subsystem.
 * DeviceChangeMonitor wraps any DeviceChangeReceiver in a QSocketNotifier; when the descriptor
 * turns readable it drains every waiting event through TakeChanges and calls `changed` at most
 * once for that batch, with IsMouseChange deciding which events count. RecordingsFolderMonitor
 * stands apart: a QFileSystemWatcher on the folder forwards each directoryChanged signal.
 */
#include "platform/device_change_monitor.h"

#include <libudev.h>

#include <QFileSystemWatcher>
#include <QSocketNotifier>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/log_categories.h"

namespace mqt {
namespace {

class UdevInputReceiver final : public DeviceChangeReceiver {
 public:
  // Any failed step leaves monitor_ null, so fd() returns -1, DeviceChangeMonitor logs a warning
  // and never creates its notifier, and TakeChanges is then never reached.
  UdevInputReceiver() {
    context_ = udev_new();
    if (context_ == nullptr) return;
    monitor_ = udev_monitor_new_from_netlink(context_, "udev");
    if (monitor_ == nullptr) return;
    if (udev_monitor_filter_add_match_subsystem_devtype(monitor_, "input", nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor_) < 0) {
      udev_monitor_unref(monitor_);
      monitor_ = nullptr;
    }
  }
  ~UdevInputReceiver() override {
    if (monitor_ != nullptr) udev_monitor_unref(monitor_);
    if (context_ != nullptr) udev_unref(context_);
  }
  UdevInputReceiver(const UdevInputReceiver&) = delete;
  UdevInputReceiver& operator=(const UdevInputReceiver&) = delete;

  int fd() const override { return monitor_ != nullptr ? udev_monitor_get_fd(monitor_) : -1; }

  bool TakeChanges() override {
    bool mouse_changed = false;
    // The monitor's socket does not block: this ends when nothing waits.
    while (udev_device* device = udev_monitor_receive_device(monitor_)) {
      const char* action = udev_device_get_action(device);
      const char* sysname = udev_device_get_sysname(device);
      const char* mouse = udev_device_get_property_value(device, "ID_INPUT_MOUSE");
      // A missing action or sysname becomes an empty text, which IsMouseChange rejects; the mouse
      // flag is true only when the udev property ID_INPUT_MOUSE is exactly "1".
      if (IsMouseChange(action != nullptr ? action : "", sysname != nullptr ? sysname : "",
                        mouse != nullptr && std::string_view(mouse) == "1")) {
        const char* node = udev_device_get_devnode(device);
        // Here action is not null, since IsMouseChange accepts only "add" or "remove"; the device
        // node is shown when udev gives one, else the sysname.
        qCInfo(lcDevices, "mouse %s: %s", action, node != nullptr ? node : sysname);
        mouse_changed = true;
      }
      // Each received device is unreferenced whether or not it counted.
      udev_device_unref(device);
    }
    return mouse_changed;
  }

 private:
  udev* context_ = nullptr;
  udev_monitor* monitor_ = nullptr;
};

}  // namespace

bool IsMouseChange(std::string_view action, std::string_view sysname, bool is_mouse) {
  // For example, an "add" of event5 with ID_INPUT_MOUSE=1 counts, while the same "add" for mouse2
  // or input7, or a "change" of event5, does not, so one plug-in is counted once.
  return is_mouse && sysname.starts_with("event") && (action == "add" || action == "remove");
}

std::unique_ptr<DeviceChangeReceiver> OpenInputDeviceReceiver() {
  return std::make_unique<UdevInputReceiver>();
}

DeviceChangeMonitor::DeviceChangeMonitor(std::function<void()> changed, QObject* parent)
    : DeviceChangeMonitor(OpenInputDeviceReceiver(), std::move(changed), parent) {}

DeviceChangeMonitor::DeviceChangeMonitor(std::unique_ptr<DeviceChangeReceiver> receiver,
                                         std::function<void()> changed, QObject* parent)
    : QObject(parent), receiver_(std::move(receiver)), changed_(std::move(changed)) {
  if (receiver_ == nullptr || receiver_->fd() < 0) {
    qCWarning(lcDevices, "mice plugged in or out go unnoticed: udev's monitor did not open");
    return;
  }
  notifier_ = new QSocketNotifier(receiver_->fd(), QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] { Receive(); });
}

// Members are destroyed before the QObject base deletes its children, so without this delete the
// notifier would outlive receiver_.
DeviceChangeMonitor::~DeviceChangeMonitor() {
  // The notifier watches the receiver's descriptor: it goes first.
  delete notifier_;
}

void DeviceChangeMonitor::Receive() {
  // Runs once per readable signal: a batch that added several mice still gives one call, and an
  // empty changed_ is skipped.
  if (receiver_->TakeChanges() && changed_) changed_();
}

RecordingsFolderMonitor::RecordingsFolderMonitor(const std::string& folder,
                                                 std::function<void()> changed, QObject* parent)
    : QObject(parent) {
  std::error_code ec;
  // The error is ignored: a folder that still does not exist makes addPath fail below.
  std::filesystem::create_directories(folder, ec);
  // The watcher is made even when watching fails, so watching() always has one to ask.
  watcher_ = new QFileSystemWatcher(this);
  if (!watcher_->addPath(QString::fromStdString(folder))) return;
  connect(watcher_, &QFileSystemWatcher::directoryChanged, this,
          [changed = std::move(changed)] { changed(); });
}

RecordingsFolderMonitor::~RecordingsFolderMonitor() = default;

// True only when addPath succeeded, since that is the only path ever added.
bool RecordingsFolderMonitor::watching() const { return !watcher_->directories().isEmpty(); }

}  // namespace mqt
