#include "platform/file_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "base/atomic_file.h"
#include "base/printable_text.h"
#include "base/regular_file.h"
#include "platform/settings_line.h"

namespace mqt {
namespace {

// A settings file is a handful of short lines; anything this big is not one.
constexpr std::size_t kMaxFileBytes = 1024 * 1024;

// One line as it stands in the file (without "\n"), and what it says.
struct Line {
  std::string raw;
  std::optional<SettingsEntry> entry;
  bool understood = true;  // false: kept as it stands, but not read
};

struct Loaded {
  FileProblem problem = FileProblem::kNone;
  std::string reason;
  std::vector<Line> lines;
  bool ends_with_newline = true;
  std::vector<std::size_t> odd_lines;  // 1-based numbers of lines not understood
};

Line ParseLine(std::string raw) {
  SettingsLine parsed = ParseSettingsLine(raw);
  return Line{std::move(raw), std::move(parsed.entry), parsed.understood};
}

Loaded Load(const std::string& path) {
  Loaded loaded;
  FileRead file = ReadRegularFile(path, kMaxFileBytes);
  loaded.problem = file.problem;
  loaded.reason = file.reason;
  if (!file.ok()) return loaded;
  std::string_view rest(file.bytes);
  loaded.ends_with_newline = rest.empty() || rest.ends_with('\n');
  while (!rest.empty()) {
    const std::size_t nl = rest.find('\n');
    loaded.lines.push_back(ParseLine(std::string(rest.substr(0, nl))));
    if (!loaded.lines.back().understood) loaded.odd_lines.push_back(loaded.lines.size());
    rest.remove_prefix(nl == std::string_view::npos ? rest.size() : nl + 1);
  }
  return loaded;
}

// The next free <path>.corrupt.N, after every backup there is (<path>.corrupt
// of earlier versions counts as 0), so no backup is ever replaced.
QString NextBackupName(const QString& path) {
  const QFileInfo info(path);
  const QString prefix = info.fileName() + ".corrupt";
  int highest = 0;
  for (const QString& name : info.dir().entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    if (!name.startsWith(prefix + ".")) continue;
    bool number = false;
    const int n = name.mid(prefix.size() + 1).toInt(&number);
    if (number) highest = std::max(highest, n);
  }
  return path + ".corrupt." + QString::number(highest + 1);
}

// Keeps the file as it is under a new backup name; `move` renames it instead
// of copying. Copy and rename both refuse to replace an existing file.
bool KeepBackup(const QString& path, bool move, std::string* kept_as) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    const QString backup = NextBackupName(path);
    const bool done = move ? QFile::rename(path, backup) : QFile::copy(path, backup);
    if (done) {
      *kept_as = backup.toStdString();
      return true;
    }
    if (!QFile::exists(backup)) return false;  // another process took the name
  }
  return false;
}

std::vector<std::string> KeyParts(std::string_view key) {
  std::vector<std::string> parts;
  std::string part;
  for (std::size_t i = 0; i <= key.size(); ++i) {
    if (i == key.size() || key[i] == '\\' || key[i] == '/') {
      if (!part.empty() && part != "." && part != "..") parts.push_back(part);
      part.clear();
    } else {
      part += key[i];
    }
  }
  return parts;
}

}  // namespace

std::string SettingsFilePath(std::string_view config_folder, std::string_view key) {
  std::string path(config_folder);
  if (!path.empty() && path.back() != '/') path += '/';
  const std::vector<std::string> parts = KeyParts(key);
  if (parts.empty()) return path + "root.conf";
  for (std::size_t i = 0; i < parts.size(); ++i) path += (i == 0 ? "" : "/") + parts[i];
  return path + ".conf";
}

FileSettings::FileSettings(std::string_view config_folder, std::string_view key)
    : path_(SettingsFilePath(config_folder, key)) {
  for (const std::string& part : KeyParts(key)) key_ += (key_.empty() ? "" : "\\") + part;
}

