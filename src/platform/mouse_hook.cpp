#include "platform/mouse_hook.h"

#include <cstdlib>
#include <string_view>

#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <ctime>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "platform/evdev_moves.h"
#include "platform/xinput_motion.h"

namespace mqt {
namespace {

// Moves gathered on the hook's reading thread reach the user-interface
// thread together at most this often: one wake-up there instead of one for
// every report of an 8000 Hz mouse.
constexpr std::chrono::milliseconds kMovesHandedOverEvery{20};

class DesktopMouseHook final : public MouseHook {
 public:
  DesktopMouseHook(MouseHookParts parts, MoveHandler on_move,
                   std::function<void()> on_source_changed)
      : parts_(std::move(parts)),
        on_move_(std::move(on_move)),
        on_source_changed_(std::move(on_source_changed)) {
    reading_.setObjectName("mouse hook");
    reading_context_->moveToThread(&reading_);
    QObject::connect(&reading_, &QThread::finished, reading_context_, &QObject::deleteLater);
    reading_.start();
    Follow();
  }
  ~DesktopMouseHook() override {
    // Readers first, on their own thread: a pending clean-up must find
    // nothing to call back into.
    OnReadingThread([this] { readers_.clear(); });
    reading_.quit();
    reading_.wait();
    desktop_.reset();
  }
  DesktopMouseHook(const DesktopMouseHook&) = delete;
  DesktopMouseHook& operator=(const DesktopMouseHook&) = delete;

  RateSource Source() const override { return source_; }

  void MiceChanged() override {
    OnReadingThread([this] { failed_.clear(); });
    Refresh();
  }

 private:
  struct NodeReader {
    std::string mouse;  // instance ID
    std::unique_ptr<EvdevMoveReader> reader;
  };

  // Runs `work` on the reading thread, where the readers live, and returns
  // when it has run.
  void OnReadingThread(const std::function<void()>& work) {
    QMetaObject::invokeMethod(reading_context_, work, Qt::BlockingQueuedConnection);
  }

  // Reads the nodes of the mice attached now, on the reading thread, and
  // watches the desktop only when none of them can be read.
  void Follow() {
    std::set<std::string> mice_read;
    OnReadingThread([this, &mice_read] {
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
        readers_.emplace(
            node, NodeReader{mouse, std::make_unique<EvdevMoveReader>(
                                        opened, [this](std::int64_t counter) { Moved(counter); },
                                        [this] { NodeGone(); })});
      }
      for (const auto& [node, reader] : readers_) mice_read.insert(reader.mouse);
    });
    if (!mice_read.empty()) {
      desktop_.reset();
      source_ = {RateSource::Kind::kEvdev, static_cast<int>(mice_read.size())};
      return;
    }
    if (!desktop_ && parts_.watch_desktop) desktop_ = parts_.watch_desktop(on_move_);
    source_ = desktop_ ? RateSource{RateSource::Kind::kXInput, 0} : RateSource{};
  }

  void Refresh() {
    const RateSource before = source_;
    Follow();
    if (source_ != before && on_source_changed_) on_source_changed_();
  }

  // On the reading thread: a move is kept, and handed over with the others
  // of its stretch.
  void Moved(std::int64_t counter) {
    const std::lock_guard lock(moves_mutex_);
    moves_.push_back(counter);
    if (hand_over_pending_) return;
    hand_over_pending_ = true;
    QTimer::singleShot(kMovesHandedOverEvery, reading_context_, [this] {
      QMetaObject::invokeMethod(
          &guard_, [this] { HandOverMoves(); }, Qt::QueuedConnection);
    });
  }

  // On the user-interface thread: every move since the last, in order.
  void HandOverMoves() {
    {
      const std::lock_guard lock(moves_mutex_);
      handed_.swap(moves_);
      hand_over_pending_ = false;
    }
    for (const std::int64_t counter : handed_) on_move_(counter);
    handed_.clear();
  }

  // On the reading thread, inside the reader's own wake-up: it is dropped
  // afterwards, from the user-interface thread.
  void NodeGone() {
    QMetaObject::invokeMethod(
        &guard_,
        [this] {
          if (cleanup_pending_) return;
          cleanup_pending_ = true;
          QTimer::singleShot(0, &guard_, [this] {
            cleanup_pending_ = false;
            // Moves read before the node went come first.
            HandOverMoves();
            Refresh();
          });
        },
        Qt::QueuedConnection);
  }

  MouseHookParts parts_;
  MoveHandler on_move_;
  std::function<void()> on_source_changed_;
  // The readers and what they gather, on the reading thread.
  QThread reading_;
  QObject* reading_context_ = new QObject;     // goes with the thread
  std::map<std::string, NodeReader> readers_;  // by event node
  std::set<std::string> failed_;               // nodes that could no longer be read
  std::mutex moves_mutex_;
  std::vector<std::int64_t> moves_;
  bool hand_over_pending_ = false;
  std::vector<std::int64_t> handed_;
  // On the user-interface thread.
  std::unique_ptr<MotionWatch> desktop_;
  RateSource source_;
  bool cleanup_pending_ = false;
  // Queued hand-overs and clean-ups die with the hook.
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
  if (!parts.mice) {
    const char* source = std::getenv(kRateSourceVariable);
    const bool desktop_only = source != nullptr && std::string_view(source) == "desktop";
    parts.mice = [desktop_only] {
      return desktop_only ? std::vector<PresentMouse>{} : AttachedMice();
    };
  }
  if (!parts.open_node) parts.open_node = OpenEventNodeForHook;
  if (!parts.watch_desktop) parts.watch_desktop = WatchXInputRawMotion;
  return std::make_unique<DesktopMouseHook>(std::move(parts), std::move(on_move),
                                            std::move(on_source_changed));
}

}  // namespace mqt
