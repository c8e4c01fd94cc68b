// The expert console as a window: its pages and controls as created, the
// range list driving the main window's handler, and MerotMode doing nothing.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "shell/expert_console.h"
#include "shell/station_context.h"

namespace mqt {

// Qt Test runs each private slot as one test case. Each slot builds its own StationContext and
// TExpert, so no state carries from one case to the next.
class ExpertWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void pagesAndControlsAsCreated();
  void rangeChangeRunsTheMainWindowHandler();
  void merotModeHasNoEffect();
};

// Checks the console as constructed, before any input: title, stay-on-top flag, tabs at the bottom
// in this order, and the Option page current.
void ExpertWindowTest::pagesAndControlsAsCreated() {
  StationContext context;
  TExpert expert(context);
  QCOMPARE(expert.windowTitle(), QString("Expert"));
  QVERIFY(expert.windowFlags() & Qt::WindowStaysOnTopHint);
  QCOMPARE(expert.MainPage->tabPosition(), QTabWidget::South);
  QStringList tabs;
  for (int i = 0; i < expert.MainPage->count(); ++i) tabs << expert.MainPage->tabText(i);
  QCOMPARE(tabs, (QStringList{"Option", "AxisInfo", "AlgorithmA", "AlgorithmB", "AlgorithmC",
                              "AlgorithmD", "AlgorithmE", "TotalAlgm"}));
  QCOMPARE(expert.MainPage->currentWidget(), expert.mp_Option);

  // Six ranges, from 8 to 13 bits; each n-bit range runs from -2^(n-1) to 2^(n-1)-1, so 10 bits
  // gives -512 to +511. The leading spaces are part of the compared item texts, and the first
  // range starts selected.
  QStringList ranges;
  for (int i = 0; i < expert.cb_WaveRange->count(); ++i) ranges << expert.cb_WaveRange->itemText(i);
  QCOMPARE(ranges, (QStringList{" -128 ~ +127 (8bit)", " -256 ~ +255 (9bit)",
                                " -512 ~ +511 (10bit)", "-1024 ~ +1023 (11bit)",
                                "-2048 ~ +2047 (12bit)", "-4096 ~ +4095 (13bit)"}));
  QCOMPARE(expert.cb_WaveRange->currentIndex(), 0);
  QCOMPARE(expert.le_Interval->text(), QString("8"));
  QCOMPARE(expert.lb_Interval->text(), QString("Interval (ms) : "));
  QVERIFY(!expert.cb_Continue->isChecked());
  QVERIFY(!expert.cb_MerotMode->isChecked());
  QCOMPARE(expert.Button1->text(), QString("Start"));
  QCOMPARE(expert.Button2->text(), QString("Stop"));

  QCOMPARE(expert.AxisMemo->lineWrapMode(), QPlainTextEdit::NoWrap);
  QVERIFY(expert.AxisMemo->toPlainText().isEmpty());
  QLabel* d_labels[] = {expert.lb_AlgmA, expert.lb_AlgmB, expert.lb_AlgmC, expert.lb_AlgmD,
                        expert.lb_AlgmE};
  QLabel* score_labels[] = {expert.lb_ScoreA, expert.lb_ScoreB, expert.lb_ScoreC, expert.lb_ScoreD,
                            expert.lb_ScoreE};
  QPlainTextEdit* memos[] = {expert.AlgmAMemo, expert.AlgmBMemo, expert.AlgmCMemo, expert.AlgmDMemo,
                             expert.AlgmEMemo};
  // The five algorithm pages A to E are checked in one loop over parallel arrays, so the three
  // arrays must list their pages in the same order.
  for (int i = 0; i < 5; ++i) {
    QCOMPARE(d_labels[i]->text(), QString("D="));
    QCOMPARE(d_labels[i]->height(), 25);
    QCOMPARE(d_labels[i]->font().pixelSize(), 13);
    QCOMPARE(score_labels[i]->text(), QString("Score="));
    QCOMPARE(score_labels[i]->height(), 24);
    QCOMPARE(memos[i]->lineWrapMode(), QPlainTextEdit::NoWrap);
    QVERIFY(memos[i]->toPlainText().isEmpty());
  }
  // Unlike the five algorithm memos, the total page's memo does not start empty: it holds a
  // tab-separated header line.
  QCOMPARE(expert.TotamMemo->toPlainText(), QString("Now\tAlgmA\tAlgmB\tAlgmC\tAlgmD"));
}

// Moving the index from 0 to 2 fires the combo's change, which reaches the handler once. Calling
// cb_WaveRangeChange directly runs it again, without any change of index.
void ExpertWindowTest::rangeChangeRunsTheMainWindowHandler() {
  StationContext context;
  TExpert expert(context);
  int runs = 0;
  expert.OnWaveRangeChange = [&] { ++runs; };
  expert.cb_WaveRange->setCurrentIndex(2);
  QCOMPARE(runs, 1);
  expert.cb_WaveRangeChange();
  QCOMPARE(runs, 2);
  // Without a main window (as in tests of the console alone) it does nothing.
  expert.OnWaveRangeChange = nullptr;
  // With a null handler the index change must simply return; nothing is asserted, so the case
  // passes as long as nothing crashes.
  expert.cb_WaveRange->setCurrentIndex(3);
}

// Two clicks bring the box back to unchecked. Neither click may run the range handler or alter the
// interval or the selected range.
void ExpertWindowTest::merotModeHasNoEffect() {
  StationContext context;
  TExpert expert(context);
  int runs = 0;
  expert.OnWaveRangeChange = [&] { ++runs; };
  expert.cb_MerotMode->click();
  expert.cb_MerotMode->click();
  QVERIFY(!expert.cb_MerotMode->isChecked());
  QCOMPARE(runs, 0);
  QCOMPARE(expert.le_Interval->text(), QString("8"));
  QCOMPARE(expert.cb_WaveRange->currentIndex(), 0);
}

}  // namespace mqt

// QTEST_MAIN supplies main() and the application object the widgets need. The moc include is
// required because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(mqt::ExpertWindowTest)
#include "expert_console_test.moc"
