#pragma once

// Measures the texts of a shown window with the fonts they are drawn in and
// finds those the operator cannot read whole: cut by their own control or by
// a control around it, or running into a sibling control.

#include <QSize>
#include <QString>
#include <vector>

class QWidget;
class QMenuBar;

namespace mqt::testing {

struct LayoutFault {
  QString control;  // object name, or the class for an unnamed control
  QString text;
  QString problem;  // "is cut (needs 250x13, has 205x17)", "runs into bt_OK", ...
};

// Every visible label, button, check box, group box title, tab caption and
// combo box of `window` (a window on screen, laid out).
std::vector<LayoutFault> FindLayoutFaults(QWidget& window);

// Every visible title of the menu bar and every item of its menus, on a
// screen of `screen` pixels.
std::vector<LayoutFault> FindMenuFaults(QMenuBar& bar, QSize screen);

// One line per fault: "<where>: <control> "<text>" <problem>".
QString Describe(const QString& where, const std::vector<LayoutFault>& faults);

}  // namespace mqt::testing
