/*
 * Stores and reads the flag that switches a dialog off, kept in Settings under the given name.
 */
#include "shell/switch_off_setting.h"

#include "base/prompter.h"
#include "base/settings.h"
#include "shell/settings_table.h"

namespace mqt {

bool StoreSwitchOff(Settings& settings, Prompter& prompter, const TextLookup& text,
                    std::string_view name, const std::string& caption) {
  try {
    settings.Write(name, "1");
    return true;
  } catch (const SettingsWriteError& e) {
    prompter.MessageBox(SettingNotSavedMessage(text, e), caption, MsgButtons::Ok, MsgIcon::Error);
    return false;
  }
}

bool IsSwitchedOff(Settings& settings, std::string_view name) { return settings.Read(name) == "1"; }

}  // namespace mqt
