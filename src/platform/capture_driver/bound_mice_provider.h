#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/capture_driver/capture_source_provider.h"
#include "platform/driver_setup/driver_setup_state.h"
#include "platform/driver_setup/present_mice.h"

namespace mqt {

// Opens one event node of a real mouse as a report source (OpenEvdevMouse).
using EventNodeOpener = std::function<std::unique_ptr<ReportSource>(const std::string& node)>;

// The sources of one present mouse, each under the mouse's instance ID: the
// simulated mouse, a replayed recording, or one source per event node of a
// real mouse (a node that cannot be opened gives a source that fails with the
// reason and the advice).
std::vector<BoundReportSource> OpenPresentMouse(const PresentMouse& mouse,
                                                const SimulatedMouseOptions& simulated,
                                                Pacing pacing, const EventNodeOpener& open_node);

// The capture driver's provider on the station: the capture device is present
// while the driver set-up state holds it, and every start request opens afresh
// the chosen mouse if it is present and bound to the capture filter, so a
// mouse plugged into another socket or given another event node is found
// where it is now. No other mouse is opened.
class BoundMiceProvider final : public CaptureSourceProvider {
 public:
  using PresentMiceSource = std::function<std::vector<PresentMouse>()>;

  // `open_node` opens a real mouse's event nodes; OpenEvdevMouse when empty.
  BoundMiceProvider(DriverSetupStore store, PresentMiceSource present_mice,
                    SimulatedMouseOptions simulated = {}, Pacing pacing = Pacing::RealTime,
                    EventNodeOpener open_node = {});

  // This user's driver set-up state and present mice.
  static BoundMiceProvider ForThisUser();

  bool CaptureInterfacePresent() override;
  std::vector<BoundReportSource> OpenSourcesOf(std::string_view instance_id) override;

 private:
  DriverSetupStore store_;
  PresentMiceSource present_mice_;
  SimulatedMouseOptions simulated_;
  Pacing pacing_;
  EventNodeOpener open_node_;
};

}  // namespace mqt
