/*
 * Finds texts that a laid-out window shows only in part. FindLayoutFaults checks the window, then
 * each visible descendant that is not a window of its own, and CheckControl picks one check by the
 * control's kind. Label, button and group-box texts are measured in their font and placed where
 * the style puts them, then compared with what the window shows and with the obstacles beside
 * them; combo boxes, tab bars and line edits get clipping checks of their own. FindMenuFaults
 * checks a menu bar against a screen size, and Describe turns faults into lines.
 */
#include "support/layout_check.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QToolButton>

namespace mqt::testing {

namespace {

// Serves as a width or height that no text reaches, so measuring inside it neither wraps nor
// clips; 1 << 20 is 1048576 pixels.
constexpr int kUnbounded = 1 << 20;

// An unnamed control is named after the control it lies in.
QString NameOf(const QObject& control) {
  // Climbs the parents until one has a name: an unnamed QLineEdit in an unnamed frame inside
  // cb_Model reads cb_Model.QFrame.QLineEdit, and a root without a name gives only its class.
  if (!control.objectName().isEmpty()) return control.objectName();
  const QString kind = QString::fromLatin1(control.metaObject()->className());
  return control.parent() != nullptr ? NameOf(*control.parent()) + "." + kind : kind;
}

QString SizeText(const QSize& size) {
  return QString("%1x%2").arg(size.width()).arg(size.height());
}

// The part of `w` that its window shows: its own rectangle, cut by every
// control it lies in. In w's coordinates.
QRect VisibleRect(const QWidget& w) {
  // Each step moves the offset by the child's position, so the parent's rectangle is in w's
  // coordinates before it cuts. A 120x20 control at (10,5) in a 100x50 parent keeps (0,0) to
  // 90x20, losing 30 pixels on the right. The walk stops at the first window.
  QRect visible = w.rect();
  QPoint offset;  // of the ancestor's origin in w's coordinates
  const QWidget* child = &w;
  for (const QWidget* parent = w.parentWidget(); parent != nullptr && !child->isWindow();
       parent = parent->parentWidget()) {
    offset -= child->pos();
    visible &= QRect(offset, parent->size());
    child = parent;
  }
  return visible;
}

// Where a one-line or word-wrapped text of `size` lands in `area`.
QRect Place(const QWidget& w, Qt::Alignment alignment, const QSize& size, const QRect& area) {
  return QStyle::alignedRect(w.layoutDirection(), alignment, size, area);
}

QSize MnemonicTextSize(const QFont& font, const QString& text) {
  return QFontMetrics(font).size(Qt::TextShowMnemonic, text);
}

QRect LabelTextRect(const QLabel& label) {
  const int m = label.margin();
  const QRect area = label.contentsRect().adjusted(m, m, -m, -m);
  const int wrap = label.wordWrap() ? Qt::TextWordWrap : 0;
  // A word-wrapped label is measured at the area's width; any other keeps its one-line length even
  // past the label's edge, which CheckText then reports as cut.
  const QRect bounds(0, 0, label.wordWrap() ? area.width() : kUnbounded, kUnbounded);
  const QSize size = QFontMetrics(label.font())
                         .boundingRect(bounds, Qt::AlignLeft | Qt::AlignTop | wrap, label.text())
                         .size();
  // alignedRect sets the measured size in the area by alignment and layout direction, so a text
  // wider than the area sticks out of it.
  return Place(label, label.alignment(), size, area);
}

QRect ButtonTextRect(const QAbstractButton& button) {
  // TextShowMnemonic measures "&Save" as "Save", the way the button draws it.
  const QSize size = MnemonicTextSize(button.font(), button.text());
  const QStyle& style = *button.style();
  QStyleOptionButton option;
  option.initFrom(&button);
  option.text = button.text();
  // Check boxes and radio buttons take their text left-aligned in the contents sub-element that
  // the style puts beside the indicator.
  if (qobject_cast<const QCheckBox*>(&button) || qobject_cast<const QRadioButton*>(&button)) {
    const auto element = qobject_cast<const QCheckBox*>(&button) ? QStyle::SE_CheckBoxContents
                                                                 : QStyle::SE_RadioButtonContents;
    return Place(button, Qt::AlignLeft | Qt::AlignVCenter, size,
                 style.subElementRect(element, &option, &button));
  }
  if (qobject_cast<const QPushButton*>(&button)) {
    return Place(button, Qt::AlignCenter, size,
                 style.subElementRect(QStyle::SE_PushButtonContents, &option, &button));
  }
  // A tool button draws its text inside its frame.
  const int frame = style.pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &button);
  return Place(button, Qt::AlignCenter, size, button.rect().adjusted(frame, frame, -frame, -frame));
}

QRect GroupTitleRect(const QGroupBox& group) {
  // The option carries the group's title, alignment, flatness and, when checkable, its check box
  // sub-control, so the style is asked with the state it draws the group in.
  QStyleOptionGroupBox option;
  option.initFrom(&group);
  option.text = group.title();
  option.lineWidth = 1;
  option.textAlignment = group.alignment();
  option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  if (group.isCheckable()) option.subControls |= QStyle::SC_GroupBoxCheckBox;
  option.features = group.isFlat() ? QStyleOptionFrame::Flat : QStyleOptionFrame::None;
  // expandedTo({0, 0}) keeps the measured size from having a negative side before it is placed in
  // the label's rectangle.
  const QRect label =
      group.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &group);
  // The style may hand back the room it gives the title; the text needs its own width.
  return Place(group, Qt::AlignLeft | Qt::AlignVCenter,
               MnemonicTextSize(group.font(), group.title()).expandedTo({0, 0}), label);
}

