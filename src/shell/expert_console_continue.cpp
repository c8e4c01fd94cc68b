#include <QLineEdit>
#include <QPlainTextEdit>

#include "base/prompter.h"
#include "platform/paths.h"
#include "shell/combining_display.h"
#include "shell/expert_console.h"
#include "shell/loss_display.h"
#include "shell/station_context.h"

namespace mqt {
namespace {

// "c:\MouseData.txt" first; where that cannot be written, the station's own
// data folder, so a capture is never lost for want of a drive folder.
std::vector<std::string> DumpPaths(const StationContext& context) {
  if (!context.continue_dump_paths.empty()) return context.continue_dump_paths;
  return {ResolveHostPath("c:\\MouseData.txt"), AppDataFolder() + "MouseData.txt"};
}

}  // namespace

TExpert::~TExpert() {
  // Every continuous capture still running ends with the console; each one's
  // dump file is still saved.
  for (ContinueSession* session : findChildren<ContinueSession*>()) delete session;
}

QPointer<TContinueCapture> TExpert::ContinueCapture() const {
  return continue_session_ ? continue_session_->capture() : QPointer<TContinueCapture>();
}

// Start: a new continuous capture each time; an earlier one keeps running
// until stopped, but Stop reaches only the newest.
void TExpert::Button1Click() {
  const ContinueSessionLinks links{context_.timeline, context_.continue_slot_carry,
                                   *context_.prompter, context_.application_title,
                                   DumpPaths(context_)};
  auto* session =
      new ContinueSession(links, Options(), ChosenMouse ? ChosenMouse() : std::string(), this);
  connect(session, &ContinueSession::intervalLines, AlgmAMemo, &QPlainTextEdit::appendPlainText);
  connect(session, &ContinueSession::ended, this, [this](const CaptureOutcome& outcome) {
    ShowReportCombining(context_, outcome.combining, nullptr, AlgmAMemo);
    ShowCaptureLosses(context_, outcome.losses, AlgmAMemo);
  });
  const std::string refusal =
      session->Start(context_.open_capture_device, context_.capture_pause_after_read);
  if (!refusal.empty()) {
    context_.prompter->MessageBox(refusal, context_.application_title, MsgButtons::Ok,
                                  MsgIcon::Error);
  }
  // No device: nothing started and nothing said.
  if (!session->Running()) {
    delete session;
    return;
  }
  continue_session_ = session;
}

// Stop before any Start, or after the capture has ended and freed itself,
// finds no capture and does nothing.
void TExpert::Button2Click() {
  if (continue_session_) continue_session_->Stop();
}

}  // namespace mqt
