#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "capture/continue_capture_thread.h"
#include "session/console_options.h"

namespace mqt {

// What outlives one continuous capture: the process-wide timeline (reset at
// the start, as a test does), the continuous capture's own slot carry, the
// boxes of its dump file, and where the dump goes.
struct ContinueSessionLinks {
  SampleTimeline& timeline;
  SlotCarry& slot_carry;
  Prompter& prompter;
  std::string message_caption;
  // Host paths of the dump file, tried in order.
  std::vector<std::string> dump_paths;
};

// One continuous capture of the expert console, from Start to the finished
// dump file: the mouse and the interval taken once at the start, the dump
// lines reported through intervalLines(), the end through ended(). No widget
// is touched. It frees itself once its capture has ended; deleting it before
// ends the capture (the dump file is still finished).
class ContinueSession final : public QObject {
  Q_OBJECT
 public:
  using DeviceOpener =
      std::function<std::unique_ptr<CaptureDeviceChannel>(const std::string& instance_id)>;

  // `mouse`: the instance ID of the one mouse the capture reads.
  ContinueSession(const ContinueSessionLinks& links, ConsoleOptions options, std::string mouse,
                  QObject* parent = nullptr);
  ~ContinueSession() override;

  // Refuses an interval that is no whole number of at least 1 (nothing
  // changes then); otherwise opens the mouse's capture device and starts the
  // capture. Returns why not, for the operator; "" also when there is no
  // capture device, which nothing says: then Running() stays false.
  std::string Start(const DeviceOpener& open_device,
                    std::chrono::microseconds pause_after_read = CaptureThread::kPauseAfterRead);
  // Asks the capture to end; the dump file is finished as it ends.
  void Stop();
  // Ends a running capture and returns once it is gone; its dump file is
  // still finished, but nothing more is reported. From inside one of the
  // capture's own message boxes it returns at once, and the capture ends and
  // frees itself once the box is closed.
  void Abandon();

  bool Running() const { return !capture_.isNull(); }
  QPointer<TContinueCapture> capture() const { return capture_; }

 signals:
  // Interval lines, as the capture made them: those of the records of one
  // hand-over, one line each, joined by newlines.
  void intervalLines(const QString& lines);
  // The capture ended and its dump file was finished, what it lost included.
  void ended(const CaptureOutcome& outcome);

 private:
  ContinueSessionLinks links_;
  ConsoleOptions options_;
  std::string mouse_;
  QPointer<TContinueCapture> capture_;
};

}  // namespace mqt