// Controls that a text must not run into: the ones that show text or take
// input. Pictures, panels and the plot lie behind texts by design.
bool IsObstacle(const QWidget& w) {
  // A label without text is never an obstacle, so an empty label may lie under any text; frames
  // and tab bars never count.
  if (auto* label = qobject_cast<const QLabel*>(&w)) return !label->text().isEmpty();
  return qobject_cast<const QAbstractButton*>(&w) || qobject_cast<const QComboBox*>(&w) ||
         qobject_cast<const QLineEdit*>(&w) || qobject_cast<const QGroupBox*>(&w) ||
         qobject_cast<const QAbstractScrollArea*>(&w);
}

// What a control covers in its parent: a label only its text, any other
// control all of itself.
QRect OccupiedRect(const QWidget& w) {
  // Only a label's text counts, cut to what shows and moved into the parent's coordinates by its
  // position, so its blank area may overlap a sibling's text.
  if (auto* label = qobject_cast<const QLabel*>(&w)) {
    return (LabelTextRect(*label) & VisibleRect(w)).translated(w.pos());
  }
  return w.geometry();
}

void CheckText(const QWidget& control, const QString& text, const QRect& text_rect,
               std::vector<LayoutFault>& faults) {
  if (text.trimmed().isEmpty()) return;
  const QRect visible = VisibleRect(control);
  // The whole placed text must lie in the visible part: a text of 250x13 at the top left of a
  // visible 205x17 gives "needs 250x13, shows 205x13".
  if (!visible.contains(text_rect)) {
    faults.push_back({NameOf(control), text,
                      QString("is cut (needs %1, shows %2)")
                          .arg(SizeText(text_rect.size()))
                          .arg(SizeText((text_rect & visible).size()))});
  }
  const QWidget* parent = control.parentWidget();
  if (parent == nullptr || control.isWindow()) return;
  // Only the shown part of the text is tested, in the parent's coordinates, the same ones that the
  // siblings' rectangles use.
  const QRect shown = (text_rect & visible).translated(control.pos());
  for (const QObject* object : parent->children()) {
    const auto* sibling = qobject_cast<const QWidget*>(object);
    if (sibling == nullptr || sibling == &control || sibling->isWindow() || !sibling->isVisible() ||
        !IsObstacle(*sibling)) {
      continue;
    }
    // Each sibling it meets adds its own fault, so one text can yield several.
    if (shown.intersects(OccupiedRect(*sibling))) {
      faults.push_back({NameOf(control), text, "runs into " + NameOf(*sibling)});
    }
  }
}

void CheckCombo(const QComboBox& combo, std::vector<LayoutFault>& faults) {
  const QRect visible = VisibleRect(combo);
  if (visible != combo.rect()) {
    faults.push_back({NameOf(combo), combo.currentText(),
                      QString("is clipped (%1 wide, shows %2): its drop-down button is hidden")
                          .arg(combo.width())
                          .arg(visible.width())});
  }
  // Editable combo boxes get only the clipping check; FindLayoutFaults also skips their line edit.
  if (combo.isEditable()) return;
  QStyleOptionComboBox option;
  option.initFrom(&combo);
  option.frame = combo.hasFrame();
  option.subControls = QStyle::SC_All;
  // The edit field is where the style draws the current item; every item is measured against it,
  // not only the current one, and only by width.
  const QRect field = combo.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                    QStyle::SC_ComboBoxEditField, &combo);
  const QFontMetrics metrics(combo.font());
  for (int i = 0; i < combo.count(); ++i) {
    const QString item = combo.itemText(i);
    if (metrics.horizontalAdvance(item) > field.width()) {
      faults.push_back({NameOf(combo), item,
                        QString("is cut (needs %1 wide, shows %2)")
                            .arg(metrics.horizontalAdvance(item))
                            .arg(field.width())});
    }
  }
}

