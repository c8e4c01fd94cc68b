// The layout check on small windows that each show one way a text is lost.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>

#include "support/layout_check.h"

using namespace mqt::testing;

namespace {

using Build = std::function<void(QWidget&)>;

// Creates a `Control` as a child of `parent` and gives it text, object name and geometry. The
// object name is what a fault reports as its control, and the test compares against it. The
// control is returned so a row can set word wrap, alignment or style before the check runs.
template <typename Control>
Control* Add(QWidget& parent, const char* name, const QString& text, QRect geometry) {
  auto* control = new Control(&parent);
  control->setText(text);
  control->setObjectName(name);
  control->setGeometry(geometry);
  return control;
}

}  // namespace

// Registers the `std::function` type so a row can store a build step with `addColumn<Build>` and
// the test can read it back with `QFETCH`.
Q_DECLARE_METATYPE(Build)

class LayoutCheckTest : public QObject {
  Q_OBJECT
 private slots:
  // Each row builds controls inside the 300x160 window that the test supplies. "control" is the
  // object name of the one control expected to fault. "problem" is how that fault's description
  // must begin.
  void FindsTheControlThatLosesItsText_data() {
    QTest::addColumn<Build>("build");
    QTest::addColumn<QString>("control");  // empty: nothing is lost
    QTest::addColumn<QString>("problem");

    // A wrapped label at 90x60 spreads its text over several lines and must not count as cut.
    QTest::newRow("everything fits") << Build([](QWidget& w) {
      Add<QLabel>(w, "label", "Score", {8, 8, 120, 20});
      Add<QCheckBox>(w, "box", "Show", {8, 40, 120, 20});
      Add<QPushButton>(w, "ok", "OK", {140, 40, 75, 25});
      auto* wrapped = Add<QLabel>(w, "advice", "Good: the sensor tracks evenly.", {8, 80, 90, 60});
      wrapped->setWordWrap(true);
    }) << QString() << QString();
    QTest::newRow("label narrower than its text") << Build([](QWidget& w) {
      Add<QLabel>(w, "label", "Copyright 2025 the developers", {8, 8, 60, 20});
    }) << "label"
                                                  << "is cut";
    // At a height of 20, the wrapped label has room for one line, but its words need several at a
    // width of 60.
    QTest::newRow("wrapped label one line short") << Build([](QWidget& w) {
      auto* l = Add<QLabel>(w, "advice", "one two three four five six seven", {8, 8, 60, 20});
      l->setWordWrap(true);
      l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }) << "advice"
                                                  << "is cut";
    // The label needs 60 + 120 = 180 pixels, but its frame ends at 100. Its own width is enough;
    // the parent clips the text.
    QTest::newRow("label past its parent's edge") << Build([](QWidget& w) {
      auto* panel = new QFrame(&w);
      panel->setGeometry(0, 0, 100, 50);
      Add<QLabel>(*panel, "label", "Average rate", {60, 8, 120, 20});
    }) << "label"
                                                  << "is cut";
    QTest::newRow("check box text under a button") << Build([](QWidget& w) {
      auto* box = Add<QCheckBox>(w, "box", "Do not show this hint again", {8, 8, 120, 20});
      // Shrinks the box to exactly its text's width. The button then starts 20 pixels before the
      // box's right edge and overlaps its text.
      box->adjustSize();
      Add<QPushButton>(w, "ok", "OK", {box->x() + box->width() - 20, 6, 75, 25});
    }) << "box"
                                                   << "runs into ok";
    // Text-only style makes the caption, not an icon, the thing that must fit in 40 pixels.
    QTest::newRow("tool button narrower than its caption") << Build([](QWidget& w) {
      Add<QToolButton>(w, "zoom", "Zoom out of the picture", {8, 8, 40, 25})
          ->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }) << "zoom"
                                                           << "is cut";
    QTest::newRow("push button narrower than its caption") << Build([](QWidget& w) {
      Add<QPushButton>(w, "close", "Close this window now", {8, 8, 40, 25});
    }) << "close"
                                                           << "is cut";
    QTest::newRow("group box title wider than the box") << Build([](QWidget& w) {
      // The group box takes its title in the constructor, so `Add` is not used here.
      auto* g = new QGroupBox("Current report rate of the mouse", &w);
      g->setObjectName("rate");
      g->setGeometry(8, 8, 60, 60);
    }) << "rate"
                                                        << "is cut";
    // The combo reaches 40 + 200 = 240 inside a 150-wide band. This case is reported as "is
    // clipped", not "is cut".
    QTest::newRow("combo box wider than its band") << Build([](QWidget& w) {
      auto* band = new QFrame(&w);
      band->setGeometry(0, 0, 150, 30);
      auto* combo = new QComboBox(band);
      combo->setObjectName("devices");
      combo->setEditable(true);
      combo->setGeometry(40, 4, 200, 22);
    }) << "devices"
                                                   << "is clipped";
    // The field shows the first item, "8", yet a cut is still expected. The wider second item is
    // what does not fit in 60 pixels.
    QTest::newRow("combo item wider than the field") << Build([](QWidget& w) {
      auto* combo = new QComboBox(&w);
      combo->setObjectName("range");
      combo->addItems({"8", "-4096 ~ +4095 (13bit)"});
      combo->setGeometry(8, 8, 60, 22);
    }) << "range"
                                                     << "is cut";
  }
  // Showing the window and processing events lets geometry settle before measuring. `Describe` is
  // used as the failure message, so a failure lists what was found.
  void FindsTheControlThatLosesItsText() {
    QFETCH(Build, build);
    QFETCH(QString, control);
    QFETCH(QString, problem);
    QWidget window;
    window.setObjectName("window");
    window.resize(300, 160);
    build(window);
    window.show();
    QCoreApplication::processEvents();
    const std::vector<LayoutFault> faults = FindLayoutFaults(window);
    const QString found = Describe("window", faults);
    if (control.isEmpty()) {
      QVERIFY2(faults.empty(), qPrintable(found));
      return;
    }
    // Exactly one fault is required, so a row's build must not cause faults in any other control.
    QVERIFY2(faults.size() == 1, qPrintable(found));
    QCOMPARE(faults[0].control, control);
    QVERIFY2(faults[0].problem.startsWith(problem), qPrintable(found));
  }

  // Four titles on a 120-wide bar cannot all show. The titles that fall off are at the end, so the
  // last fault must be "&Help".
  void FindsAMenuTitleTheBarCannotShow() {
    QWidget window;
    window.resize(120, 100);
    auto* bar = new QMenuBar(&window);
    for (const char* title : {"&File", "&View", "&Execute", "&Help"}) bar->addMenu(title);
    bar->setGeometry(0, 0, 120, 24);
    window.show();
    QCoreApplication::processEvents();
    const std::vector<LayoutFault> faults = FindMenuFaults(*bar, {800, 600});
    QVERIFY(!faults.empty());
    QCOMPARE(faults.back().text, QString("&Help"));
  }
};

QTEST_MAIN(LayoutCheckTest)
#include "layout_check_test.moc"
