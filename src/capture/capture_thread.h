#pragma once

#include <QThread>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/capture_device_channel.h"
#include "capture/capture_loop.h"
#include "capture/report_combiner.h"
#include "capture/stamp_guard.h"

namespace mqt {

class Prompter;

// What both capture threads share: the capture loop on a thread of its own,
// a fast mouse's reports combined per millisecond before its owner sees them,
// the blocking hand-over of steps to the user-interface thread for an owner
// that needs one (HandOver), and message boxes. A capture thread never
// touches a widget itself.
//
// The records go to the owner together, in order, some 10 ms of them at a
// time (kHandOverEvery), rather than one step each: a fast mouse makes a
// thousand records a second, and an owner that hands them to the windows
// wakes them and waits until they have run each step. A record waits
// at most that long, or until the device has been quiet for a wait step. An
// owner that ends the capture at a record of a hand-over ends it as if the
// records had come one at a time: the reports read after the one that made
// that record are taken back (OwnerReportsTakenBack), and the outcome counts
// what had been combined and left out up to that report.
//
// Create it on the user-interface thread (the hand-overs run on the thread
// the object was created on), give it its settings and the device handle,
// then start() it. When its loop has finished and the finish step has run, it
// frees itself (deleteLater on finished): keep a QPointer to it, which turns
// null then, so nothing ever touches a thread that has ended. A derived
// class ends a running thread in its own destructor (StopAndWait()), before
// the members its owner steps use are gone.
class CaptureThread : public QThread, protected CaptureLoopOwner {
 public:
  // The pause after a read that completed at once with no further report waiting.
  static constexpr std::chrono::microseconds kPauseAfterRead{1000};
  // Records are handed over once they span this much of the mouse's time or
  // have waited this long, whichever comes first.
  static constexpr std::chrono::milliseconds kHandOverEvery{10};
  // ... and at the latest once this many wait, whatever their stamps say.
  static constexpr std::size_t kMostHandedOver = 256;

  // Message boxes go through `prompter` with `message_caption` as caption.
  explicit CaptureThread(Prompter& prompter, std::string message_caption = {});
  ~CaptureThread() override;

  // The open device handle from OpenCaptureDevice; the thread owns and closes it.
  void SetDevice(std::unique_ptr<CaptureDeviceChannel> device) { device_ = std::move(device); }
  // For benchmarks and fast tests; 0 removes the pause.
  void SetPauseAfterRead(std::chrono::microseconds pause) { pause_ = pause; }

  // The stop command: sets the terminate request. The loop sees it after the
  // record in hand or the wait step under way (kStopCheckStep), whether or not
  // the mouse keeps moving.
  void RequestStop() { requestInterruption(); }

  // For closing the program during a capture, on the user-interface thread:
  // ends the capture at the next record or wait step, runs no further
  // hand-over step (the windows may be going away), and returns true when
  // the thread has ended. Never blocks on the capture thread's hand-over:
  // called from inside one of this thread's own steps (a message box of its
  // completion whose event loop closes the window), it cannot wait for the
  // step below it and returns false at once; the thread ends as soon as that
  // step returns, and frees itself. Do not delete it then.
  bool StopAndWait();
  // True while one of this thread's hand-over steps runs on the
  // user-interface thread: the thread cannot be waited for from inside it.
  bool InHandOver() const { return in_hand_over_; }

  // How the loop ended, and whether reports were combined; valid once the
  // thread has finished.
  const CaptureOutcome& outcome() const { return outcome_; }
  // Reports read from the device so far, from any thread.
  std::int64_t ReportsRead() const { return reports_read_.load(std::memory_order_relaxed); }

 protected:
  // Runs `step` on the user-interface thread and returns when it has run.
  // Does nothing once StopAndWait() was called.
  void HandOver(const std::function<void()>& step);

