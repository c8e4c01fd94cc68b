#pragma once

#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "capture/capture_thread.h"
#include "capture/continue_dump.h"
#include "capture/dump_file.h"
#include "capture/sample_timeline.h"

namespace mqt {

class Prompter;

// What a continuous capture works on besides its slot length. The slot carry
// is its own process-wide one, never the test capture's.
struct ContinueCaptureLinks {
  // The process-wide timeline: reset at creation, as a test capture does,
  // and left alone afterwards.
  SampleTimeline& timeline;
  SlotCarry& slot_carry;
  // Appends interval lines to the expert console's AlgmAMemo: those of the
  // records of one hand-over, one line each, joined by newlines.
  std::function<void(std::string_view)> add_interval_lines;
  Prompter& prompter;
  std::string message_caption;
  // Host paths of the dump file, tried in order: "c:\MouseData.txt" first,
  // then a place the operator can still reach.
  std::vector<std::string> dump_paths;
  // Told on the user-interface thread how the capture ended, after the dump
  // file was finished (what it lost included); may be empty.
  std::function<void(const CaptureOutcome&)> capture_ended;
};

// The continuous capture: the capture loop with record dump as its
// per-record step (on the user-interface thread, several records at a time,
// their interval lines appended together); the dump lines are written to the
// dump file on this thread as they come, and the file is finished as the
// finish step. A fast mouse's reports reach the dump combined per
// millisecond, each line with the number of reports in it.
class TContinueCapture final : public CaptureThread {
 public:
  TContinueCapture(const ContinueCaptureLinks& links, std::int32_t slot_length);
  ~TContinueCapture() override;

  // Read only between hand-overs or after the end.
  const RecordDump& dump() const { return dump_; }

 private:
  std::size_t OwnerRecordsStep(std::span<const CombinedRecord> records) override;
  void OwnerFinishStep(const CaptureOutcome& outcome) override;
  void OwnerQuietStep() override { dump_file_.Flush(); }
  void ReportDumpFile(const DumpSaveResult& saved);

  // The interval lines and dump entries of the records being dumped.
  std::string lines_;
  std::vector<DumpEntry> entries_;
  std::function<void(std::string_view)> add_interval_lines_;
  RecordDump dump_;
  DumpFileWriter dump_file_;
  Prompter& prompter_;
  std::string message_caption_;
  std::function<void(const CaptureOutcome&)> capture_ended_;
};

struct ContinueCaptureStart {
  QPointer<TContinueCapture> thread;
  // Why the slot length was refused, for the operator; "" otherwise.
  std::string refusal;
};

// Start: refuses a slot length below 1, creates the capture, gives it the
// device and starts it. Without a device nothing is started and nothing said.
ContinueCaptureStart StartContinueCapture(
    const ContinueCaptureLinks& links, std::int32_t slot_length,
    std::unique_ptr<CaptureDeviceChannel> device,
    std::chrono::microseconds pause_after_read = CaptureThread::kPauseAfterRead);

}  // namespace mqt
