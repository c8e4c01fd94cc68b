#pragma once

#include "session/station_session.h"

namespace mqt {

class TMainForm;

// What the station session asks of the main window and shows through it:
// the window's settings as a snapshot, the mouse's filter steps, the test's
// start and end, the busy controls, and production mode's verdict area and
// serial field.
class MainStationView : public StationView {
 public:
  explicit MainStationView(TMainForm& form) : form_(form) {}

  StationSnapshot Snapshot() override;
  void PrepareMouse(bool consent_given, std::function<void()> go_on,
                    std::function<void()> not_started) override;
  void ShowTestStarting(const TestSessionSettings& settings) override;
  void ShowBusy(bool busy) override;
  void ShowTestFinished(const TestSessionResult& result) override;

  void ClearSerial() override;
  void ShowReady() override;
  void ShowRefusal(const ProductionLine::Refusal& refusal) override;
  void ShowTesting(const ProductionUnit& unit, bool line_note) override;
  void ShowVerdict(const TestSessionResult& result, bool line_note) override;
  void ShowDayCount(const DayCount& count) override;
  void TellOperator(const std::string& key) override;
  void TellOperatorText(const std::string& text) override;
  void TellEvidence(const std::vector<EvidenceFailure>& failures) override;

 private:
  TMainForm& form_;
};

}  // namespace mqt
