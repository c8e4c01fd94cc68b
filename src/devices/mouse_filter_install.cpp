#include "devices/mouse_filter_install.h"

#include <algorithm>

#include "base/device_entry.h"
#include "base/extract_field.h"
#include "base/file_store.h"
#include "base/inf_text.h"
#include "base/log_note.h"
#include "base/printable_text.h"
#include "devices/device_list_refresh.h"
#include "devices/device_services.h"
#include "devices/device_window.h"
#include "devices/inf_edit.h"
#include "devices/restart_computer.h"

namespace mqt {
namespace {

constexpr char kNotInstalled[] = "\nThe capture filter was not installed.";

}  // namespace

FilterStep MouseFilterInstall::PrepareMouseFilter(bool consent_given) {
  const ChosenMouse mouse = ChosenMouseOf(CurrentDeviceEntry(services_.window));
  if (IsFilterDescription(mouse.description)) return {};

  consent_given_ = consent_given;
  if (!consent_given) {
    const MsgResult answer = services_.prompter.MessageBox(services_.text("MsgMouDriverA"),
                                                           services_.text("MsgMouDriverB"),
                                                           MsgButtons::YesNo, MsgIcon::None);
    // A mouse without the filter sends the capture nothing: a test started on
    // it would wait for ever. No means no test.
    if (answer != MsgResult::Yes) return Cancel({});
  }

  usb_ = ExtractField(mouse.instance_id, '\\', 0) == "HID";
  inf_path_ = usb_ ? services_.paths.usb_filter_inf : services_.paths.ps2_filter_inf;
  const std::string shown = PrintableText(inf_path_);
  if (!services_.files.Exists(inf_path_)) return Cancel("Lost inf file\n" + shown + kNotInstalled);

  const FileRead file = services_.files.Read(inf_path_);
  if (!file.ok())
    return Cancel("Cannot read inf file\n" + shown + ": " + file.reason + kNotInstalled);
  // The file is written back in its own encoding and line ends; one it
  // cannot keep is left untouched.
  auto decoded = DecodeInfText(file.bytes);
  if (const auto* why = std::get_if<std::string>(&decoded)) {
    return Cancel("Cannot edit inf file\n" + shown + ": its encoding cannot be kept (" + *why +
                  ")" + kNotInstalled);
  }
  InfText& text = std::get<InfText>(decoded);
  const bool inserted =
      usb_ ? InsertInfLine(text, kUsbModelLineIndex, UsbModelLine(mouse.hardware_id))
           : InsertInfLine(text, kPs2ModelLineIndex, Ps2ModelLine(mouse.hardware_id));
  if (!inserted) return Cancel("Damaged inf file\n" + shown + kNotInstalled);
  if (std::string error; !services_.files.Write(inf_path_, EncodeInfText(text), error)) {
    return Cancel("Cannot write inf file\n" + error + kNotInstalled);
  }

  instance_id_ = mouse.instance_id;
  hardware_id_ = mouse.hardware_id;
  phase_ = Phase::kUpdate;
  return {FilterStep::Outcome::kWait, kInfSettleDelay};
}

FilterStep MouseFilterInstall::ContinueMouseFilter(bool nb_mode) {
  switch (phase_) {
    case Phase::kUpdate:
      if (usb_) {
        UpdateUsbMouse();
      } else if (StartDeviceConsoleTool()) {
        phase_ = Phase::kToolRunning;
        tool_waited_ = std::chrono::milliseconds{0};
        return {FilterStep::Outcome::kWait, kToolPollInterval};
      }
      return Relist();
    case Phase::kToolRunning: {
      const std::optional<int> exit_code = tool_->ExitCode();
      tool_waited_ += kToolPollInterval;
      if (!exit_code && tool_waited_ < kToolWaitLimit) {
        return {FilterStep::Outcome::kWait, kToolPollInterval};
      }
      ToolEnded(exit_code);
      return Relist();
    }
    case Phase::kRelist:
      phase_ = Phase::kNone;
      RefreshDeviceList(services_, nb_mode);
      ReselectDevice(services_.window, instance_id_);
      return {};
    case Phase::kNone:
      break;
  }
  return {};
}

FilterStep MouseFilterInstall::Relist() {
  tool_.reset();
  StartListingScript(services_);
  phase_ = Phase::kRelist;
  return {FilterStep::Outcome::kWait, kListAfterInstallDelay};
}

FilterStep MouseFilterInstall::Cancel(const std::string& message) {
  if (message.empty()) {
    LogNote(LogArea::kDriver, LogLevel::kInfo, "capture filter declined: no test");
  } else {
    std::string note = "capture filter not installed: " + message;
    std::replace(note.begin(), note.end(), '\n', ' ');
    LogNote(LogArea::kDriver, LogLevel::kWarning, note);
    services_.prompter.MessageBox(message, "Message", MsgButtons::Ok, MsgIcon::Error);
  }
  services_.window.SetIdleControls();
  phase_ = Phase::kNone;
  return {FilterStep::Outcome::kCancelled, std::chrono::milliseconds{0}};
}

void MouseFilterInstall::UpdateUsbMouse() {
  const std::int32_t result = services_.driver_setup.cmdUpdate(inf_path_, hardware_id_);
  if (result == kCmdUpdateOk) {
    if (!consent_given_) ShowPlainMessage(services_.prompter, services_.text("MsgMouInstallOK"));
  } else if (result == kCmdUpdateFailed) {
    // A cause the library can name (the state file cannot be written, the INF
    // names no model) is no matter of replugging the mouse.
    const std::string cause = services_.driver_setup.LastError();
    ShowPlainMessage(services_.prompter,
                     cause.empty() ? services_.text("MsgMouInstallFail")
                                   : services_.text("MsgMouInstallFailCause") + "\n" + cause);
  }
}

bool MouseFilterInstall::StartDeviceConsoleTool() {
  const std::string command = "\"" + services_.paths.device_console_tool + "\" -r update \"" +
                              inf_path_ + "\" \"" + hardware_id_ + "\"";
  tool_ = services_.runner.StartWatched(command, /*hidden=*/false);
  if (tool_) return true;
  // A tool that did not start installed nothing; "Install ok" would be false.
  ShowPlainMessage(services_.prompter, services_.text("MsgMouInstallFailCause") + "\n" +
                                           PrintableText(services_.paths.device_console_tool) +
                                           ": could not be started");
  return false;
}

void MouseFilterInstall::ToolEnded(std::optional<int> exit_code) {
  const std::string tool = PrintableText(services_.paths.device_console_tool);
  if (exit_code != 0) {
    // A failed or hanging tool installed nothing: no restart is offered for it.
    const std::string how = exit_code ? "ended with exit code " + std::to_string(*exit_code)
                                      : "has not finished after " +
                                            std::to_string(kToolWaitLimit.count() / 1000) + " s";
    LogNote(LogArea::kDriver, LogLevel::kWarning,
            "capture filter not installed: " + tool + ": " + how);
    ShowPlainMessage(services_.prompter,
                     services_.text("MsgMouInstallFailCause") + "\n" + tool + ": " + how);
    return;
  }
  // No is the default: one stray Enter must not restart the computer.
  const MsgResult answer =
      services_.prompter.MessageBox("Install ok\nYou must restart the PC. Now?", "Message",
                                    MsgButtons::YesNoDefaultNo, MsgIcon::None);
  if (answer == MsgResult::Yes) RestartComputer(services_.restarter);
}

}  // namespace mqt