  // The owner steps of the two kinds of capture thread, called on the capture
  // thread. The records step gets the records of the ReportCombiner, never
  // the mouse's own reports (those come to OwnerReportRead()), several at a
  // time in the order they were made. It hands its work over with HandOver()
  // (once for all of them) and returns how many it took: all, or fewer to end
  // the capture at the first one it did not take (which, had the records come
  // one at a time, would have ended it right there). 0 when the hand-over did
  // not run. It is not called any more once StopAndWait() has begun. The
  // records still held when the loop ends reach it before the finish step.
  // The finish step runs once, after the device was closed, also after a
  // failed start request (outcome.end == CaptureEnd::StartFailed) and after
  // StopAndWait(); outcome.combining tells what became of the reports.
  virtual std::size_t OwnerRecordsStep(std::span<const CombinedRecord> records) = 0;
  virtual void OwnerFinishStep(const CaptureOutcome& outcome) = 0;
  // On the capture thread, every report as the mouse sent it, before it is
  // combined or the records step has seen it: what a saved recording keeps.
  virtual void OwnerReportRead(const CaptureRecord& /*report*/) {}
  // The owner ended the capture at a record made once `reports` reports had
  // been read: the reports read after those are taken back, as if they had
  // never come (they were read only because the records went over together).
  virtual void OwnerReportsTakenBack(std::int64_t /*reports*/) {}
  // On the capture thread, after a wait step in which nothing arrived.
  virtual void OwnerQuietStep() {}
  // Hands the records made so far over now, for an owner that is about to
  // look at what its records step left; false once the owner has ended the
  // capture.
  bool HandOverRecordsNow() { return PassRecordsOn(); }
  // Whether the capture's message boxes wait on the user-interface thread
  // (true) or go to the prompter on the capture thread itself, for an owner
  // whose prompter only passes the text on and never waits for the window.
  virtual bool MessagesWaitForWindow() const { return true; }
  // Set once StopAndWait() was called: the windows may be going away.
  bool Abandoned() const { return abandoned_; }

 private:
  void run() override;

  // `report` is one report as the mouse sent it.
  bool RecordStep(const CaptureRecord& report) final;
  void FinishStep(const CaptureOutcome& outcome) final;
  bool TerminateRequested() final { return isInterruptionRequested(); }
  void ShowMessage(std::string_view text) final;
  void PauseAfterRead() final;
  bool QuietStep() final;
  // Hands the records in ready_ to the owner; false once it ended the capture.
  bool PassRecordsOn();
  // Whether the records in ready_ are to go over now.
  bool HandOverDue() const;
  // Notes, for the records the last step added to ready_, what had been read
  // when they were made.
  void NoteMade(std::size_t before);
  // The outcome's counts of what was combined and left out: as they stood at
  // the record the owner ended the capture at, if it did.
  void CountInto(CaptureOutcome& outcome) const;

  // What had been read and done when a record was made.
  struct Made {
    std::int64_t reports = 0;
    ReportCombining combining;
    std::int64_t broken_stamps = 0;
  };
  // A failed read, lost reports and a fast mouse's combining, for the log.
  static void NoteOutcome(const CaptureOutcome& outcome);

  Prompter& prompter_;
  std::string message_caption_;
  std::unique_ptr<CaptureDeviceChannel> device_;
  std::chrono::microseconds pause_ = kPauseAfterRead;
  std::atomic<bool> abandoned_{false};
  // On the user-interface thread, while a hand-over step runs there.
  bool in_hand_over_ = false;
  std::atomic<std::int64_t> reports_read_{0};
  StampGuard stamp_guard_;
  std::vector<CaptureRecord> guarded_;
  ReportCombiner combiner_;
  // The records waiting for their hand-over, what was read when each was
  // made, and when the first of them was made.
  std::vector<CombinedRecord> ready_;
  std::vector<Made> made_;
  std::chrono::steady_clock::time_point first_ready_;
  std::int64_t reports_taken_ = 0;  // reports given to OwnerReportRead()
  bool owner_ended_ = false;
  std::optional<Made> ended_at_;  // where the owner ended the capture
  CaptureOutcome outcome_;
};

// What both starters do once a capture is created: give it the device and
// its pause, and start it. Without a device the capture is deleted at once and
// nothing is started (null).
template <class Capture>
Capture* StartCapture(Capture* capture, std::unique_ptr<CaptureDeviceChannel> device,
                      std::chrono::microseconds pause_after_read) {
  if (!device) {
    delete capture;
    return nullptr;
  }
  capture->SetDevice(std::move(device));
  capture->SetPauseAfterRead(pause_after_read);
  capture->start();
  return capture;
}

}  // namespace mqt
