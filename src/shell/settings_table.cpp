/*
 * Turns stored settings into the values the main window starts with. It also builds the operator's
 * messages about a settings file that was read only in part, or a setting that was not stored,
 * taking each text from the language lookup with an English fallback.
 */
#include "shell/settings_table.h"

#include "shell/active_language.h"

namespace mqt {

StartupSettings ReadStartupSettings(Settings& settings) {
  StartupSettings result;
  result.active_language = ChooseActiveLanguage(settings.Read(kSettingLanguage));
  // Anything but exactly "0", an empty or missing value included, leaves the display on.
  result.realtime_display = settings.Read(kSettingRealDisplay) != "0";
  result.operator_mode = settings.Read(kSettingUser);
  return result;
}

bool DialogSwitchedOff(std::string_view setting_value) { return setting_value == "1"; }

namespace {

// The language's text, or the English one where the language file has none.
std::string TextOr(const TextLookup& text, std::string_view key, std::string_view english) {
  std::string found = text ? text(key) : std::string();
  return found.empty() ? std::string(english) : found;
}

}  // namespace

std::string SettingsProblemMessage(const TextLookup& text, const SettingsReadProblem& problem) {
  if (problem.empty()) return {};
  std::string message = TextOr(text, "MsgSettingsProblem",
                               "Part of the station's settings file could not be read; the "
                               "station uses its defaults there. Nothing in the file was changed "
                               "or deleted:") +
                        "\n" + problem.file + "\n";
  // A reason means the file was not read at all, so no line list follows it.
  if (!problem.reason.empty()) return message + problem.reason;
  constexpr std::size_t kListed = 10;
  std::string numbers;
  for (std::size_t i = 0; i < problem.odd_lines.size() && i < kListed; ++i) {
    numbers += (i == 0 ? "" : ", ") + std::to_string(problem.odd_lines[i]);
  }
  // At most ten numbers are listed: with 12 odd lines the list shows the first ten and then ",
  // ...".
  if (problem.odd_lines.size() > kListed) numbers += ", ...";
  return message + TextOr(text, "MsgSettingsLines", "Lines not understood (kept as they stand):") +
         " " + numbers;
}

std::string SettingNotSavedMessage(const TextLookup& text, const SettingsWriteError& error) {
  std::string message =
      TextOr(text, "MsgSettingNotSaved", "The setting %1 could not be saved. Cause:");
  // Only the first %1 is replaced; a translation without one still gets the detail appended.
  if (const std::size_t at = message.find("%1"); at != std::string::npos) {
    message.replace(at, 2, "\"" + error.name() + "\"");
  }
  return message + "\n" + error.detail();
}

}  // namespace mqt
