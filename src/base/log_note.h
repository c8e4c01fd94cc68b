#pragma once

#include <string_view>

namespace mqt {

// What a maintainer reads after the fact: device changes, driver steps, lost
// reports, fast mice, evidence that could not be kept. The core has no Qt, so
// it hands each note to the sink the program installs (the station's goes to
// Qt's logging categories, platform/log_categories.h); with none installed, a
// note goes nowhere.
enum class LogArea {
  kDevices,   // mice plugged in or out, the device list
  kDriver,    // capture driver and filter installed or removed
  kCapture,   // a capture's lost reports, a fast mouse's reports combined
  kEvidence,  // a test's recording or results-log line not kept
};

enum class LogLevel { kDebug, kInfo, kWarning };

using LogSink = void (*)(LogArea area, LogLevel level, std::string_view message);

// Installs `sink` for every thread; nullptr drops the notes again.
void SetLogSink(LogSink sink);

// Hands the note to the installed sink, from any thread.
void LogNote(LogArea area, LogLevel level, std::string_view message);

}  // namespace mqt
