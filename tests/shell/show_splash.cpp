// Shows the splash window (or one of the small dialogs) of one language with
// the pictures of the build, for looking at it under a real X server:
//   show_splash [Language] [--backdrop] [--alarm | --enlarge | --about]
// The backdrop is a plain window behind it, so the shaped outline shows.
#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <cstdio>

#include "base/program_runner.h"
#include "base/prompter.h"
#include "base/settings.h"
#include "base/shell_opener.h"
#include "shell/about_box.h"
#include "shell/driver_warning.h"
#include "shell/splash_window.h"
#include "shell/zoom_hint.h"

namespace {

// Prints each message with its caption and always answers Ok, so a message box never waits for the
// user; InputBox answers nothing, like a cancelled input.
class PrintPrompter : public mqt::Prompter {
 public:
  mqt::MsgResult MessageBox(const std::string& text, const std::string& caption, mqt::MsgButtons,
                            mqt::MsgIcon) override {
    std::printf("[%s] %s\n", caption.c_str(), text.c_str());
    return mqt::MsgResult::Ok;
  }
  std::optional<std::string> InputBox(const std::string&, const std::string&,
                                      const std::string&) override {
    return std::nullopt;
  }
};

// Read gives an empty string for every name, and Write only prints, so a written value is never
// read back.
class MemorySettings : public mqt::Settings {
 public:
  std::string Read(std::string_view) override { return ""; }
  void Write(std::string_view name, std::string_view value) override {
    std::printf("setting %.*s = %.*s\n", int(name.size()), name.data(), int(value.size()),
                value.data());
  }
};

// Prints the target and reports success without opening anything.
class PrintShell : public mqt::ShellOpener {
 public:
  bool Open(const std::string& target) override {
    std::printf("open %s\n", target.c_str());
    return true;
  }
};

// Start reports success without running anything, and StartWatched hands back no program to watch.
class NoRunner : public mqt::ProgramRunner {
 public:
  bool Start(const std::string&, bool) override { return true; }
  std::unique_ptr<mqt::WatchedProgram> StartWatched(const std::string&, bool) override {
    return nullptr;
  }
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  // The first argument is the language unless it is a flag: "show_splash German --alarm" gives
  // German, "show_splash --about" gives English.
  const QString language = args.size() > 1 && !args[1].startsWith("--") ? args[1] : "English";

  // Declared outside the if so that the backdrop lives until main returns.
  QWidget backdrop;
  if (args.contains("--backdrop")) {
    backdrop.setStyleSheet(
        "background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #d8dee6, stop:1 #9fb0c2);");
    backdrop.setGeometry(QGuiApplication::primaryScreen()->geometry());
    backdrop.show();
  }

  PrintPrompter prompter;
  NoRunner runner;
  mqt::FormContext context;
  // Sample texts in place of the language file.
  context.text = [](std::string_view key) -> std::string {
    if (key == "FirstForm->Caption") return "Mouse Moving Quality Test";
    if (key == "AlarmForm->Caption") return "Notice";
    if (key == "MsgCertainDriver")
      return "Before testing, remove or disable any other mouse driver you installed for this "
             "mouse, so that it cannot change the reports the station analyses.";
    if (key == "MsgNoPolling" || key == "MsgNoHint") return "Do not show this again";
    if (key == "MsgOK") return "OK";
    if (key == "MsgClose") return "Close";
    if (key == "Version") return "1.0";
    if (key == "CopyRight") return "Copyright (C) Korvel";
    if (key == "PaintWeb") return "https://www.example.com/";
    return std::string(key);
  };
  context.language = language.toStdString();
  // MQT_BIN_DIR is fixed at build time, so the pictures come from the res folder of the build.
  context.res_folder = MQT_BIN_DIR "/res";
  MemorySettings settings;
  PrintShell shell;
  // The flags are checked in this order, so --alarm wins over --about and --enlarge when several
  // are given.
  if (args.contains("--alarm")) return mqt::TAlarmForm(context, settings, prompter).exec();
  if (args.contains("--about")) return mqt::TAboutBox(context, shell).exec();
  if (args.contains("--enlarge")) {
    mqt::TEnlargeForm hint(context, settings, prompter);
    hint.ShowUnlessSwitchedOff(200, 600);
    // The hint does not run its own loop as the dialogs do, so the application's loop keeps it
    // shown until the program is quit.
    return app.exec();
  }
  // The Services members are, in order, prompter, runner, path mapper, the callback on Enter and
  // the title callback; the mapper and the title callback are left empty.
  mqt::TFirstForm splash(context, {prompter, runner, {}, [] { std::puts("entered"); }, {}});
  const int result = splash.exec();
  std::printf("splash closed: %s\n", result == QDialog::Accepted ? "entered" : "program ends");
  // The exit code is 0 whether the splash was entered or left.
  return 0;
}
