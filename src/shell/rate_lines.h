#pragma once

#include <QObject>
#include <QString>

#include <string>

class QPlainTextEdit;

namespace mqt {

// The report-rate list's lines, appended together once the event in hand is
// done: one hand-over of an 8000 Hz mouse's moves makes some ten lines, and
// appending them at once costs the window thread a fraction of one append
// each. The list shows the same lines.
class RateLines final : public QObject {
 public:
  explicit RateLines(QPlainTextEdit& list, QObject* parent = nullptr);

  void Add(const std::string& line);
  // Forgets the lines not yet appended: the list was cleared.
  void Drop();

 private:
  void Append();

  QPlainTextEdit& list_;
  QString pending_;
  bool scheduled_ = false;
};

}  // namespace mqt
