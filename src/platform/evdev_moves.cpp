#include "platform/evdev_moves.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <ctime>

namespace mqt {
namespace {

std::int64_t Nanoseconds(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

}  // namespace

EvdevMoveReader::EvdevMoveReader(OpenedEventNode node, MoveHandler on_move,
                                 std::function<void()> on_gone)
    : fd_(node.fd), on_move_(std::move(on_move)), on_gone_(std::move(on_gone)) {
  // Wall-clock stamps are moved onto the monotonic clock by the distance of
  // the two now; only differences of stamps matter to a rate.
  if (!node.monotonic)
    stamp_offset_ns_ = Nanoseconds(CLOCK_MONOTONIC) - Nanoseconds(CLOCK_REALTIME);
  // Drain() reads until nothing waits, which a blocking read would not tell.
  const int flags = ::fcntl(fd_, F_GETFL);
  if (flags >= 0) ::fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
  notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Drain(); });
  rest_ = std::make_unique<QTimer>();
  rest_->setTimerType(Qt::PreciseTimer);
  rest_->setInterval(kRest);
  QObject::connect(rest_.get(), &QTimer::timeout, [this] { Drain(); });
}

EvdevMoveReader::~EvdevMoveReader() {
  // The notifier watches the descriptor: it goes first.
  notifier_.reset();
  rest_.reset();
  if (fd_ >= 0) ::close(fd_);
}

void EvdevMoveReader::Drain() {
  if (gone_) return;
  // A bounded share per wake-up, so a flood from one mouse never holds up
  // the windows; the notifier or the rest wakes it again while data waits.
  bool read_any = false;
  for (int reads = 0; reads < 16; ++reads) {
    const ssize_t got = events_.ReadFrom(fd_);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
      if (read_any) {
        // Read out: rest a moment, then read what came meanwhile, without a
        // wake-up for each frame. The kernel holds several milliseconds of a
        // mouse's frames, and each keeps its own stamp.
        notifier_->setEnabled(false);
        if (!rest_->isActive()) rest_->start();
      } else {
        // Nothing came during a rest: the mouse is still; wait on the node.
        rest_->stop();
        notifier_->setEnabled(true);
      }
      return;
    }
    if (got <= 0) {
      // Unplugged (ENODEV) or the end of a feed's data: nothing more comes.
      gone_ = true;
      notifier_->setEnabled(false);
      rest_->stop();
      if (on_gone_) on_gone_();
      return;
    }
    read_any = true;
    while (const std::optional<input_event> event = events_.Next()) {
      if (const std::optional<RecordedReport> report = frames_.Feed(*event)) {
        const std::int64_t ns = report->timestamp * (1'000'000'000 / kEvdevFrequency);
        on_move_(ns + stamp_offset_ns_);
      }
    }
  }
}

}  // namespace mqt
