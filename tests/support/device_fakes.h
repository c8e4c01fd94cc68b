#pragma once

// Scripted stand-ins for everything the device steps reach: the window, the
// operator's answers, programs, the driver set-up library, files and time.
// Each writes what happens to one shared journal, so a test can check order.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "devices/device_management.h"
#include "devices/device_window.h"
#include "support/fake_driver_setup.h"
#include "support/fake_file_store.h"
#include "support/fake_program_runner.h"
#include "support/fake_prompter.h"
#include "support/fake_restarter.h"
#include "support/fake_retry_clock.h"
#include "support/fake_settings.h"
#include "support/journal.h"
#include "support/key_text.h"

namespace mqt::testing {

class FakeWindow : public DeviceWindow {
 public:
  explicit FakeWindow(Journal& journal) : journal_(journal) {}

  void SetDeviceItems(const std::vector<std::string>& entries) override {
    items = entries;
    text.clear();
    journal_.push_back("list rebuilt");
  }
  std::vector<std::string> DeviceItems() override { return items; }
  void SelectDeviceItem(std::size_t index) override {
    ASSERT_LT(index, items.size());
    text = items[index];
  }
  void SetDeviceText(const std::string& value) override { text = value; }
  std::string DeviceText() override { return text; }
  void EnableRecord() override {
    record_enabled = true;
    journal_.push_back("record enabled");
  }
  void SetBusyControls() override {
    busy = true;
    journal_.push_back("busy");
  }
  void SetIdleControls() override {
    busy = false;
    journal_.push_back("idle");
  }
  void ShowBanner(const std::string& message, bool animated) override {
    journal_.push_back("banner " + message + (animated ? " animated" : ""));
  }
  void CloseBanner() override { journal_.push_back("banner closed"); }
  void DrawEmptyPlot() override { journal_.push_back("plot"); }
  void ShowDriverWarning() override { journal_.push_back("driver warning"); }

  std::vector<std::string> items;
  std::string text;
  bool record_enabled = false;
  bool busy = false;

 private:
  Journal& journal_;
};

// Paths as the window passes them after ExpandPath (kept in their own form here).
inline DevicePaths UnexpandedPaths() {
  return ExpandDevicePaths([](std::string_view path) { return std::string(path); });
}

// A station with every outside part scripted.
struct ScriptedStation {
  Journal journal;
  FakeWindow window{journal};
  FakePrompter prompter{journal};
  FakeProgramRunner runner{journal};
  FakeDriverSetup driver_setup{journal};
  FakeFileStore files;
  FakeRetryClock clock;
  FakeRestarter restarter{journal};
  FakeSettings settings;
  DeviceManagement devices{DeviceServices{window, prompter, runner, driver_setup, files, clock,
                                          restarter, settings, KeyText, UnexpandedPaths()}};

  ScriptedStation() {
    prompter.unexpected = [](const std::string& what) { ADD_FAILURE() << what; };
  }

  // Journal entries that contain `part`.
  std::vector<std::string> Entries(std::string_view part) const {
    std::vector<std::string> found;
    for (const std::string& entry : journal) {
      if (entry.find(part) != std::string::npos) found.push_back(entry);
    }
    return found;
  }
};

}  // namespace mqt::testing
