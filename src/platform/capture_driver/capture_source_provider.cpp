/*
 * Opens the report sources behind the station's own mice. SimulatedMouseProvider binds only the
 * simulated instance ID. OpenStationMouse maps an instance ID either to the simulated mouse or to
 * a recording in the recordings folder, which is loaded whole and replayed on a clock of the
 * chosen pacing.
 */
#include "platform/capture_driver/capture_source_provider.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/recording_file.h"
#include "platform/capture_driver/replay_source.h"
#include "platform/device_ids.h"

namespace mqt {

std::vector<BoundReportSource> SimulatedMouseProvider::OpenSourcesOf(std::string_view instance_id) {
  std::vector<BoundReportSource> sources;
  // Any ID that SameDeviceId does not match to the simulated one gets an empty list, the same as a
  // mouse without the capture filter.
  if (!SameDeviceId(instance_id, kSimulatedInstanceId)) return sources;
  sources.push_back({std::string(kSimulatedInstanceId),
                     std::make_unique<SimulatedMouse>(options_, MakeReportClock(pacing_))});
  return sources;
}

std::unique_ptr<ReportSource> OpenStationMouse(std::string_view instance_id,
                                               const std::string& recordings_folder,
                                               const SimulatedMouseOptions& simulated,
                                               Pacing pacing) {
  if (instance_id == kSimulatedInstanceId)
    return std::make_unique<SimulatedMouse>(simulated, MakeReportClock(pacing));
  // The marker is looked for four characters past the prefix. The offset is clamped to the ID's
  // length, so a short ID gives an empty tail instead of making substr throw.
  constexpr std::size_t kMarkerAt = kRecordingHardwarePrefix.size() + 4;
  if (instance_id.starts_with(kRecordingHardwarePrefix) &&
      instance_id.substr(std::min(kMarkerAt, instance_id.size()))
          .starts_with(kRecordingInstanceMarker)) {
    const std::string stem = RecordingStemOf(instance_id);
    // The stem names a file inside the folder, never a path out of it.
    if (stem.empty() || stem.find('/') != std::string::npos || stem == "." || stem == "..")
      return std::make_unique<FailedSource>(std::string(instance_id) + ": not a recording name");
    // The station's own recordings are named by their stem, others whole.
    std::string path = recordings_folder + "/" + stem + std::string(kCaptureRecordingExtension);
    // The error_code overloads keep a missing folder from throwing. The bare stem replaces the
    // .csv path only when the .csv is absent and the bare name is a regular file; otherwise
    // loading the .csv path reports the failure.
    std::error_code absent;
    if (!std::filesystem::exists(path, absent) &&
        std::filesystem::is_regular_file(recordings_folder + "/" + stem, absent)) {
      path = recordings_folder + "/" + stem;
    }
    std::vector<RecordedReport> reports;
    const std::string error = LoadRecordedReports(path, reports);
    // An unreadable recording still yields a source, so the capture ends with this reason.
    if (!error.empty()) return std::make_unique<FailedSource>(error);
    return std::make_unique<ReplaySource>(std::move(reports), MakeReportClock(pacing));
  }
  return nullptr;
}

}  // namespace mqt
