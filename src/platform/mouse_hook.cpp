#include "platform/mouse_hook.h"

#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QObject>
#include <QTimer>

#include <ctime>
#include <map>
#include <set>

#include "platform/evdev_moves.h"
#include "platform/xinput_motion.h"

namespace mqt {
namespace {

class DesktopMouseHook final : public MouseHook {
 public:
  DesktopMouseHook(MouseHookParts parts, MoveHandler on_move,
                   std::function<void()> on_source_changed)
      : parts_(std::move(parts)),
        on_move_(std::move(on_move)),
        on_source_changed_(std::move(on_source_changed)) {
    Follow();
  }
  ~DesktopMouseHook() override {
    // Readers first: a pending clean-up must find nothing to call back into.
    readers_.clear();
    desktop_.reset();
  }
  DesktopMouseHook(const DesktopMouseHook&) = delete;
  DesktopMouseHook& operator=(const DesktopMouseHook&) = delete;

  RateSource Source() const override { return source_; }

  void MiceChanged() override {
    failed_.clear();
    Refresh();
  }

 private:
  struct NodeReader {
    std::string mouse;  // instance ID
    std::unique_ptr<EvdevMoveReader> reader;
  };

  // Reads the nodes of the mice attached now and watches the desktop only
  // when none of them can be read.
  void Follow() {
    std::map<std::string, std::string> attached;  // node -> mouse
    for (const PresentMouse& mouse : parts_.mice()) {
      for (const std::string& node : mouse.event_nodes) attached.emplace(node, mouse.instance_id);
    }
    // Gone since: unplugged, or failed while being read. A node that failed
    // is tried again only after the next plugging in or out, so one that
    // keeps failing is not opened over and over.
    std::erase_if(readers_, [&](const auto& entry) {
      const auto& [node, reader] = entry;
      if (reader.reader->gone()) failed_.insert(node);
      return reader.reader->gone() || !attached.contains(node);
    });
    for (const auto& [node, mouse] : attached) {
      if (readers_.contains(node) || failed_.contains(node)) continue;
      const OpenedEventNode opened = parts_.open_node(node);
      // Not readable by this user: it stays out.
      if (opened.fd < 0) continue;
      readers_.emplace(node, NodeReader{mouse, std::make_unique<EvdevMoveReader>(
                                                   opened, on_move_, [this] { NodeGone(); })});
    }
    if (!readers_.empty()) {
      desktop_.reset();
    } else if (!desktop_ && parts_.watch_desktop) {
      desktop_ = parts_.watch_desktop(on_move_);
    }
    source_ = CurrentSource();
  }

  RateSource CurrentSource() const {
    if (!readers_.empty()) {
      std::set<std::string> mice;
      for (const auto& [node, reader] : readers_) mice.insert(reader.mouse);
      return {RateSource::Kind::kEvdev, static_cast<int>(mice.size())};
    }
    if (desktop_) return {RateSource::Kind::kXInput, 0};
    return {};
  }

  void Refresh() {
    const RateSource before = source_;
    Follow();
    if (source_ != before && on_source_changed_) on_source_changed_();
  }

  // Runs inside the reader's own wake-up: it is dropped afterwards.
  void NodeGone() {
    if (cleanup_pending_) return;
    cleanup_pending_ = true;
    QTimer::singleShot(0, &guard_, [this] {
      cleanup_pending_ = false;
      Refresh();
    });
  }

  MouseHookParts parts_;
  MoveHandler on_move_;
  std::function<void()> on_source_changed_;
  std::map<std::string, NodeReader> readers_;  // by event node
  std::set<std::string> failed_;               // nodes that could no longer be read
  std::unique_ptr<MotionWatch> desktop_;
  RateSource source_;
  bool cleanup_pending_ = false;
  // Queued clean-ups die with the hook.
  QObject guard_;
};

}  // namespace

std::string RateSource::Describe() const {
  switch (kind) {
    case Kind::kEvdev:
      return "evdev: " + std::to_string(mice) + (mice == 1 ? " mouse" : " mice");
    case Kind::kXInput:
      return "XInput2 raw motion";
    case Kind::kNone:
      break;
  }
  return "none";
}

OpenedEventNode OpenEventNodeForHook(const std::string& node) {
  OpenedEventNode opened;
  opened.fd = ::open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (opened.fd < 0) return opened;
  int clock = CLOCK_MONOTONIC;
  opened.monotonic = ::ioctl(opened.fd, EVIOCSCLOCKID, &clock) == 0;
  return opened;
}

std::unique_ptr<MouseHook> InstallMouseHook(MoveHandler on_move,
                                            std::function<void()> on_source_changed,
                                            MouseHookParts parts) {
  if (!parts.mice) parts.mice = [] { return AttachedMice(); };
  if (!parts.open_node) parts.open_node = OpenEventNodeForHook;
  if (!parts.watch_desktop) parts.watch_desktop = WatchXInputRawMotion;
  return std::make_unique<DesktopMouseHook>(std::move(parts), std::move(on_move),
                                            std::move(on_source_changed));
}

}  // namespace mqt
