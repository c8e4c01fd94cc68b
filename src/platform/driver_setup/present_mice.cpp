#include "platform/driver_setup/present_mice.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <istream>
#include <memory>
#include <set>
#include <string_view>
#include <system_error>

#include "base/capture_recording.h"
#include "base/printable_text.h"
#include "base/recording_file.h"
#include "platform/device_ids.h"
#include "platform/driver_setup/udev_mice.h"
#include "platform/paths.h"

namespace mqt {
namespace {

bool UsableStem(std::string_view stem) {
  if (stem.empty() || stem.front() == ' ' || stem.back() == ' ') return false;
  return std::none_of(stem.begin(), stem.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F || c == ':' || c == '\\' || c == '"';
  });
}

// Why `file` is no recording a mouse can replay: it must read without a
// fault up to its first report or its end (a binary or empty file never
// does). "" when it does. Only that much is read, so a large recording in the
// folder costs the list no more than a small one.
std::string RecordingProblem(const std::filesystem::path& file) {
  std::unique_ptr<std::istream> stream;
  if (std::string error = OpenCaptureRecording(file.string(), stream); !error.empty()) return error;
  // Named by its file name: the list names the whole path before it. The
  // comment block is read past, not kept: it may be long.
  const OpenedRecording opened = ReaderOfRecording(
      std::move(stream), file.filename().string(), [](std::uint64_t, std::string_view) {},
      RecordingScope::kFirstReport);
  RecordedReport first;
  if (opened.reader->Next(first) || opened.reader->error().empty()) return {};
  return "not a recording: " + opened.reader->error();
}

}  // namespace

std::filesystem::path UserRecordingsFolder() {
  return std::filesystem::path(AppDataFolder()) / "recordings";
}

PresentMouse SimulatedMouse() {
  PresentMouse mouse;
  mouse.instance_id = kSimulatedInstanceId;
  mouse.description = "Simulated mouse (not hardware)";
  mouse.source = MouseSource::kSimulated;
  return mouse;
}

std::vector<PresentMouse> RecordedMice(const std::filesystem::path& folder,
                                       std::vector<UnlistedFile>* unlisted) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    std::error_code type_error;
    if (it->is_regular_file(type_error)) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());

  std::set<std::string> csv_stems;
  for (const std::filesystem::path& file : files) {
    if (file.extension() == kRecordingExtension) csv_stems.insert(file.stem().string());
  }
  std::vector<PresentMouse> mice;
  const auto skip = [unlisted](const std::filesystem::path& file, std::string reason) {
    if (unlisted != nullptr) unlisted->push_back({PrintableText(file.string()), std::move(reason)});
  };
  for (const std::filesystem::path& file : files) {
    const bool station_name = file.extension() == kRecordingExtension;
    const std::string stem = station_name ? file.stem().string() : file.filename().string();
    // Any other name is a recording only by its content; notes and the like
    // are none of the list's business.
    if (!station_name && (csv_stems.count(stem) != 0 ||
                          RecordingFormatOfFile(file.string()) == RecordingFormat::kUnknown)) {
      continue;
    }
    if (!UsableStem(stem)) {
      skip(file, "its name cannot stand in a device ID");
      continue;
    }
    if (std::string problem = RecordingProblem(file); !problem.empty()) {
      skip(file, problem);
      continue;
    }
    PresentMouse& mouse = mice.emplace_back();
    mouse.instance_id = RecordingInstanceId(stem);
    mouse.description = "Recording " + stem + " (replayed, not hardware)";
    mouse.source = MouseSource::kRecording;
    mouse.recording = file;
  }
  return mice;
}

PresentMouse PresentMouseOf(const RealMouse& real) {
  PresentMouse mouse;
  mouse.instance_id = real.instance_id;
  mouse.description = real.description;
  mouse.source = MouseSource::kReal;
  mouse.event_nodes = real.event_nodes;
  return mouse;
}

std::vector<PresentMouse> AttachedMice() {
  const char* setting = std::getenv(kRealMiceVariable);
  if (setting != nullptr && std::string_view(setting) == "0") return {};
  std::vector<PresentMouse> mice;
  for (const RealMouse& mouse : EnumerateRealMice()) mice.push_back(PresentMouseOf(mouse));
  return mice;
}

std::vector<PresentMouse> PresentMiceOf(std::vector<PresentMouse> real,
                                        const std::filesystem::path& recordings,
                                        std::vector<UnlistedFile>* unlisted) {
  std::vector<PresentMouse> mice = std::move(real);
  mice.push_back(SimulatedMouse());
  for (PresentMouse& mouse : RecordedMice(recordings, unlisted)) mice.push_back(std::move(mouse));
  return mice;
}

std::vector<PresentMouse> EnumeratePresentMice(const std::filesystem::path& recordings,
                                               std::vector<UnlistedFile>* unlisted) {
  return PresentMiceOf(AttachedMice(), recordings, unlisted);
}

std::vector<PresentMouse> EnumeratePresentMice(std::vector<UnlistedFile>* unlisted) {
  return EnumeratePresentMice(UserRecordingsFolder(), unlisted);
}

}  // namespace mqt
