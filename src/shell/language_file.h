#pragma once

#include <string>
#include <string_view>

#include "platform/private_profile.h"

namespace mqt {

// The section every window reads its texts from.
inline constexpr std::string_view kLanguageSection = "Form";

// The language file: an INI file of "key=text" lines in UTF-8, read once
// when it is opened and never written. Lookups never fail: a missing file,
// section or key gives the empty text, the same as a key with an empty text.
// Texts are UTF-8 with every character kept, at most 2047 characters.
class LanguageFile {
 public:
  // A language file is larger than this only when it is something else.
  static constexpr std::size_t kMaxBytes = 4 * 1024 * 1024;

  // No file: every lookup gives "".
  LanguageFile() = default;
  // `host_path` is a host path (ResolveHostPath in platform/paths.h).
  LanguageFile(const std::string& host_path, std::string_view section);

  std::string Lookup(std::string_view key) const { return section_.Get(key); }
  // Why the file gives no texts, as the operator reads it after the file's
  // name ("No such file or directory", "is a directory", "is a binary file,
  // not a language file", "has no [Form] section"); "" when it gives texts.
  const std::string& problem() const { return problem_; }

 private:
  ProfileSection section_;
  std::string problem_;
};

// The program-wide language file. The main window's constructor opens it
// once; every window then takes its texts from it while it is constructed.
// Opening again replaces it (tests do that); it is meant for the
// user-interface thread. Returns "" when the file gives texts, otherwise
// "<file>: <problem>"; the file is open either way, with no texts.
std::string OpenLanguageFile(const std::string& host_path, std::string_view section);
// The text of `key` in the program-wide language file; "" before it is opened.
std::string LanguageLookup(std::string_view key);
const LanguageFile& ProgramLanguageFile();

}  // namespace mqt
