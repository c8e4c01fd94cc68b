/*
 * Runs one continuous capture for the console. Start parses the interval, opens the device when an
 * opener is given, and starts the capture thread with callbacks that re-emit its interval lines
 * and its end as Qt signals. After that, the session deletes itself once the capture object is
 * destroyed. Stop only asks the capture to stop, while Abandon, also run from the destructor, cuts
 * that link and waits for the thread.
 */
#include "session/continue_session.h"

#include <optional>

#include "base/whole_number.h"

namespace mqt {

ContinueSession::ContinueSession(const ContinueSessionLinks& links, ConsoleOptions options,
                                 std::string mouse, QObject* parent)
    : QObject(parent), links_(links), options_(std::move(options)), mouse_(std::move(mouse)) {}

ContinueSession::~ContinueSession() { Abandon(); }

std::string ContinueSession::Start(const DeviceOpener& open_device,
                                   std::chrono::microseconds pause_after_read) {
  const std::optional<std::int32_t> slot_length = WholeNumber(options_.interval_text);
  // A non-integer interval such as "8ms" refuses the start before any device is opened.
  if (!slot_length) return "'" + options_.interval_text + "' is not a valid integer value";
  const ContinueCaptureLinks capture_links{
      links_.timeline,
      links_.slot_carry,
      [this](std::string_view lines) {
        emit intervalLines(QString::fromUtf8(lines.data(), static_cast<qsizetype>(lines.size())));
      },
      links_.prompter,
      links_.message_caption,
      links_.dump_paths,
      [this](const CaptureOutcome& outcome) { emit ended(outcome); }};
  std::unique_ptr<CaptureDeviceChannel> device;
  // Without an opener, the capture is started with no device.
  if (open_device) device = open_device(mouse_);
  const ContinueCaptureStart start =
      StartContinueCapture(capture_links, *slot_length, std::move(device), pause_after_read);
  // A refusal leaves capture_ empty, so Stop and Abandon then do nothing.
  if (!start.refusal.empty()) return start.refusal;
  capture_ = start.thread;
  // Once the capture is gone, so is the session.
  if (capture_) connect(capture_.data(), &QObject::destroyed, this, &QObject::deleteLater);
  return {};
}

void ContinueSession::Stop() {
  if (!capture_.isNull()) capture_->RequestStop();
}

void ContinueSession::Abandon() {
  TContinueCapture* capture = capture_.data();
  if (capture == nullptr) return;
  // Disconnected first, so destroying the capture no longer schedules deleteLater on a session
  // that is already being destroyed.
  disconnect(capture, &QObject::destroyed, this, nullptr);
  // Inside the capture's own hand-over (a message box of it still open) the
  // thread cannot be waited for: it frees itself once that step returns.
  if (capture->StopAndWait()) delete capture;
}

}  // namespace mqt
