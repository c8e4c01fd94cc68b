/*
 * Holds production-mode state for the windows: the model file, the chosen model (a pointer into
 * models_, which nothing here changes after construction), the operator, and a tally of tested
 * serials. Scan validates a scanned serial and returns either a language-keyed refusal or the
 * settings of a production test. Finished feeds counted verdicts back into the tally.
 */
#include "session/production_line.h"

#include "production/unit_scan.h"

namespace mqt {
namespace {

// The longest operator name accepted, in bytes after trimming.
constexpr std::size_t kLongestOperator = 64;

}  // namespace

ProductionLine::ProductionLine(ModelFile models, std::string station)
    : models_(std::move(models)), station_(std::move(station)), tally_(station_) {
  // With one model there is nothing to choose.
  if (models_.models.size() == 1) model_ = &models_.models.front();
}

bool ProductionLine::ChooseModel(std::string_view name) {
  // A failed lookup also clears any model chosen before.
  model_ = models_.Find(name);
  return model_ != nullptr;
}

bool ProductionLine::SetOperator(std::string_view name) {
  const std::string trimmed = ScannedSerial(name);
  if (trimmed.empty() || trimmed.size() > kLongestOperator) return false;
  for (const char c : trimmed) {
    const auto u = static_cast<unsigned char>(c);
    // Bytes below 0x20 and the byte 0x7F are refused. Bytes of 0x80 and above, as in UTF-8 names,
    // pass.
    if (u < 0x20 || u == 0x7F) return false;
  }
  operator_ = trimmed;
  return true;
}

void ProductionLine::ReadResultsLog(std::string_view log, std::string_view today) {
  tally_.ReadLog(log, today);
}

ProductionLine::Start ProductionLine::Scan(std::string_view typed, bool mouse_listed,
                                           const TestSessionSettings& window) const {
  Start start;
  // The checks run in a fixed order: operator, model, serial, listed mouse, then whether the mouse
  // fits the model. The first one that fails is the refusal.
  if (operator_.empty()) {
    start.refusal = {kScanNoOperator, {}};
    return start;
  }
  if (model_ == nullptr) {
    start.refusal = {kScanNoModel, {}};
    return start;
  }
  const std::string serial = ScannedSerial(typed);
  switch (CheckSerial(serial, *model_)) {
    case SerialProblem::None:
      break;
    case SerialProblem::Empty:
      start.refusal = {kScanEmpty, {}};
      return start;
    case SerialProblem::TooLong:
      start.refusal = {kScanTooLong, {}};
      return start;
    case SerialProblem::NotPrintable:
      start.refusal = {kScanNotPrintable, {}};
      return start;
    case SerialProblem::NotOfModel:
      start.refusal = {kScanNotOfModel, {serial, model_->name}};
      return start;
  }
  if (!mouse_listed) {
    start.refusal = {kScanNoMouse, {}};
    return start;
  }
  if (!MouseFitsModel(window.mouse_entry, *model_)) {
    start.refusal = {
        kScanWrongMouse,
        {UsbIdOf(window.mouse_entry).value_or("?"), model_->name, model_->usb_id.value_or("")}};
    return start;
  }
  // Whether this serial was tested before comes from the tally, which ReadResultsLog and Finished
  // feed.
  start.settings =
      ProductionSettings(window, {serial, *model_, operator_, station_, tally_.Tested(serial)});
  return start;
}

void ProductionLine::Finished(const TestSessionResult& result) {
  const ProductionFields& unit = result.outcome.production;
  if (!unit.Set() || !CountsAsTest(unit.verdict)) return;
  // The day key is the first 10 characters of the start's date-time text, and an unset retest
  // counts as false.
  tally_.Add(DateTimeText(result.outcome.started).substr(0, 10), unit.serial,
             unit.verdict == "PASS", unit.retest.value_or(false));
}

}  // namespace mqt
