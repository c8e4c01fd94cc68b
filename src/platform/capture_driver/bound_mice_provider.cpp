/*
 * Opens the report sources for the mouse a capture starts on, choosing among the mice present now
 * that the driver set-up state binds to the capture filter. Each call to OpenSourcesOf lists the
 * present mice, filters them through BoundMice with freshly loaded set-up state, picks the
 * requested mouse and passes it to OpenPresentMouse. OpenPresentMouse makes one source per event
 * node for a real mouse, or a single station source otherwise.
 */
#include "platform/capture_driver/bound_mice_provider.h"

#include <algorithm>

#include "base/driver_setup_library.h"
#include "platform/capture_driver/evdev_open.h"
#include "platform/device_ids.h"
#include "platform/driver_setup/bound_mice.h"

namespace mqt {

std::vector<BoundReportSource> OpenPresentMouse(const PresentMouse& mouse,
                                                const SimulatedMouseOptions& simulated,
                                                Pacing pacing, const EventNodeOpener& open_node) {
  std::vector<BoundReportSource> sources;
  if (mouse.source == MouseSource::kReal) {
    for (const std::string& node : mouse.event_nodes)
      sources.push_back({mouse.instance_id, open_node ? open_node(node) : OpenEvdevMouse(node)});
    // A real mouse with no event node still yields one source, which fails with the reason, so the
    // capture ends instead of waiting.
    if (sources.empty()) {
      sources.push_back(
          {mouse.instance_id, std::make_unique<FailedSource>("the mouse has no event node")});
    }
    return sources;
  }
  const std::string folder =
      mouse.source == MouseSource::kRecording ? mouse.recording.parent_path().string() : "";
  std::unique_ptr<ReportSource> source =
      OpenStationMouse(mouse.instance_id, folder, simulated, pacing);
  // A null source from OpenStationMouse becomes a failing source, so the result always holds at
  // least one source.
  if (!source) source = std::make_unique<FailedSource>("not a mouse the station can open");
  sources.push_back({mouse.instance_id, std::move(source)});
  return sources;
}

BoundMiceProvider::BoundMiceProvider(DriverSetupStore store, PresentMiceSource present_mice,
                                     SimulatedMouseOptions simulated, Pacing pacing,
                                     EventNodeOpener open_node)
    : store_(std::move(store)),
      present_mice_(std::move(present_mice)),
      simulated_(simulated),
      pacing_(pacing),
      open_node_(std::move(open_node)) {}

BoundMiceProvider BoundMiceProvider::ForThisUser() {
  return BoundMiceProvider(DriverSetupStore::ForThisUser(), [] { return EnumeratePresentMice(); });
}

bool BoundMiceProvider::CaptureInterfacePresent() {
  // The store is loaded on every call, so a capture device removed from the set-up state shows at
  // once.
  return store_.Load().DeviceOf(kCaptureDeviceId) != nullptr;
}

std::vector<BoundReportSource> BoundMiceProvider::OpenSourcesOf(std::string_view instance_id) {
  const std::vector<PresentMouse> present = present_mice_();
  const std::vector<PresentMouse> bound = BoundMice(store_.Load(), present);
  // The exact ID first: two recordings may differ only in letter case.
  auto chosen = std::find_if(bound.begin(), bound.end(),
                             [&](const PresentMouse& m) { return m.instance_id == instance_id; });
  // SameDeviceId is tried only when no ID matches exactly.
  if (chosen == bound.end()) {
    chosen = std::find_if(bound.begin(), bound.end(), [&](const PresentMouse& m) {
      return SameDeviceId(m.instance_id, instance_id);
    });
  }
  if (chosen == bound.end()) {
    // There without the capture filter: nothing comes, as on the system the
    // driver stands in for.
    if (std::any_of(present.begin(), present.end(), [&](const PresentMouse& m) {
          return SameDeviceId(m.instance_id, instance_id);
        })) {
      return {};
    }
    // Gone since the list was made: the capture ends at once, saying so,
    // instead of waiting for a mouse that is not there.
    std::vector<BoundReportSource> gone;
    gone.push_back({std::string(instance_id),
                    std::make_unique<FailedSource>(
                        "is not attached any more (unplugged, or its recording removed from "
                        "the recordings folder)")});
    return gone;
  }
  return OpenPresentMouse(*chosen, simulated_, pacing_, open_node_);
}

}  // namespace mqt
