#pragma once

#include <functional>
#include <string>

namespace mqt {

// The language the station runs in, once its language file was tried.
struct LanguageChoice {
  std::string language;  // the active language
  // What the operator is told, in English since no language file is open
  // when it is needed; "" when the chosen file gives texts.
  std::string notice;
};

// Opens the language file of a language; "" when it gives texts, otherwise
// "<file>: <problem>".
using LanguageFileOpener = std::function<std::string(const std::string& language)>;

// Opens the file of `language` (ChooseActiveLanguage of the setting). A file
// that gives no texts (missing, unreadable, binary, no section) is named with
// its problem and English is used instead, its file opened in its place; a
// name that is none of the station's languages and has no usable file is
// told as a wrong "Language" setting. A language outside the five whose
// file gives texts is used as it is.
LanguageChoice ChooseLanguageFile(const std::string& language, const LanguageFileOpener& open);

}  // namespace mqt
