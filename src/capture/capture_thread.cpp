#include "capture/capture_thread.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMetaObject>

#include <sys/prctl.h>

#include <thread>

#include "base/log_note.h"
#include "base/prompter.h"

namespace mqt {

CaptureThread::CaptureThread(Prompter& prompter, std::string message_caption)
    : prompter_(prompter), message_caption_(std::move(message_caption)) {
  // The thread's name in top and in the benchmark's per-thread costs.
  setObjectName("capture");
  // Free on terminate: the object goes once its run has returned.
  connect(this, &QThread::finished, this, &QObject::deleteLater);
}

CaptureThread::~CaptureThread() {
  // Deleting a thread that still runs would crash the program; end it first.
  if (isRunning()) StopAndWait();
}

void CaptureThread::run() {
  // The pause after a read must be 1 ms, not 1 ms plus the default 50 us
  // timer slack: reports pile up meanwhile.
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  if (!device_) {
    // Started without a device: nothing may be read; the owner still learns
    // that the capture ended.
    outcome_.end = CaptureEnd::StartFailed;
    FinishStep(outcome_);
    return;
  }
  outcome_ = RunCaptureLoop(*device_, *this);
  CountInto(outcome_);
}

void CaptureThread::HandOver(const std::function<void()>& step) {
  if (abandoned_) return;
  QMetaObject::invokeMethod(
      this,
      [this, &step] {
        if (abandoned_) return;
        in_hand_over_ = true;
        step();
        in_hand_over_ = false;
      },
      Qt::BlockingQueuedConnection);
}

bool CaptureThread::RecordStep(const CaptureRecord& report) {
  if (abandoned_ || owner_ended_) return false;
  reports_read_.fetch_add(1, std::memory_order_relaxed);
  OwnerReportRead(report);
  // The owner may have had the records handed over first, and ended there.
  if (owner_ended_) return false;
  ++reports_taken_;
  // A broken stamp stays out of the combining and placement alike.
  stamp_guard_.Add(report, guarded_);
  const std::size_t before = ready_.size();
  for (const CaptureRecord& record : guarded_) combiner_.Add(record, ready_);
  guarded_.clear();
  NoteMade(before);
  if (ready_.empty() || !HandOverDue()) return true;
  return PassRecordsOn();
}

void CaptureThread::NoteMade(std::size_t before) {
  if (ready_.size() == before) return;
  if (before == 0) first_ready_ = std::chrono::steady_clock::now();
  const Made made{reports_taken_, combiner_.combining(), stamp_guard_.BrokenOnFinish()};
  made_.resize(ready_.size(), made);
}

bool CaptureThread::HandOverDue() const {
  if (ready_.size() >= kMostHandedOver) return true;
  const CaptureRecord& first = ready_.front().record;
  const CaptureRecord& last = ready_.back().record;
  if (first.frequency != last.frequency || first.frequency <= 0) return true;
  __extension__ using Wide = __int128;
  const Wide span = Wide{last.timestamp} - first.timestamp;
  if (span * 1000 >= Wide{kHandOverEvery.count()} * first.frequency) return true;
  return std::chrono::steady_clock::now() - first_ready_ >= kHandOverEvery;
}

bool CaptureThread::QuietStep() {
  if (!abandoned_ && !owner_ended_) {
    const std::size_t before = ready_.size();
    combiner_.Quiet(ready_);
    NoteMade(before);
    PassRecordsOn();
  }
  OwnerQuietStep();
  return !owner_ended_;
}

bool CaptureThread::PassRecordsOn() {
  if (!ready_.empty() && !owner_ended_) {
    const std::size_t taken = abandoned_ ? 0 : OwnerRecordsStep(ready_);
    if (taken < ready_.size()) {
      owner_ended_ = true;
      ended_at_ = made_[taken];
      if (!abandoned_) OwnerReportsTakenBack(ended_at_->reports);
    }
  }
  ready_.clear();
  made_.clear();
  return !owner_ended_;
}

void CaptureThread::CountInto(CaptureOutcome& outcome) const {
  outcome.combining = ended_at_ ? ended_at_->combining : combiner_.combining();
  outcome.losses.broken_stamps = ended_at_ ? ended_at_->broken_stamps : stamp_guard_.broken();
}

void CaptureThread::FinishStep(const CaptureOutcome& outcome) {
  // What the combiner still holds was read before the end: it counts too.
  if (!owner_ended_ && outcome.end != CaptureEnd::StartFailed) {
    const std::size_t before = ready_.size();
    combiner_.Finish(ready_);
    NoteMade(before);
    PassRecordsOn();
  }
  stamp_guard_.Finish();
  CaptureOutcome finished = outcome;
  CountInto(finished);
  NoteOutcome(finished);
  // Runs even after StopAndWait(): a finish step on the capture thread itself
  // (the continuous capture's dump file) still has its data; hand-overs are
  // skipped by HandOver().
  OwnerFinishStep(finished);
}

void CaptureThread::NoteOutcome(const CaptureOutcome& outcome) {
  if (outcome.end == CaptureEnd::ReadFailed || outcome.end == CaptureEnd::CompletionFailed) {
    LogNote(LogArea::kCapture, LogLevel::kWarning,
            "capture ended by a failed read: " + outcome.detail);
  }
  if (const CaptureLosses& lost = outcome.losses; lost.Total() > 0) {
    LogNote(LogArea::kCapture, LogLevel::kWarning,
            std::to_string(lost.Total()) +
                " reports lost: " + std::to_string(lost.dropped_by_system) +
                " dropped by the system, " + std::to_string(lost.queue_overflow) +
                " found the queue full, " + std::to_string(lost.malformed) + " malformed, " +
                std::to_string(lost.broken_stamps) + " with broken timestamps");
  }
  if (const ReportCombining& fast = outcome.combining; fast.combined) {
    LogNote(LogArea::kCapture, LogLevel::kInfo,
            "fast mouse at " + std::to_string(fast.measured_rate_hz) +
                " Hz: " + std::to_string(fast.reports) + " reports combined into " +
                std::to_string(fast.records) + " records of a millisecond");
  }
}

void CaptureThread::ShowMessage(std::string_view text) {
  if (!MessagesWaitForWindow()) {
    if (!abandoned_) {
      prompter_.MessageBox(std::string(text), message_caption_, MsgButtons::Ok, MsgIcon::None);
    }
    return;
  }
  HandOver([this, text] {
    prompter_.MessageBox(std::string(text), message_caption_, MsgButtons::Ok, MsgIcon::None);
  });
}

// A plain sleep: the pause comes only when no report waits, and whatever
// piles up meanwhile is read at once after it, without a pause, and placed by
// its timestamp. Spinning out the kernel's overshoot cost up to a third of a
// core on a busy machine and gained nothing.
void CaptureThread::PauseAfterRead() {
  if (pause_.count() > 0) std::this_thread::sleep_for(pause_);
}

bool CaptureThread::StopAndWait() {
  abandoned_ = true;
  requestInterruption();
  // The capture thread waits for the step this call is inside of.
  if (in_hand_over_) return false;
  // A hand-over already queued to this thread is run here, as a no-op, so the
  // capture thread is released instead of waiting for an event loop.
  while (!wait(QDeadlineTimer(5))) QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
  return true;
}

}  // namespace mqt
