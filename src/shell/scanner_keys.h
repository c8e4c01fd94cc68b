#pragma once

#include <QObject>

#include <functional>

class QLineEdit;
class QWidget;

namespace mqt {

// A barcode scanner types into whatever has the focus. While `active` says
// so, what is typed on `window` (not in a box over it), printable keys and
// Enter, goes to `field`, which takes the focus: a scan is never typed into
// another control or lost. Install it on the application.
class ScannerKeys final : public QObject {
 public:
  ScannerKeys(QWidget& window, QLineEdit& field, std::function<bool()> active,
              QObject* parent = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& window_;
  QLineEdit& field_;
  std::function<bool()> active_;
  // A key on its way to the field: the Enter the field leaves goes on to its
  // parents, not back to it.
  bool sending_ = false;
};

}  // namespace mqt
