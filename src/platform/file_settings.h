#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/settings.h"

namespace mqt {

// The settings key as a file: the registry key HKEY_CURRENT_USER\<key> lives
// in <config folder>/<key with "\" as "/">.conf, so "Software\Tessarin" and
// "\Software\Tessarin" are the same file, Software/Tessarin.conf.
//
// One value per line, "Name=text"; "#" lines are comments. Backslash escapes
// keep a value on its line: "\\" "\n" "\r", and "\=" in a name; a backslash
// before anything else is an ordinary character ("Note=C:\temp"). Names
// compare exactly, as the system's setting names do; the first line of a
// name counts.
//
// Every Read and Write opens the file and closes it again. Each line is read
// on its own: a line that is not understood (an INI section header, NUL or
// bytes that are not UTF-8) is skipped and the others still count. A write
// replaces the one line of its value and keeps every other line as it
// stands, odd ones included; the file of such lines is first copied to a
// numbered backup <file>.corrupt.N (once a run, never over an earlier one).
// Writes go to a temporary file renamed over the old one, so a crash never
// leaves a half written file. Only a regular file is read: a folder or a
// named pipe in its place reads as empty values and is never replaced.
class FileSettings : public Settings {
 public:
  // `config_folder` ends in "/"; AppConfigFolder() in the station.
  FileSettings(std::string_view config_folder, std::string_view key);

  std::string Read(std::string_view name) override;
  // Throws SettingsWriteError when the file could not be written.
  void Write(std::string_view name, std::string_view value) override;
  // What was wrong with the file when it was read, once: the file, and the
  // lines not understood or why it could not be read.
  SettingsReadProblem TakeReadProblem() override;

  // Writes one value; false, with `error` set when given ("<file>: <reason>"),
  // when the file could not be written.
  bool TryWrite(std::string_view name, std::string_view value, std::string* error = nullptr);

  const std::string& path() const { return path_; }

 private:
  void NoteProblem(std::vector<std::size_t> odd_lines, std::string reason);

  std::string path_;
  std::string key_;  // as the registry spells it, for the file's header
  SettingsReadProblem read_problem_;
  bool problem_told_ = false;
  bool backed_up_ = false;
};

// The file that holds `key` below `config_folder`.
std::string SettingsFilePath(std::string_view config_folder, std::string_view key);

}  // namespace mqt
