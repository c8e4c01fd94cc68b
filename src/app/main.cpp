// The station: wires the real platform into the windows and starts them.
#include <QScreen>
#include <QSysInfo>

#include "app/score_echo.h"
#include "base/capture_device_channel.h"
#include "platform/capture_driver/bound_mice_provider.h"
#include "platform/capture_driver/capture_driver.h"
#include "platform/desktop_shell_opener.h"
#include "platform/device_change_event.h"
#include "platform/device_change_monitor.h"
#include "platform/driver_setup/host_driver_setup.h"
#include "platform/driver_setup/host_file_store.h"
#include "platform/driver_setup/present_mice.h"
#include "platform/file_settings.h"
#include "platform/free_space.h"
#include "platform/host_evidence_store.h"
#include "platform/local_time.h"
#include "platform/log_categories.h"
#include "platform/paths.h"
#include "platform/posix_program_runner.h"
#include "platform/single_instance.h"
#include "platform/system_restarter.h"
#include "results/postgres_database.h"
#include "shell/dialog_prompter.h"
#include "shell/file_open_dialog.h"
#include "shell/file_save_dialog.h"
#include "shell/language_file.h"
#include "shell/main_window.h"
#include "shell/settings_table.h"
#include "shell/station_context.h"
#include "shell/station_fonts.h"
#include "shell/station_start.h"
#include "shell/step_clock.h"

int main(int argc, char* argv[]) {
  mqt::SingleInstance instance(mqt::kStationMutexName);
  mqt::StationApplication app(argc, argv);
  mqt::RouteCoreNotesToQtLogging();
  mqt::DialogPrompter prompter;
  if (instance.already_exists()) return mqt::RefuseSecondCopy(prompter);
  if (instance.state() == mqt::SingleInstance::State::Unavailable) {
    mqt::WarnNoSingleInstanceCheck(prompter, instance.error());
  }

  mqt::UseStationFonts();

  mqt::StationContext context;
  context.application_title = std::string(mqt::kStationTitle);
  prompter.SetApplicationTitle([&context] { return context.application_title; });
  mqt::FileSettings settings(mqt::AppConfigFolder(), mqt::kSettingsKey);
  mqt::DesktopShellOpener shell;
  mqt::PosixProgramRunner runner;
  mqt::FileSaveDialog save_dialog;
  mqt::FileOpenDialog open_dialog;
  mqt::HostEvidenceStore evidence(mqt::AppDataFolder());
  mqt::SystemRestarter restarter;
  mqt::HostDriverSetup driver_setup = mqt::HostDriverSetup::ForThisUser();
  mqt::HostFileStore device_files;
  mqt::SteadyRetryClock retry_clock;
  mqt::QtStepClock step_clock;
  // The capture driver is present once installed, and captures the chosen
  // mouse when the driver set-up library bound it to the capture filter, read
  // afresh each time: the simulated mouse, a recording, or a real mouse
  // through its event nodes.
  mqt::BoundMiceProvider capture_sources = mqt::BoundMiceProvider::ForThisUser();
  mqt::CaptureDriver capture_driver(capture_sources);

  context.settings = &settings;
  context.prompter = &prompter;
  context.shell = &shell;
  context.runner = &runner;
  context.save_dialog = &save_dialog;
  context.open_dialog = &open_dialog;
  context.evidence_store = &evidence;
  context.local_time = mqt::LocalNow;
  context.models_path = mqt::AppConfigFolder() + "models.txt";
  context.read_file = [](const std::string& path) {
    // A model file is a line a model; anything this large is none.
    return mqt::ReadRegularFile(path, std::size_t{1} << 20);
  };
  context.host_name = QSysInfo::machineHostName().toStdString();
  // Every finished test also goes into the results database, and to the
  // line's server while the setting ResultsServer names one.
  context.results_database = mqt::AppDataFolder() + "results.sqlite";
  context.connect_results_server = [](const std::string& conninfo) {
    return std::unique_ptr<mqt::SqlDatabase>(mqt::PostgresDatabase::Connect(conninfo));
  };
  context.restarter = &restarter;
  context.driver_setup = &driver_setup;
  context.device_files = &device_files;
  context.retry_clock = &retry_clock;
  context.step_clock = &step_clock;
  context.open_language_file = [](const std::string& path, const std::string& section) {
    return mqt::OpenLanguageFile(mqt::ResolveHostPath(path), section);
  };
  context.lookup = [](const std::string& key) { return mqt::LanguageLookup(key); };
  context.expand_path = [](const std::string& path) { return mqt::ExpandPath(path); };
  context.open_capture_device = [&capture_driver](const std::string& instance_id) {
    return mqt::OpenCaptureDevice(capture_driver, 0, instance_id);
  };
  context.res_folder = mqt::ResolveHostPath(".\\res");
  context.data_folder = mqt::AppDataFolder();
  context.continue_dump_paths = mqt::DefaultDumpPaths();
  context.data_folder_available_bytes = [&context] {
    return mqt::AvailableBytes(context.data_folder);
  };
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    context.screen_width = screen->geometry().width();
    context.screen_height = screen->geometry().height();
    context.logical_dpi = static_cast<int>(screen->logicalDotsPerInch());
  }
  app.SetExceptionDisplay([&](const std::string& message) {
    mqt::ShowException(prompter, context.application_title, message);
  });

  mqt::StationWindowSet windows;
  return mqt::StartStation(context, windows, [&] {
    prompter.SetOwner(windows.MainForm.get());
    save_dialog.SetOwner(windows.MainForm.get());
    open_dialog.SetOwner(windows.MainForm.get());
    // A mouse plugged in or out reaches the main window as its device-change event.
    const auto device_changed = [&windows] {
      QCoreApplication::postEvent(windows.MainForm.get(), new mqt::DeviceChangeEvent);
    };
    mqt::DeviceChangeMonitor device_changes(device_changed);
    // A recording put in or taken out of the recordings folder is a mouse
    // plugged in or out: the list follows without a restart.
    mqt::RecordingsFolderMonitor recording_changes(mqt::UserRecordingsFolder().string(),
                                                   device_changed);
    mqt::EchoScoreIfAsked(windows.MainForm.get());
    mqt::EchoShownIfAsked(windows.MainForm.get());
    return app.exec();
  });
}
