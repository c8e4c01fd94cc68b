/*
 * Builds the seven windows, each one into its owner in StationWindowSet and straight away into the
 * context's raw pointers, then shows the main window and runs the message loop. Failures reach the
 * operator through the Prompter: a second copy, a missing single-instance lock, and any exception
 * while the windows are built, which ends the start before the loop. StationApplication wraps
 * every event dispatch, so an exception from a handler goes to the display set by
 * SetExceptionDisplay and the event counts as unhandled.
 */
#include "shell/station_start.h"

#include <exception>
#include <utility>

#include "base/prompter.h"
#include "shell/about_box.h"
#include "shell/driver_warning.h"
#include "shell/expert_console.h"
#include "shell/main_window.h"
#include "shell/progress_banner.h"
#include "shell/splash_window.h"
#include "shell/station_context.h"
#include "shell/zoom_hint.h"

namespace mqt {

StationWindowSet::StationWindowSet() = default;

StationWindowSet::~StationWindowSet() = default;

// The pointers follow the order of StationWindowList's members, so each one lands in its own
// field.
StationWindows StationWindowSet::Pointers() const {
  return {MainForm.get(),  FirstForm.get(), AboutBox.get(),   ProgressForm.get(),
          AlarmForm.get(), Expert.get(),    EnlargeForm.get()};
}

int RefuseSecondCopy(Prompter& prompter) {
  prompter.MessageBox("Program had been start", "Verify", MsgButtons::Ok, MsgIcon::Error);
  return -1;
}

void WarnNoSingleInstanceCheck(Prompter& prompter, const std::string& reason) {
  // Before the language file is open, like the refusal of a second copy.
  prompter.MessageBox(
      "The station cannot tell whether another copy of it is running:\n" + reason +
          "\nMake sure that only one copy runs; two copies would share one capture driver.",
      "Verify", MsgButtons::Ok, MsgIcon::Warning);
}

void ShowException(Prompter& prompter, const std::string& title, const std::string& message) {
  prompter.MessageBox(message, title, MsgButtons::Ok, MsgIcon::Error);
}

namespace {

// Creates one window into its owner and links it into the context at once,
// so the windows created after it can reach it.
template <class Window, class... Args>
Window* Create(WindowOwner<Window>& owner, Window*& link, Args&&... args) {
  // If a constructor throws, the owner and its link keep their earlier values. The windows built
  // before stay reachable and the failing one stays null.
  owner = std::make_unique<Window>(std::forward<Args>(args)...);
  link = owner.get();
  return link;
}

void CreateWindows(StationContext& context, StationWindowSet& windows) {
  StationWindows& w = context.windows;
  // The main window comes first because its constructor opens the language file and sets
  // active_language, which every later context.Form() copies.
  TMainForm* main_form = Create(windows.MainForm, w.MainForm, context);

  TFirstForm::Services splash{
      *context.prompter, *context.runner,
      [&context](std::string_view path) { return context.Expand(std::string(path)); },
      [main_form] { main_form->Entered(); },
      [&context](const std::string& title) { context.application_title = title; }};
  Create(windows.FirstForm, w.FirstForm, context.Form(), splash);
  Create(windows.AboutBox, w.AboutBox, context.Form(), *context.shell);
  Create(windows.ProgressForm, w.ProgressForm, context);
  Create(windows.AlarmForm, w.AlarmForm, context.Form(), *context.settings, *context.prompter);
  Create(windows.Expert, w.Expert, context);
  Create(windows.EnlargeForm, w.EnlargeForm, context.Form(), *context.settings, *context.prompter);

  // The console's callbacks reach into the main window, so they are set only after both windows
  // exist. The captured pointer stays valid because the owners destroy the main window last.
  w.Expert->OnWaveRangeChange = [main_form] { main_form->cb_WaveRangeChange(); };
  w.Expert->ChosenEntry = [main_form] { return main_form->ChosenEntry(); };
}

}  // namespace

int StartStation(StationContext& context, StationWindowSet& windows,
                 const std::function<int()>& message_loop) {
  try {
    CreateWindows(context, windows);
  } catch (const std::exception& e) {
    ShowException(*context.prompter, context.application_title, e.what());
    return 0;
  } catch (...) {
    // A non-standard exception is shown with an empty message.
    ShowException(*context.prompter, context.application_title, "");
    return 0;
  }
  windows.MainForm->showMaximized();
  message_loop();
  return 0;
}

StationApplication::StationApplication(int& argc, char** argv) : QApplication(argc, argv) {}

void StationApplication::SetExceptionDisplay(
    std::function<void(const std::string& message)> display) {
  display_ = std::move(display);
}

bool StationApplication::notify(QObject* receiver, QEvent* event) {
  try {
    // An exception from any handler stops here. It is shown if a display is set and dropped
    // otherwise, and the event is reported as not handled (false).
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    if (display_) display_(e.what());
  } catch (...) {
    if (display_) display_("");
  }
  return false;
}

}  // namespace mqt
