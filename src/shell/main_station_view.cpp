/*
 * Adapts the station session's view calls to the main window. Snapshot, the mouse steps, the Show
 * calls and ClearSerial pass straight to a TMainForm method. The Tell calls open message boxes
 * through the context's prompter, titled with the application title. The form is held by
 * reference, so it must outlive this view.
 */
#include "shell/main_station_view.h"

#include "base/prompter.h"
#include "shell/main_window.h"
#include "shell/station_context.h"

namespace mqt {

StationSnapshot MainStationView::Snapshot() { return form_.Snapshot(); }

void MainStationView::PrepareMouse(bool consent_given, std::function<void()> go_on,
                                   std::function<void()> not_started) {
  form_.PrepareMouseFilter(consent_given, go_on, not_started);
}

void MainStationView::ShowTestStarting(const TestSessionSettings& settings) {
  form_.ShowTestStarting(settings);
}

void MainStationView::ShowBusy(bool busy) { form_.ShowBusy(busy); }

void MainStationView::ShowTestFinished(const TestSessionResult& result) {
  form_.ShowTestFinished(result);
}

void MainStationView::ClearSerial() { form_.ClearSerial(); }

void MainStationView::ShowReady() { form_.ShowVerdictReady(); }

void MainStationView::ShowRefusal(const ProductionLine::Refusal& refusal) {
  form_.ShowScanRefusal(refusal);
}

void MainStationView::ShowTesting(const ProductionUnit& unit, bool line_note) {
  form_.ShowVerdictTesting(unit, line_note);
}

void MainStationView::ShowVerdict(const TestSessionResult& result, bool line_note) {
  form_.ShowVerdict(result, line_note);
}

void MainStationView::ShowDayCount(const DayCount& count) { form_.ShowDayCount(count); }

void MainStationView::TellOperator(const std::string& key) {
  // The key is translated through the context's texts, and the box carries no icon.
  form_.context_.prompter->MessageBox(form_.context_.Text(key), form_.context_.application_title,
                                      MsgButtons::Ok, MsgIcon::None);
}

// Why a test could not start.
void MainStationView::TellOperatorText(const std::string& text) {
  // The text comes already worded, so unlike TellOperator it is not looked up; the error icon
  // marks it.
  form_.context_.prompter->MessageBox(text, form_.context_.application_title, MsgButtons::Ok,
                                      MsgIcon::Error);
}

void MainStationView::TellEvidence(const std::vector<EvidenceFailure>& failures) {
  // One warning box per failure, in list order; an empty list shows nothing.
  for (const EvidenceFailure& failure : failures) {
    // The translated message comes first, with its cause on the line below.
    form_.context_.prompter->MessageBox(
        form_.context_.Text(failure.message_key) + "\n" + failure.cause,
        form_.context_.application_title, MsgButtons::Ok, MsgIcon::Warning);
  }
}

}  // namespace mqt
