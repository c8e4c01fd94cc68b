#include "capture/continue_capture_thread.h"

#include <optional>

#include "base/prompter.h"

namespace mqt {

TContinueCapture::TContinueCapture(const ContinueCaptureLinks& links, std::int32_t slot_length)
    : CaptureThread(links.prompter, links.message_caption),
      add_interval_lines_(links.add_interval_lines),
      dump_(links.slot_carry, slot_length,
            [this](std::string_view line) {
              if (!lines_.empty()) lines_ += '\n';
              lines_ += line;
            }),
      dump_file_(links.dump_paths),
      prompter_(links.prompter),
      message_caption_(links.message_caption),
      capture_ended_(links.capture_ended) {
  links.timeline.Reset();
}

TContinueCapture::~TContinueCapture() {
  // The loop uses the dump: end it before the members go.
  if (isRunning()) StopAndWait();
}

std::size_t TContinueCapture::OwnerRecordsStep(std::span<const CombinedRecord> records) {
  HandOver([this, records] {
    for (const CombinedRecord& record : records) {
      if (std::optional<DumpEntry> entry = dump_.Dump(record.record, record.combined_reports))
        entries_.push_back(std::move(*entry));
    }
    // One memo append for all of them: a fast mouse dumps a thousand
    // records a second.
    if (!lines_.empty() && add_interval_lines_) add_interval_lines_(lines_);
    lines_.clear();
  });
  // Written here, on the capture thread, while the window goes on.
  for (const DumpEntry& entry : entries_) dump_file_.Add(entry);
  entries_.clear();
  return records.size();
}

void TContinueCapture::OwnerFinishStep(const CaptureOutcome& outcome) {
  // A capture that never started recorded nothing and leaves the old file.
  if (outcome.end != CaptureEnd::StartFailed) ReportDumpFile(dump_file_.Finish());
  if (capture_ended_) HandOver([this, &outcome] { capture_ended_(outcome); });
}

void TContinueCapture::ReportDumpFile(const DumpSaveResult& saved) {
  std::string text;
  MsgIcon icon = MsgIcon::Error;
  if (saved.nothing_captured) {
    // A mouse without the capture filter, or one never moved.
    text =
        "The continuous capture received no report from the mouse, so the dump file is "
        "left as it was.";
    icon = MsgIcon::Warning;
  } else if (saved.failures.empty()) {
    return;
  } else {
    for (const std::string& failure : saved.failures)
      text += "The dump file could not be written: " + failure + "\n";
    if (!saved.written_path.empty())
      text += "The captured lines were saved to " + saved.written_path + " instead.";
    else if (!saved.kept_part.empty())
      text += "The lines captured until then are in " + saved.kept_part +
              "; the previous dump file is unchanged.";
    else
      text += "The captured lines are lost.";
  }
  // Said on the user-interface thread; nothing is said while the program closes.
  HandOver(
      [this, &text, icon] { prompter_.MessageBox(text, message_caption_, MsgButtons::Ok, icon); });
}

ContinueCaptureStart StartContinueCapture(const ContinueCaptureLinks& links,
                                          std::int32_t slot_length,
                                          std::unique_ptr<CaptureDeviceChannel> device,
                                          std::chrono::microseconds pause_after_read) {
  ContinueCaptureStart start;
  if (slot_length < 1) {
    start.refusal = "The interval (ms) must be a whole number of at least 1 millisecond.";
    return start;
  }
  // Creation resets the timeline whether or not the device opens.
  start.thread =
      StartCapture(new TContinueCapture(links, slot_length), std::move(device), pause_after_read);
  return start;
}

}  // namespace mqt
