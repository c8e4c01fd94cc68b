#pragma once

// A station context wired to the fakes of the operator-visible side effects,
// for window tests.

#include <QPixmap>
#include <QString>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shell/station_context.h"
#include "support/fake_program_runner.h"
#include "support/fake_prompter.h"
#include "support/fake_settings.h"
#include "support/fake_shell_opener.h"

namespace mqt::testing {

// The fakes, a language table and a context that uses them. The program's
// folder is "/station/".
struct FakeStation {
  FakeSettings settings;
  FakePrompter prompter;
  FakeShellOpener shell;
  FakeProgramRunner runner;
  std::map<std::string, std::string> texts;
  std::vector<std::pair<std::string, std::string>> opened_language_files;
  // Pictures asked for; each is a plain white picture.
  std::vector<QString> pictures;
  StationContext context;

  FakeStation() {
    context.settings = &settings;
    context.prompter = &prompter;
    context.shell = &shell;
    context.runner = &runner;
    context.open_language_file = [this](const std::string& path, const std::string& section) {
      opened_language_files.emplace_back(path, section);
    };
    context.lookup = [this](const std::string& key) {
      const auto it = texts.find(key);
      return it == texts.end() ? std::string() : it->second;
    };
    context.expand_path = [](const std::string& path) {
      return path.rfind(".\\", 0) == 0 ? "/station/" + path.substr(2) : path;
    };
    context.res_folder = "/station/res";
    context.load_picture = [this](const QString& path) {
      pictures.push_back(path);
      QPixmap picture(64, 48);
      picture.fill(Qt::white);
      return picture;
    };
  }
};

}  // namespace mqt::testing
