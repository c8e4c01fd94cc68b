/*
 * Reads one section of a language file and keeps one program-wide instance, which OpenLanguageFile
 * replaces and LanguageLookup queries. Loading checks the size, decodes UTF-16 with a byte-order
 * mark, rejects text holding NUL and then parses the section. Each failure sets problem_ and
 * leaves the section empty.
 */
#include "shell/language_file.h"

#include <sstream>
#include <variant>

#include "base/inf_text.h"
#include "base/printable_text.h"
#include "base/regular_file.h"

namespace mqt {
namespace {

LanguageFile& ProgramWide() {
  // This is built on first use, so lookups before any OpenLanguageFile read an empty file and give
  // "".
  static LanguageFile file;
  return file;
}

}  // namespace

LanguageFile::LanguageFile(const std::string& host_path, std::string_view section) {
  const FileRead file = ReadRegularFile(host_path, kMaxBytes);
  if (!file.ok()) {
    problem_ = file.problem == FileProblem::kTooLarge
                   ? "is larger than " + std::to_string(kMaxBytes / (1024 * 1024)) +
                         " MiB, not a language file"
                   : file.reason;
    return;
  }
  std::string text = file.bytes;
  // Saved as UTF-16 with its byte-order mark, as an INI file may be.
  if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) {
    auto decoded = DecodeInfText(text);
    if (const std::string* why = std::get_if<std::string>(&decoded)) {
      problem_ = "cannot be read: " + *why;
      return;
    }
    text.clear();
    for (const std::string& line : std::get<InfText>(decoded).lines) text += line + '\n';
  }
  // Other text never holds NUL; a picture or an archive does.
  if (text.find('\0') != std::string::npos) {
    problem_ = "is a binary file, not a language file";
    return;
  }
  std::istringstream in(text);
  section_ = ProfileSection::Read(in, section);
  if (section_.empty()) problem_ = "has no [" + std::string(section) + "] section";
}

std::string OpenLanguageFile(const std::string& host_path, std::string_view section) {
  // The program-wide file is replaced even on failure, so later lookups give "" rather than the
  // previous file's texts.
  ProgramWide() = LanguageFile(host_path, section);
  const std::string& problem = ProgramWide().problem();
  return problem.empty() ? std::string() : PrintableText(host_path) + ": " + problem;
}

std::string LanguageLookup(std::string_view key) { return ProgramWide().Lookup(key); }

const LanguageFile& ProgramLanguageFile() { return ProgramWide(); }

}  // namespace mqt
