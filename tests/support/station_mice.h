#pragma once

// Mice for station tests: recordings in the recordings folder bound to the
// capture filter, a real mouse fed through its event node; and what the
// command-line analyser makes of a recording, to hold the station to.

#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/capture_recording.h"
#include "base/device_entry.h"
#include "base/driver_setup_library.h"
#include "platform/capture_driver/bound_mice_provider.h"
#include "platform/capture_driver/evdev_source.h"
#include "platform/device_ids.h"
#include "platform/driver_setup/bound_mice.h"
#include "support/event_feed.h"
#include "support/main_window_ui.h"
#include "support/test_station.h"

namespace mqt::testing {

// A station whose recordings folder holds the given recordings, with the
// capture device installed and the capture filter on the simulated mouse and
// on every recording, as the driver set-up library leaves them; the device
// list shows them as the listing tool writes it.
struct RecordingsStation : TestStation {
  QTemporaryDir dir;
  std::filesystem::path recordings;
  DriverSetupStore store;
  BoundMiceProvider provider;

  // Each recording's reports under its file name stem; the mice replay them
  // with `pacing`.
  // `user_mode`: the station's User setting ("Expert" for Expert mode).
  RecordingsStation(const std::map<std::string, std::vector<RecordedReport>>& files, Pacing pacing,
                    const std::string& user_mode = {})
      : recordings(std::filesystem::path(dir.path().toStdString()) / "recordings"),
        store(std::filesystem::path(dir.path().toStdString()) / "driver_setup.state"),
        provider(
            store, [this] { return PresentMiceOf({}, recordings); }, {}, pacing) {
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
    if (!user_mode.empty()) settings.values["User"] = user_mode;
    Create();
    Ready();
    Ui(main).cb_Adapter->clear();
    for (const ListedDevice& mouse : ListDevices(store.Load(), PresentMiceOf({}, recordings)))
      Ui(main).cb_Adapter->addItem(
          QString::fromStdString(FormatDeviceEntry(mouse.instance_id, mouse.description)));
  }

  void Choose(const std::string& instance_id) {
    const int index =
        Ui(main).cb_Adapter->findText(QString::fromStdString(instance_id), Qt::MatchStartsWith);
    QVERIFY(index >= 0);
    Ui(main).cb_Adapter->setCurrentIndex(index);
  }
  std::string Recording(const std::string& stem) const {
    return (recordings / (stem + ".csv")).string();
  }
};

// Whatever mouse is chosen, the one fed through `feed`.
struct FedMouse : CaptureSourceProvider {
  EventFeed feed;
  bool CaptureInterfacePresent() override { return true; }
  std::vector<BoundReportSource> OpenSourcesOf(std::string_view instance_id) override {
    std::vector<BoundReportSource> bound;
    bound.push_back({std::string(instance_id),
                     std::make_unique<EvdevSource>(feed.TakeReadEnd(), "event-feed")});
    return bound;
  }
};

// mouse-quality-analyze's result for `recording` on a timeline of
// `last_position` entries; empty when it gave none.
inline QJsonObject Analyse(const std::string& recording, int last_position) {
  QProcess analyzer;
  analyzer.start(
      QString(MQT_BIN_DIR) + "/mouse-quality-analyze",
      {"--last-position", QString::number(last_position), QString::fromStdString(recording)});
  if (!analyzer.waitForFinished(20000) || analyzer.exitCode() != 0) return {};
  return QJsonDocument::fromJson(analyzer.readAllStandardOutput()).object();
}

}  // namespace mqt::testing
