#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/local_date_time.h"
#include "base/regular_file.h"
#include "capture/record_placement.h"
#include "capture/sample_timeline.h"
#include "shell/form_context.h"
#include "shell/picture_file.h"
#include "shell/station_windows.h"

namespace mqt {

class Settings;
class Prompter;
class ShellOpener;
class ProgramRunner;
class SaveDialog;
class Restarter;
class CaptureDeviceChannel;
class DriverSetupLibrary;
class FileStore;
class RetryClock;
class StepClock;
class MouseHook;
class EvidenceStore;
class OpenDialog;
class SqlDatabase;

// Everything a window needs from outside itself. main() fills it with the real
// platform; window tests fill it with fakes. It outlives every window.
struct StationContext {
  // Required, every one: main() gives the real platform, tests give fakes.
  Settings* settings = nullptr;
  // The capture threads show their boxes through it too.
  Prompter* prompter = nullptr;
  ShellOpener* shell = nullptr;
  ProgramRunner* runner = nullptr;
  SaveDialog* save_dialog = nullptr;
  Restarter* restarter = nullptr;
  // The device steps' driver set-up library, files and retry waits.
  DriverSetupLibrary* driver_setup = nullptr;
  FileStore* device_files = nullptr;
  RetryClock* retry_clock = nullptr;
  // The main window's device-step timers, the filter steps' waits among them.
  StepClock* step_clock = nullptr;

  // The language file: opened once by the main window's constructor (path and
  // section; "" when it gives texts, otherwise "<file>: <problem>"), looked
  // up by key afterwards. A missing text is "".
  std::function<std::string(const std::string& path, const std::string& section)>
      open_language_file;
  std::function<std::string(const std::string& key)> lookup;
  // Makes ".\..." absolute against the program's folder and expands "%VAR%".
  std::function<std::string(const std::string& path)> expand_path;

  // The folder of the station's own files (drive C:, recordings, results) and
  // the bytes left for them, asked once at start-up; no check when empty.
  std::string data_folder;
  std::function<std::optional<std::uint64_t>()> data_folder_available_bytes;

  // Set by the main window's constructor from the "Language" setting.
  std::string active_language;
  // The title of message boxes that have no window of their own.
  std::string application_title = "Korvel MOUSE Moving Quality Test Program";

  // Host folder of res/ beside the program, and how pictures are read from it.
  std::string res_folder;
  PictureLoader load_picture = LoadPictureFile;

  int screen_width = 1024;
  int screen_height = 768;
  int logical_dpi = 96;

  StationWindows windows;

  // The process-wide sample timeline and the test capture's slot carry.
  SampleTimeline timeline;
  SlotCarry test_slot_carry;
  // The continuous capture's own slot carry, never cleared at a start.
  SlotCarry continue_slot_carry;
  // Where the continuous capture saves its dump list, tried in order; empty
  // means DefaultDumpPaths(). Part files interrupted captures left beside
  // these are kept at start-up (none are looked for when it is empty).
  std::vector<std::string> continue_dump_paths;
  // OpenCaptureDevice of the capture interface's member 0 for the mouse with
  // this instance ID; null when the capture device is not present.
  std::function<std::unique_ptr<CaptureDeviceChannel>(const std::string& instance_id)>
      open_capture_device;
  // The capture thread's pause after each read; tests take it out.
  std::chrono::microseconds capture_pause_after_read{1000};

  // Installs the report-rate monitor's mouse hook (InstallMouseHook when
  // empty): `on_move` gets each move's performance counter value,
  // `source_changed` runs when the hook's source changes. Tests put in their own.
  std::function<std::unique_ptr<MouseHook>(std::function<void(std::int64_t counter)> on_move,
                                           std::function<void()> source_changed)>
      install_mouse_hook;

  // Where each finished test leaves its recording and its results-log line
  // (required), the open dialog of File > Open recording (required), and the
  // local time a test's evidence is named by.
  EvidenceStore* evidence_store = nullptr;
  OpenDialog* open_dialog = nullptr;
  std::function<LocalDateTime()> local_time;

  // Production mode: the model file and how a file is read whole, and the
  // machine's name (the station's name unless set). Save Result offers the
  // data folder above.
  std::string models_path;
  std::function<FileRead(const std::string& path)> read_file;
  std::string host_name;
  // The station's results database file ("" keeps no results database: the
  // window tests that do not look at it) and how the line's server is
  // reached from the ResultsServer setting's connection string.
  std::string results_database;
  std::function<std::unique_ptr<SqlDatabase>(const std::string& conninfo)> connect_results_server;

  std::string Text(const std::string& key) const { return lookup ? lookup(key) : std::string(); }
  std::string Expand(const std::string& path) const {
    return expand_path ? expand_path(path) : path;
  }
  // What the small windows take from it.
  FormContext Form() const {
    FormContext form;
    form.text = [this](std::string_view key) { return Text(std::string(key)); };
    form.language = active_language;
    form.res_folder = QString::fromStdString(res_folder);
    form.screen_size = [this] { return QSize(screen_width, screen_height); };
    form.load_picture = load_picture;
    return form;
  }
};

}  // namespace mqt
