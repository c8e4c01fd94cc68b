#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "base/device_entry.h"
#include "base/prompter.h"
#include "platform/paths.h"
#include "shell/combining_display.h"
#include "shell/expert_console.h"
#include "shell/loss_display.h"
#include "shell/station_context.h"

namespace mqt {
namespace {

std::vector<std::string> DumpPaths(const StationContext& context) {
  if (!context.continue_dump_paths.empty()) return context.continue_dump_paths;
  return DefaultDumpPaths();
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

// Start: one continuous capture at a time, of the chosen mouse, which must
// carry the capture filter (without it the capture would record nothing).
void TExpert::Button1Click() {
  if (continue_session_ && continue_session_->Running()) return;
  const std::string entry = ChosenEntry ? ChosenEntry() : std::string();
  const auto tell = [this](const std::string& text) {
    context_.prompter->MessageBox(text, context_.application_title, MsgButtons::Ok,
                                  MsgIcon::Warning);
  };
  if (entry.empty()) return tell(context_.Text("MsgValidDev"));
  const ChosenMouse mouse = ChosenMouseOf(entry);
  if (!IsFilterDescription(mouse.description)) {
    std::string text = context_.Text("MsgContinueNoFilter");
    if (const std::size_t at = text.find("%1"); at != std::string::npos) {
      text.replace(at, 2, entry);
    }
    return tell(text);
  }
  const ContinueSessionLinks links{context_.timeline, context_.continue_slot_carry,
                                   *context_.prompter, context_.application_title,
                                   DumpPaths(context_)};
  auto* session = new ContinueSession(links, Options(), mouse.instance_id, this);
  connect(session, &ContinueSession::intervalLines, AlgmAMemo, &QPlainTextEdit::appendPlainText);
  connect(session, &ContinueSession::ended, this, [this](const CaptureOutcome& outcome) {
    Button1->setEnabled(true);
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
  Button1->setEnabled(false);
}

// Stop before any Start, or after the capture has ended and freed itself,
// finds no capture and does nothing.
void TExpert::Button2Click() {
  if (continue_session_) continue_session_->Stop();
}

}  // namespace mqt
