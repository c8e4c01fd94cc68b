#pragma once

// A station whose recordings folder holds the given recordings, with the
// capture device installed and the capture filter on the simulated mouse and
// on every recording, as the driver set-up library leaves them; the device
// list shows them as the listing tool writes it.

#include <QComboBox>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "capture/capture_recording.h"
#include "devices/device_entry.h"
#include "platform/capture_driver/bound_mice_provider.h"
#include "platform/device_ids.h"
#include "platform/driver_setup/bound_mice.h"
#include "platform/driver_setup/driver_setup_library.h"
#include "test_station.h"

namespace mqt::testing {

struct RecordingsStation : TestStation {
  QTemporaryDir dir;
  std::filesystem::path recordings;
  DriverSetupStore store;
  BoundMiceProvider provider;

  // Each recording's reports under its file name stem; the mice replay them
  // with `pacing`.
  RecordingsStation(const std::map<std::string, std::vector<RecordedReport>>& files, Pacing pacing)
      : recordings(std::filesystem::path(dir.path().toStdString()) / "recordings"),
        store(std::filesystem::path(dir.path().toStdString()) / "driver_setup.state"),
        provider(store, [this] { return PresentMiceOf({}, recordings); }, {}, pacing) {
    std::filesystem::create_directories(recordings);
    for (const auto& [stem, reports] : files) {
      if (!SaveCaptureRecording(Recording(stem), {{}, reports}).empty())
        QFAIL(("cannot write " + Recording(stem)).c_str());
    }
    store.Update([&files](DriverSetupState& state) {
      state.devices.push_back({std::string(kCaptureDeviceId), "Mouse Capture", "MouseCapture.inf"});
      state.filters.push_back(
          {std::string(kSimulatedHardwareId), std::string(kUsbFilterDescription), "MFilter.inf"});
      for (const auto& file : files)
        state.filters.push_back(
            {RecordingHardwareId(file.first), std::string(kUsbFilterDescription), "MFilter.inf"});
    });
    sources = &provider;
    context.continue_dump_paths = {dir.filePath("MouseData.txt").toStdString()};
    Create();
    Ready();
    main->cb_Adapter->clear();
    for (const ListedDevice& mouse : ListDevices(store.Load(), PresentMiceOf({}, recordings)))
      main->cb_Adapter->addItem(
          QString::fromStdString(FormatDeviceEntry(mouse.instance_id, mouse.description)));
  }

  void Choose(const std::string& instance_id) {
    const int index =
        main->cb_Adapter->findText(QString::fromStdString(instance_id), Qt::MatchStartsWith);
    QVERIFY(index >= 0);
    main->cb_Adapter->setCurrentIndex(index);
  }
  std::string Recording(const std::string& stem) const {
    return (recordings / (stem + ".csv")).string();
  }
};

}  // namespace mqt::testing
