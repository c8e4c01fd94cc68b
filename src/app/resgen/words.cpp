/*
 * Reads a UTF-8 text of [section] headers and key=value lines into per-section hashes, and keeps
 * the order in which the sections first appear.
 */
#include "words.h"

#include <QFile>
#include <QTextStream>

// Keys before any header go into the section named by an empty string, which is not added to
// order_. A repeated header merges into the earlier section, and a repeated key keeps its last
// value. Lines with no '=' or with an empty key are skipped. Load does not clear what an earlier
// call loaded.
bool Words::Load(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
  QTextStream in(&file);
  in.setEncoding(QStringConverter::Utf8);
  QString section;
  while (!in.atEnd()) {
    const QString line = in.readLine().trimmed();
    if (line.isEmpty() || line.startsWith('#')) continue;
    if (line.startsWith('[') && line.endsWith(']')) {
      // Whitespace inside the brackets is trimmed, so [ English ] names English.
      section = line.mid(1, line.size() - 2).trimmed();
      if (!order_.contains(section)) order_ << section;
      continue;
    }
    // The split is at the first '=', so a value may itself contain '='.
    const qsizetype eq = line.indexOf('=');
    if (eq <= 0) continue;
    sections_[section].insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
  }
  return true;
}

QString Words::Get(const QString& section, const QString& key) const {
  // A missing section or key gives an empty QString.
  return sections_.value(section).value(key);
}
