// The station's session without any window: units scanned, captured on
// their own thread, judged and kept on the keeping thread in order, a scan
// during a test refused, a unit nobody moves ended by the limit, and a
// station closing mid-test keeping that test. Also run under
// ThreadSanitizer (scripts/check-threads.sh).
#include "session/station_session.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/chosen_mouse_fixture.h"
#include "support/csv_fields.h"
#include "support/fake_evidence_store.h"
#include "support/spin_until.h"
#include "support/swing_recording.h"

namespace mqt {
namespace {

using testing::FakeEvidenceStore;
using testing::SpinUntil;
using testing::SwingRecording;

const std::string kMouse = "HID\\VID_F0A1&PID_C077\\USB-0000_00_14.0-2";

// What the windows would show, written down; the filter steps let every
// test go on at once.
struct Windows : StationView {
  std::string field;
  std::vector<std::string> area;
  std::vector<std::string> boxes;
  int finished = 0;
  bool busy = false;

  StationSnapshot Snapshot() override {
    StationSnapshot s;
    s.settings.mouse = kMouse;
    s.settings.mouse_entry = kMouse + "  :  USB_MOUSE_Quality_Test";
    s.settings.last_position = 964;
    s.mouse_listed = true;
    s.serial_field = field;
    s.listed_mice = {kMouse};
    return s;
  }
  void PrepareMouse(bool, std::function<void()> go_on, std::function<void()>) override { go_on(); }
  void ShowTestStarting(const TestSessionSettings&) override {}
  void ShowBusy(bool now) override { busy = now; }
  void ShowTestFinished(const TestSessionResult&) override { ++finished; }
  void ClearSerial() override { field.clear(); }
  void ShowReady() override { area.push_back("ready"); }
  void ShowRefusal(const ProductionLine::Refusal& refusal) override {
    area.push_back(refusal.key + (refusal.values.empty() ? "" : " " + refusal.values[0]));
  }
  void ShowTesting(const ProductionUnit& unit, bool) override {
    area.push_back("testing " + unit.serial);
  }
  void ShowVerdict(const TestSessionResult& result, bool) override {
    area.push_back(result.outcome.production.verdict + " " + result.outcome.production.serial);
  }
  void ShowDayCount(const DayCount&) override {}
  void TellOperator(const std::string& key) override { boxes.push_back(key); }
  void TellOperatorText(const std::string& text) override { boxes.push_back(text); }
  void TellEvidence(const std::vector<EvidenceFailure>&) override {}
};

class StationSessionTest : public testing::ChosenMouseFixture {
 protected:
  void SetUp() override {
    StationSessionLinks links{
        timeline,
        carry,
        [] { return LocalDateTime{2026, 12, 11, 14, 3, 22}; },
        [this](const std::string& id) { return OpenCaptureDevice(driver, 0, id); },
        std::chrono::microseconds(0),
        store,
        nullptr,
        nullptr,
        std::chrono::milliseconds(1500),
        [] { return std::string("2026-12-11"); }};
    station = std::make_unique<StationSession>(std::move(links), windows);
    station->EnterProduction(
        ParseModelFile("Kestrel K2: lowest-score=40 start-within=1s\n", "models.txt"), "line-3",
        "Kestrel K2", "");
    station->OperatorGiven("Ana");
    station->OperatorAsked();
  }
  void Scan(const std::string& serial) {
    windows.field += serial;
    station->Scan(windows.field);
  }
  // serial and production verdict of each line the log holds.
  std::vector<std::string> Logged() const {
    std::vector<std::string> units;
    for (std::size_t k = 1; k < store.log_lines.size(); ++k) {
      const std::string& line = store.log_lines[k];
      const std::vector<std::string> f = testing::CsvFields(line.substr(0, line.size() - 1));
      units.push_back(f[8] + " " + f[13]);
    }
    return units;
  }

  SampleTimeline timeline;
  SlotCarry carry;
  FakeEvidenceStore store;
  Windows windows;
  std::unique_ptr<StationSession> station;
};

TEST_F(StationSessionTest, UnitsBackToBackEachKeptOnceInOrder) {
  // Twelve seconds of a 125 Hz mouse, as fast as the capture reads.
  const std::vector<RecordedReport> swing =
      SwingRecording({.report_rate_hz = 125, .seconds = 12, .period_ms = 400});
  for (const std::string serial : {"K2-000001", "K2-000002", "K2-000001"}) {
    SCOPED_TRACE(serial);
    UseReplay(swing, Pacing::AsFastAsRead);
    Scan(serial);
    EXPECT_TRUE(windows.busy);
    ASSERT_TRUE(SpinUntil([&] { return station->Settled(); }));
    EXPECT_FALSE(windows.busy);
    EXPECT_EQ(windows.area.back(), "PASS " + serial);
    EXPECT_EQ(windows.field, "");
  }
  EXPECT_EQ(Logged(),
            (std::vector<std::string>{"K2-000001 PASS", "K2-000002 PASS", "K2-000001 PASS"}));
  EXPECT_EQ(store.recordings.size(), 3u);
  EXPECT_EQ(station->Production()->Day("2026-12-11"), (DayCount{3, 3, 0, 1}));
  EXPECT_EQ(windows.finished, 3);
  EXPECT_TRUE(windows.boxes.empty());
}

TEST_F(StationSessionTest, AScanDuringATestIsRefusedAndTheStillUnitEndsByTheLimit) {
  std::atomic<ManualSource*> mouse = nullptr;
  UseManualMouse(mouse, kMouse);
  Scan("K2-000003");
  ASSERT_TRUE(SpinUntil([&] { return mouse != nullptr; }));
  Scan("K2-000004");
  EXPECT_EQ(windows.area.back(), "ScanDuringTest K2-000004");
  // Nobody moves it: after the model's second, the test ends by itself.
  ASSERT_TRUE(SpinUntil([&] { return station->Settled(); }));
  EXPECT_EQ(windows.area.back(), "ABORTED K2-000003");
  EXPECT_EQ(Logged(), std::vector<std::string>{"K2-000003 ABORTED"});
  EXPECT_EQ(station->Production()->Day("2026-12-11"), (DayCount{}));
}

TEST_F(StationSessionTest, ClosingDuringATestKeepsItAsF10Would) {
  UseSimulatedMouse();
  Scan("K2-000005");
  ASSERT_TRUE(SpinUntil([&] { return station->PlacedPosition() > 20; }));
  station->Close();
  EXPECT_FALSE(station->CaptureRunning());
  EXPECT_EQ(Logged(), std::vector<std::string>{"K2-000005 ABORTED"});
  EXPECT_EQ(store.recordings.size(), 1u);
}

}  // namespace
}  // namespace mqt
