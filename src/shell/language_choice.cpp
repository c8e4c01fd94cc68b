/*
 * Decides which language file the station runs with, trying the requested language first and
 * English second. Any failure is explained in an English notice. A station language gets a short
 * notice, while any other name is reported as a wrong setting together with the accepted list.
 */
#include "shell/language_choice.h"

#include <array>
#include <string_view>

#include "base/printable_text.h"
#include "shell/active_language.h"
#include "shell/settings_table.h"

namespace mqt {
namespace {

constexpr std::array<std::string_view, 5> kStationLanguages = {kEnglish, kChineseS, kChineseT,
                                                               kGerman, kRussia};

bool IsStationLanguage(std::string_view language) {
  for (std::string_view known : kStationLanguages) {
    if (language == known) return true;
  }
  return false;
}

std::string LanguageList() {
  std::string list;
  for (std::string_view known : kStationLanguages) {
    if (!list.empty()) list += ", ";
    list += known;
  }
  return list;
}

}  // namespace

LanguageChoice ChooseLanguageFile(const std::string& language, const LanguageFileOpener& open) {
  const std::string problem = open(language);
  // A working file is used even when its name is outside kStationLanguages.
  if (problem.empty()) return {language, {}};

  std::string notice;
  if (IsStationLanguage(language)) {
    notice = "The language file cannot be used: " + problem + ".";
  } else {
    notice = "The setting \"" + std::string(kSettingLanguage) + "\" (" + std::string(kSettingsKey) +
             ") is wrong: \"" + PrintableText(language) +
             "\" is none of the station's languages (" + LanguageList() +
             ") and its language file cannot be used: " + problem + ".";
  }
  // When English itself failed, its file is not tried a second time.
  if (language == kEnglish) return {language, notice + "\nThe station has no texts to show."};
  const std::string english_problem = open(std::string(kEnglish));
  notice += english_problem.empty()
                ? "\nThe station shows its texts in English."
                : "\nThe English language file cannot be used either: " + english_problem +
                      ".\nThe station has no texts to show.";
  // English is the active language even when its file failed too, so the station still has one
  // language to run in.
  return {std::string(kEnglish), notice};
}

}  // namespace mqt
