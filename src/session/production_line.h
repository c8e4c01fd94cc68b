#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "production/model_file.h"
#include "production/unit_tally.h"
#include "session/session_settings.h"

namespace mqt {

// Production mode between the windows and the test session: the models and
// the one under test, the operator and the station, the units known, and a
// scan turned into a production test or the reason it starts none. No Qt
// widget, no side effect: the window shows what it answers.
class ProductionLine {
 public:
  ProductionLine(ModelFile models, std::string station);
  ProductionLine(const ProductionLine&) = delete;
  ProductionLine& operator=(const ProductionLine&) = delete;

  const ModelFile& models() const { return models_; }
  const std::string& station() const { return station_; }

  // The model under test; false (and none chosen) for a name the file lacks.
  bool ChooseModel(std::string_view name);
  const ModelLimits* model() const { return model_; }

  // The operator's name or badge as given, blanks before and after taken
  // off; false (nothing changed) for an empty one or one with a control
  // character or longer than 64 bytes.
  bool SetOperator(std::string_view name);
  const std::string& operator_name() const { return operator_; }

  // Takes in the results log: the units tested before and the day's count.
  void ReadResultsLog(std::string_view log, std::string_view today);

  // Why a scan starts no test: a language key and the values its %1, %2 ...
  // stand for. Empty key: the test starts.
  struct Refusal {
    std::string key;
    std::vector<std::string> values;
  };
  struct Start {
    Refusal refusal;
    // The production test's settings, when it starts.
    std::optional<TestSessionSettings> settings;
  };
  // A scan: what the serial field holds, and the settings the window would
  // give a test of the chosen mouse now (its entry named and `mouse_listed`
  // when the device list holds it).
  Start Scan(std::string_view typed, bool mouse_listed, const TestSessionSettings& window) const;

  // A finished production test counts, PASS or FAIL: its serial is known
  // from now on. An ABORTED or ERROR test does not.
  void Finished(const TestSessionResult& result);
  DayCount Day(std::string_view day) const { return tally_.Day(day); }

 private:
  ModelFile models_;
  std::string station_;
  const ModelLimits* model_ = nullptr;
  std::string operator_;
  UnitTally tally_;
};

// Language keys of the refusals.
inline constexpr const char* kScanNoOperator = "ScanNoOperator";
inline constexpr const char* kScanNoModel = "ScanNoModel";
inline constexpr const char* kScanEmpty = "ScanEmpty";
inline constexpr const char* kScanTooLong = "ScanTooLong";
inline constexpr const char* kScanNotPrintable = "ScanNotPrintable";
inline constexpr const char* kScanNotOfModel = "ScanNotOfModel";
inline constexpr const char* kScanNoMouse = "MsgValidDev";
inline constexpr const char* kScanWrongMouse = "ScanWrongMouse";
// %1: the serial scanned while a unit's test runs, which that test leaves alone.
inline constexpr const char* kScanDuringTest = "ScanDuringTest";
inline constexpr const char* kScanWaitingForList = "ScanWaitingForList";
// %1: why the unit's test could not start (the capture device, the filter).
inline constexpr const char* kScanNotStarted = "ScanNotStarted";

}  // namespace mqt
