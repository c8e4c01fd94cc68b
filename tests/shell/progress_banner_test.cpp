// The progress banner as a window: German widths, the dot cycle on the label,
// and closing while animated.
#include <QLabel>
#include <QTest>
#include <QTimer>

#include "shell/progress_banner.h"
#include "support/station_fakes.h"

namespace mqt {

// Each slot builds its own FakeStation and TProgressForm, so no state carries from one test to the
// next. Calling Timer1Timer directly plays one tick at once, without waiting for the timer.
class ProgressFormTest : public QObject {
  Q_OBJECT
 private slots:
  void widthsByLanguage_data();
  void widthsByLanguage();
  void dotCycleOnTheLabel();
  void timerRunsShownOrNot();
};

void ProgressFormTest::widthsByLanguage_data() {
  QTest::addColumn<QString>("language");
  QTest::addColumn<int>("created");
  QTest::addColumn<int>("label");
  QTest::addColumn<int>("after_tick");
  // In every row the label is 29 narrower than the created banner, and one tick leaves the banner
  // 9 narrower than at creation. German is 20 wider than English at each of the three points, and
  // ChineseT matches English.
  QTest::newRow("English") << "English" << 558 << 529 << 549;
  QTest::newRow("German") << "German" << 578 << 549 << 569;
  QTest::newRow("ChineseT") << "ChineseT" << 558 << 529 << 549;
}

void ProgressFormTest::widthsByLanguage() {
  QFETCH(QString, language);
  QFETCH(int, created);
  QFETCH(int, label);
  QFETCH(int, after_tick);
  testing::FakeStation s;
  s.context.active_language = language.toStdString();
  s.context.screen_width = 1024;
  s.context.screen_height = 768;
  TProgressForm banner(s.context);
  QCOMPARE(banner.width(), created);
  QCOMPARE(banner.height(), 79);
  QCOMPARE(banner.lb_Progress->geometry(), QRect(16, 16, label, 57));
  // The banner is centred with integer division. For English: ((1024 - 558) / 2, (768 - 79) / 2) =
  // (233, 344).
  QCOMPARE(banner.pos(), QPoint((1024 - created) / 2, (768 - 79) / 2));
  QVERIFY(banner.lb_Progress->wordWrap());
  QVERIFY(banner.windowFlags() & Qt::FramelessWindowHint);
  QVERIFY(banner.windowFlags() & Qt::WindowStaysOnTopHint);
  // The first tick alone changes the width, to the after_tick column.
  banner.Timer1Timer();
  QCOMPARE(banner.width(), after_tick);
}

void ProgressFormTest::dotCycleOnTheLabel() {
  testing::FakeStation s;
  TProgressForm banner(s.context);
  banner.Message = "Removing";
  banner.Animated = 1;
  banner.show();
  QStringList seen;
  for (int i = 0; i < 3; ++i) {
    banner.Timer1Timer();
    seen << banner.lb_Progress->text();
  }
  // Three ticks show two, three and then four dots after the message.
  QCOMPARE(seen, (QStringList{"Removing..", "Removing...", "Removing...."}));
  const int width = banner.width();
  // Closing while cycling only hides it; the cycle goes on where it stopped.
  banner.close();
  QVERIFY(banner.isHidden());
  // Closing keeps DotCount, so the cycle does not restart when the banner is shown again.
  QCOMPARE(banner.DotCount, 3);
  banner.show();
  banner.Timer1Timer();
  // After four dots the cycle wraps back to one dot.
  QCOMPARE(banner.lb_Progress->text(), QString("Removing."));
  // The width stays the same across the wrap and across the hide and show.
  QCOMPARE(banner.width(), width);
  // Back to plain: the bare message at the next tick.
  banner.Animated = 0;
  banner.Message = "Move the mouse";
  banner.Timer1Timer();
  QCOMPARE(banner.lb_Progress->text(), QString("Move the mouse"));
  // A plain tick still advances DotCount; it only stops the dots from being drawn.
  QCOMPARE(banner.DotCount, 4);
}

void ProgressFormTest::timerRunsShownOrNot() {
  testing::FakeStation s;
  TProgressForm banner(s.context);
  // The timer is already running once the constructor returns, with a 300 ms period.
  QVERIFY(banner.Timer1->isActive());
  QCOMPARE(banner.Timer1->interval(), 300);
  banner.Message = "Hidden";
  banner.Animated = 1;
  // Polling for up to 1000 ms leaves room for about three ticks. Seeing "Hidden.." shows that the
  // timer updates the label even though the banner was never shown.
  QTRY_COMPARE_WITH_TIMEOUT(banner.lb_Progress->text(), QString("Hidden.."), 1000);
  QVERIFY(banner.isHidden());
}

}  // namespace mqt

QTEST_MAIN(mqt::ProgressFormTest)
#include "progress_banner_test.moc"
