/*
 * Lines added during one pass of the event loop are joined with newlines and appended to the list
 * in one go, by a zero-delay single shot that only the first Add of that pass queues.
 */
#include "shell/rate_lines.h"

#include <QPlainTextEdit>
#include <QTimer>

namespace mqt {

RateLines::RateLines(QPlainTextEdit& list, QObject* parent) : QObject(parent), list_(list) {}

void RateLines::Add(const std::string& line) {
  if (!pending_.isEmpty()) pending_ += u'\n';
  pending_ += QString::fromStdString(line);
  if (scheduled_) return;
  scheduled_ = true;
  QTimer::singleShot(0, this, [this] { Append(); });
}

void RateLines::Drop() { pending_.clear(); }

void RateLines::Append() {
  scheduled_ = false;
  if (pending_.isEmpty()) return;
  list_.appendPlainText(pending_);
  pending_.clear();
}

}  // namespace mqt
