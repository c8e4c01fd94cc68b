#include "platform/capture_driver/capture_source_provider.h"

#include <algorithm>

#include "platform/capture_driver/replay_source.h"
#include "platform/device_ids.h"

namespace mqt {

std::vector<BoundReportSource> SimulatedMouseProvider::OpenSourcesOf(std::string_view instance_id) {
  std::vector<BoundReportSource> sources;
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
  constexpr std::size_t kMarkerAt = kRecordingHardwarePrefix.size() + 4;
  if (instance_id.starts_with(kRecordingHardwarePrefix) &&
      instance_id.substr(std::min(kMarkerAt, instance_id.size()))
          .starts_with(kRecordingInstanceMarker)) {
    const std::string stem = RecordingStemOf(instance_id);
    // The stem names a file inside the folder, never a path out of it.
    if (stem.empty() || stem.find('/') != std::string::npos || stem == "." || stem == "..")
      return std::make_unique<FailedSource>(std::string(instance_id) + ": not a recording name");
    const std::string path =
        recordings_folder + "/" + stem + std::string(kCaptureRecordingExtension);
    CaptureRecording recording;
    const std::string error = LoadCaptureRecording(path, recording);
    if (!error.empty()) return std::make_unique<FailedSource>(error);
    return std::make_unique<ReplaySource>(std::move(recording.reports), MakeReportClock(pacing));
  }
  return nullptr;
}

}  // namespace mqt
