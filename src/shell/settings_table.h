#pragma once

#include <string>
#include <string_view>

#include "base/settings.h"
#include "base/text_lookup.h"

namespace mqt {

// The settings key as the main window's constructor names it, and as every
// other place does; both are the same key (HKEY_CURRENT_USER\Software\Tessarin).
inline constexpr std::string_view kMainFormSettingsKey = "\\Software\\Tessarin";
inline constexpr std::string_view kSettingsKey = "Software\\Tessarin";

// The string values of the settings key.
inline constexpr std::string_view kSettingLanguage = "Language";        // set outside the program
inline constexpr std::string_view kSettingRealDisplay = "RealDisplay";  // "0" or "1"
inline constexpr std::string_view kSettingUser = "User";                // set outside the program
inline constexpr std::string_view kSettingNoPolling = "NoPolling";  // "1" hides the driver warning
inline constexpr std::string_view kSettingNoHint = "NoHint";        // "1" hides the zoom hint
// "0" stops saving each test's recording; anything else, or none, saves it.
inline constexpr std::string_view kSettingSaveRecordings = "SaveRecordings";
// Production mode: "1" for on; the station's name (the host name when
// empty); the model under test, by its name in the model file.
inline constexpr std::string_view kSettingProduction = "Production";
inline constexpr std::string_view kSettingStation = "Station";
inline constexpr std::string_view kSettingProductionModel = "ProductionModel";
// The line's PostgreSQL server (a libpq connection string); "" keeps results on the station.
inline constexpr std::string_view kSettingResultsServer = "ResultsServer";

// What the main window's constructor reads.
struct StartupSettings {
  std::string active_language;   // ChooseActiveLanguage of "Language"
  bool realtime_display = true;  // unchecked only by exactly "0"
  std::string operator_mode;     // "User" as read, blanks kept; "Expert" is tested
};

StartupSettings ReadStartupSettings(Settings& settings);

// "NoPolling" and "NoHint" switch their dialog off only with exactly "1".
bool DialogSwitchedOff(std::string_view setting_value);

// What the operator reads, in their language, about a settings file that was
// not read whole: "MsgSettingsProblem", the file, then "MsgSettingsLines"
// with the numbers of the lines not understood (the first ten), or the
// reason it could not be read. "" when there was no problem.
std::string SettingsProblemMessage(const TextLookup& text, const SettingsReadProblem& problem);

// A setting that could not be stored: "MsgSettingNotSaved" with the setting's
// name for %1, then the file and the reason.
std::string SettingNotSavedMessage(const TextLookup& text, const SettingsWriteError& error);

}  // namespace mqt
