#pragma once

#include <QLoggingCategory>

// The station's logging categories. Information and warnings are on and go
// where Qt's message handler sends them (standard error, or the journal when
// the station runs without a terminal); QT_LOGGING_RULES turns a category's
// debug lines on ("mqt.devices.debug=true") or a category off ("mqt.*=false").
Q_DECLARE_LOGGING_CATEGORY(lcDevices)   // mqt.devices: mice plugged in or out, the list
Q_DECLARE_LOGGING_CATEGORY(lcDriver)    // mqt.driver: capture driver and filter steps
Q_DECLARE_LOGGING_CATEGORY(lcCapture)   // mqt.capture: lost reports, fast mice
Q_DECLARE_LOGGING_CATEGORY(lcEvidence)  // mqt.evidence: recordings and results log

namespace mqt {

// Hands the core's notes (base/log_note.h) to the categories above.
void RouteCoreNotesToQtLogging();

}  // namespace mqt