void CheckTabs(const QTabBar& bar, std::vector<LayoutFault>& faults) {
  const QRect visible = VisibleRect(bar);
  // PM_TabBarTabHSpace is the style's room around a tab's text: with a 60-pixel text and 24 of
  // space a tab needs 84, and an 80-wide tab is reported even when wholly visible.
  const int padding = bar.style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, &bar);
  for (int i = 0; i < bar.count(); ++i) {
    const QRect tab = bar.tabRect(i);
    const int needs = MnemonicTextSize(bar.font(), bar.tabText(i)).width() + padding;
    if (!visible.contains(tab) || tab.width() < needs) {
      faults.push_back({NameOf(bar), bar.tabText(i),
                        QString("is cut (tab needs %1 wide, shows %2)")
                            .arg(needs)
                            .arg((tab & visible).width())});
    }
  }
}

void CheckControl(const QWidget& w, std::vector<LayoutFault>& faults) {
  // The branches are tried in order and a control gets at most one check; kinds not listed, such
  // as scroll areas and frames, get none.
  if (auto* label = qobject_cast<const QLabel*>(&w)) {
    // Rich-text labels are skipped, since the measurement uses their raw text.
    if (label->textFormat() != Qt::RichText)
      CheckText(w, label->text(), LabelTextRect(*label), faults);
  } else if (auto* button = qobject_cast<const QAbstractButton*>(&w)) {
    CheckText(w, button->text(), ButtonTextRect(*button), faults);
  } else if (auto* group = qobject_cast<const QGroupBox*>(&w)) {
    CheckText(w, group->title(), GroupTitleRect(*group), faults);
  } else if (auto* combo = qobject_cast<const QComboBox*>(&w)) {
    CheckCombo(*combo, faults);
  } else if (auto* tabs = qobject_cast<const QTabBar*>(&w)) {
    CheckTabs(*tabs, faults);
  } else if (qobject_cast<const QLineEdit*>(&w) && VisibleRect(w) != w.rect()) {
    faults.push_back({NameOf(w), static_cast<const QLineEdit&>(w).text(), "is clipped"});
  }
}

}  // namespace

std::vector<LayoutFault> FindLayoutFaults(QWidget& window) {
  std::vector<LayoutFault> faults;
  CheckControl(window, faults);
  for (QWidget* w : window.findChildren<QWidget*>()) {
    // Controls inside a combo box (its line edit) belong to the combo box.
    if (w->isWindow() || !w->isVisible() || qobject_cast<QComboBox*>(w->parentWidget())) continue;
    CheckControl(*w, faults);
  }
  return faults;
}

std::vector<LayoutFault> FindMenuFaults(QMenuBar& bar, QSize screen) {
  std::vector<LayoutFault> faults;
  for (QAction* title : bar.actions()) {
    // Hidden titles and separators are skipped; every other title needs a non-empty place wholly
    // inside the bar.
    if (!title->isVisible() || title->isSeparator()) continue;
    const QRect place = bar.actionGeometry(title);
    if (place.isEmpty() || !bar.rect().contains(place)) {
      faults.push_back({NameOf(bar), title->text(), "is not shown in the menu bar"});
    }
    QMenu* menu = title->menu();
    if (menu == nullptr) continue;
    const QSize size = menu->sizeHint();
    if (size.width() > screen.width() || size.height() > screen.height()) {
      faults.push_back(
          {NameOf(*menu), title->text(), "opens " + SizeText(size) + ", larger than the screen"});
    }
    for (QAction* item : menu->actions()) {
      if (!item->isVisible() || item->isSeparator()) continue;
      const QRect row = menu->actionGeometry(item);
      // Each item's row must be non-empty and lie within the hinted size from the menu's origin;
      // the fault names the item's action.
      if (row.isEmpty() || !QRect(QPoint(), size).contains(row)) {
        faults.push_back({NameOf(*item), item->text(), "is cut in its menu"});
      }
    }
  }
  return faults;
}

QString Describe(const QString& where, const std::vector<LayoutFault>& faults) {
  QStringList lines;
  for (const LayoutFault& f : faults) {
    // The four-string arg() fills %1 to %4 in one pass, so a % sign inside a control's text is not
    // replaced again.
    lines << QString("%1: %2 \"%3\" %4").arg(where, f.control, f.text, f.problem);
  }
  return lines.join('\n');
}

}  // namespace mqt::testing
