/*
 * Keeps scans out of the wrong control. Installed on the application, eventFilter sees every key
 * press. Presses aimed at another widget of the window while active_ holds are resent as a copy to
 * the field after it takes the focus, and the original is swallowed.
 */
#include "shell/scanner_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace mqt {

ScannerKeys::ScannerKeys(QWidget& window, QLineEdit& field, std::function<bool()> active,
                         QObject* parent)
    : QObject(parent), window_(window), field_(field), active_(std::move(active)) {}

bool ScannerKeys::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || sending_ || watched == &field_) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr || widget->window() != &window_ || !active_ || !active_() ||
      QApplication::activeModalWidget() != nullptr || QApplication::focusWidget() == &field_) {
    return false;
  }
  const auto& key = *static_cast<QKeyEvent*>(event);
  const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
  const bool typed = !key.text().isEmpty() && key.text().at(0).isPrint() &&
                     (key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0;
  // Only Enter or a printable character with no modifier beyond Shift or keypad is moved;
  // shortcuts such as Ctrl+C stay where they were typed.
  if (!enter && !typed) return false;
  field_.setFocus(Qt::OtherFocusReason);
  QKeyEvent copy(key.type(), key.key(), key.modifiers(), key.text(), key.isAutoRepeat(),
                 static_cast<ushort>(key.count()));
  sending_ = true;
  QCoreApplication::sendEvent(&field_, &copy);
  sending_ = false;
  return true;
}

}  // namespace mqt
