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

#include "base/device_entry.h"
#include "base/driver_setup_library.h"
#include "devices/device_services.h"
#include "platform/device_ids.h"
#include "shell/station_context.h"
#include "support/device_files.h"
#include "support/fake_driver_setup.h"
#include "support/fake_evidence_store.h"
#include "support/fake_file_store.h"
#include "support/fake_open_dialog.h"
#include "support/fake_program_runner.h"
#include "support/fake_prompter.h"
#include "support/fake_restarter.h"
#include "support/fake_retry_clock.h"
#include "support/fake_save_dialog.h"
#include "support/fake_settings.h"
#include "support/fake_shell_opener.h"
#include "support/fake_step_clock.h"

namespace mqt::testing {

// The fakes, a language table and a context that uses them. The program's
// folder is "/station/". The capture driver is present and the listing
// tool's file holds the simulated mouse, bound to the capture filter, so a
// test starts without the filter question.
struct FakeStation {
  FakeSettings settings;
  FakePrompter prompter;
  FakeShellOpener shell;
  FakeProgramRunner runner;
  FakeSaveDialog save_dialog;
  FakeRestarter restarter;
  FakeDriverSetup driver_setup;
  FakeFileStore device_files;
  FakeRetryClock retry_clock;
  // The device steps' timers fire only when the test moves this clock.
  FakeStepClock step_clock;
  FakeEvidenceStore evidence_store;
  FakeOpenDialog open_dialog;
  std::map<std::string, std::string> texts;
  std::vector<std::pair<std::string, std::string>> opened_language_files;
  // What opening a language file gives, by path; "" (it gives texts) for any other.
  std::map<std::string, std::string> language_file_problems;
  // Pictures asked for; each is a plain white picture.
  std::vector<QString> pictures;
  StationContext context;

  FakeStation() {
    context.settings = &settings;
    context.prompter = &prompter;
    context.shell = &shell;
    context.runner = &runner;
    context.save_dialog = &save_dialog;
    context.restarter = &restarter;
    context.driver_setup = &driver_setup;
    context.device_files = &device_files;
    context.retry_clock = &retry_clock;
    context.step_clock = &step_clock;
    context.evidence_store = &evidence_store;
    context.open_dialog = &open_dialog;
    driver_setup.present = {std::string(kCaptureDeviceId)};
    device_files.files[std::string(kDeviceListFile)] =
        DeviceListFile({{std::string(kSimulatedInstanceId), std::string(kUsbFilterDescription)}});
    context.open_language_file = [this](const std::string& path, const std::string& section) {
      opened_language_files.emplace_back(path, section);
      const auto problem = language_file_problems.find(path);
      return problem == language_file_problems.end() ? std::string() : problem->second;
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