void FileSettings::NoteProblem(std::vector<std::size_t> odd_lines, std::string reason) {
  if (problem_told_ || !read_problem_.empty()) return;
  read_problem_ = {PrintableText(path_), std::move(odd_lines), std::move(reason)};
}

std::string FileSettings::Read(std::string_view name) {
  const Loaded loaded = Load(path_);
  if (loaded.problem != FileProblem::kNone && loaded.problem != FileProblem::kMissing) {
    NoteProblem({}, loaded.reason);
  } else if (!loaded.odd_lines.empty()) {
    NoteProblem(loaded.odd_lines, {});
  }
  for (const Line& line : loaded.lines) {
    if (line.entry && line.entry->name == name) return line.entry->value;
  }
  return {};
}

SettingsReadProblem FileSettings::TakeReadProblem() {
  problem_told_ = true;
  return std::exchange(read_problem_, {});
}

void FileSettings::Write(std::string_view name, std::string_view value) {
  std::string error;
  if (!TryWrite(name, value, &error)) throw SettingsWriteError(name, error);
}

bool FileSettings::TryWrite(std::string_view name, std::string_view value, std::string* error) {
  const QString qpath = QString::fromStdString(path_);
  const std::string shown = PrintableText(path_);
  const auto fail = [&](const std::string& why) {
    if (error != nullptr) *error = shown + ": " + why;
    return false;
  };

  Loaded loaded = Load(path_);
  std::string kept_as;
  if (loaded.problem == FileProblem::kTooLarge) {
    // Not a settings file any more, but someone's data: moved aside whole.
    if (!KeepBackup(qpath, /*move=*/true, &kept_as))
      return fail("it is too large and could not be moved aside");
    NoteProblem({}, "too large to be a settings file; kept as " + PrintableText(kept_as));
    loaded = Loaded{};
  } else if (loaded.problem != FileProblem::kNone && loaded.problem != FileProblem::kMissing) {
    // Never replaced unread: its lines would be lost.
    return fail(loaded.problem == FileProblem::kNotRegular ? loaded.reason
                                                           : "it cannot be read: " + loaded.reason);
  } else if (!loaded.odd_lines.empty() && !backed_up_) {
    if (!KeepBackup(qpath, /*move=*/false, &kept_as))
      return fail("no backup could be made beside it");
    backed_up_ = true;
  }

  // A CR LF file stays CR LF, a new line included.
  const bool crlf = std::any_of(loaded.lines.begin(), loaded.lines.end(),
                                [](const Line& l) { return l.raw.ends_with('\r'); });
  std::string line =
      EscapeSettingsText(name, true) + "=" + EscapeSettingsText(value, false) + (crlf ? "\r" : "");
  bool replaced = false;
  for (Line& old : loaded.lines) {
    if (old.entry && old.entry->name == name) {
      old.raw = line;
      replaced = true;
      break;
    }
  }
  std::string text;
  if (loaded.problem == FileProblem::kMissing || loaded.lines.empty()) {
    text = "# Mouse quality test station: settings key HKEY_CURRENT_USER\\" + key_ +
           "\n# One value per line, Name=text; \\\\ \\n \\r stand for \\ and line breaks.\n";
  }
  for (std::size_t i = 0; i < loaded.lines.size(); ++i) {
    text += loaded.lines[i].raw;
    if (i + 1 < loaded.lines.size() || loaded.ends_with_newline || !replaced) text += '\n';
  }
  if (!replaced) text += line + "\n";

  // The line's connection string may hold a password: only its owner reads
  // a settings file made here.
  AtomicFileWriter::Options options;
  options.new_file_mode = 0600;
  AtomicFileWriter file(path_, options);
  file.Write(text);
  if (file.Commit() != NewFileWrite::kWritten) return fail(file.reason());
  return true;
}

}  // namespace mqt
