#pragma once

#include <string>
#include <string_view>

#include "base/text_lookup.h"

namespace mqt {

class Prompter;
class Settings;

// The "do not show again" choice of the driver warning and the zoom hint:
// writes value "1" under name. A store that cannot be written is reported in
// the operator's language and false returned, so the dialog stays open and
// the operator can retry.
bool StoreSwitchOff(Settings& settings, Prompter& prompter, const TextLookup& text,
                    std::string_view name, const std::string& caption);

// True when the setting switches the dialog off: exactly "1".
bool IsSwitchedOff(Settings& settings, std::string_view name);

}  // namespace mqt
