// Zoom, scroll, fit and save on the main window after a scored test: the
// window applies the zoom steps to its scroll bar, cursor and picture, and the
// saved bitmap reads back with the picture's pixels.
#include <QAction>
#include <QDir>
#include <QImageReader>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "display/qimage_canvas.h"
#include "display/zoomed_wave.h"
#include "shell/form_controls.h"
#include "shell/zoom_hint.h"
#include "support/main_window_ui.h"
#include "support/test_station.h"

namespace mqt {

namespace {

using testing::TestStation;
using testing::WaitUntil;

// A station after one scored test on the simulated mouse, window shown.
struct ScoredStation : TestStation {
  ScoredStation() {
    texts["PaintDifference"] = "D = ";
    Create();
    Ready();
    main->show();
    Ui(main).tb_Record->click();
    WaitUntil([&] { return main->Station().Settled(); });
  }
  // The zoomed view as DrawZoomedWave paints it on a picture of the image's size.
  QImage Zoomed(int first_entry, int factor) {
    QImageCanvas canvas(Ui(main).ImageXY->size());
    DrawZoomedWave(canvas, context.timeline, first_entry, factor, main->Difference(),
                   main->WavePlotEnvironment());
    return canvas.image();
  }
  void ClickImage(int column) {
    QTest::mouseClick(Ui(main).ImageXY, Qt::LeftButton, {}, QPoint(column, 100));
  }
};

}  // namespace

class ZoomWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void zoomInOutScrollAndFit();
  void zoomHintUnlessSwitchedOff_data();
  void zoomHintUnlessSwitchedOff();
  void saveWritesABitmapThatReadsBack();
};

void ZoomWindowTest::zoomInOutScrollAndFit() {
  ScoredStation s;
  TMainForm& m = *s.main;
  QVERIFY(Ui(m).sb_ZoomIn->isEnabled() && Ui(m).mm_ZoomIn->isEnabled());
  QVERIFY(m.Difference() > 0);
  const int count = s.context.timeline.sample_count;
  const QImage plain = Ui(m).ImageXY->Picture();

  // No tool: a click changes nothing.
  s.ClickImage(300);
  QCOMPARE(Ui(m).ImageXY->Picture(), plain);

  // Zoom out at factor 1 is ignored, though the tool is chosen.
  Ui(m).sb_ZoomOut->click();
  QCOMPARE(Ui(m).ImageXY->cursor().shape(), Qt::BitmapCursor);
  s.ClickImage(300);
  QCOMPARE(m.Zoom().zoom_factor(), 1);
  QVERIFY(Ui(m).HScrollBarXY->isHidden());
  QCOMPARE(Ui(m).ImageXY->Picture(), plain);

  // Zoom in at column 540: entry 500 stays under the pointer.
  Ui(m).mm_ZoomIn->trigger();
  QCOMPARE(m.Zoom().tool(), ZoomTool::kZoomIn);
  QCOMPARE(Ui(m).ImageXY->cursor().shape(), Qt::BitmapCursor);
  s.ClickImage(540);
  QCOMPARE(m.Zoom().zoom_factor(), 2);
  QVERIFY(Ui(m).HScrollBarXY->isVisible());
  QCOMPARE(Ui(m).HScrollBarXY->value(), 250);
  QCOMPARE(Ui(m).HScrollBarXY->pageStep(), count / 2);
  QCOMPARE(Ui(m).HScrollBarXY->geometry(), Ui(m).CGauge->geometry());
  QCOMPARE(Ui(m).ImageXY->Picture(), s.Zoomed(250, 2));
  // The tool stays: once more, around the same entry.
  s.ClickImage(540);
  QCOMPARE(m.Zoom().zoom_factor(), 4);
  QCOMPARE(Ui(m).HScrollBarXY->value(), 250 + 125);
  QCOMPARE(Ui(m).ImageXY->Picture(), s.Zoomed(375, 4));

  // Scrolling redraws from the new position.
  Ui(m).HScrollBarXY->setValue(100);
  QCOMPARE(Ui(m).ImageXY->Picture(), s.Zoomed(100, 4));

  // Zoom out from first entry 100 at column 540: 100 - 500 / 4 is below 0, so 0.
  Ui(m).mm_ZoomOut->trigger();
  s.ClickImage(540);
  QCOMPARE(m.Zoom().zoom_factor(), 2);
  QCOMPARE(Ui(m).HScrollBarXY->value(), 0);
  QCOMPARE(Ui(m).ImageXY->Picture(), s.Zoomed(0, 2));

  // Fit to screen: factor 1, no tool, whole test, scroll bar hidden.
  Ui(m).sb_Fit->click();
  QCOMPARE(m.Zoom().zoom_factor(), 1);
  QCOMPARE(m.Zoom().tool(), ZoomTool::kNone);
  QCOMPARE(Ui(m).ImageXY->cursor().shape(), Qt::ArrowCursor);
  QVERIFY(Ui(m).HScrollBarXY->isHidden());
  QCOMPARE(Ui(m).HScrollBarXY->value(), 0);
  // Every zoomed picture above carries the difference caption with the stored float in full.
  QCOMPARE(Ui(m).ImageXY->Picture(), s.Zoomed(0, 1));
}

void ZoomWindowTest::zoomHintUnlessSwitchedOff_data() {
  QTest::addColumn<QString>("no_hint");
  QTest::addColumn<bool>("shown");
  QTest::newRow("unset") << QString() << true;
  QTest::newRow("0") << QString("0") << true;
  QTest::newRow("1") << QString("1") << false;
}

void ZoomWindowTest::zoomHintUnlessSwitchedOff() {
  QFETCH(QString, no_hint);
  QFETCH(bool, shown);
  ScoredStation s;
  if (!no_hint.isEmpty()) s.settings.values["NoHint"] = no_hint.toStdString();
  TEnlargeForm hint(s.context.Form(), s.settings, s.prompter);
  s.context.windows.EnlargeForm = &hint;

  Ui(s.main).mm_ZoomIn->trigger();
  QCOMPARE(hint.isVisible(), shown);
  QCOMPARE(s.main->Zoom().tool(), ZoomTool::kZoomIn);
  if (shown) {
    const int image_bottom =
        Ui(s.main).ImageXY->mapToGlobal(QPoint(0, 0)).y() + Ui(s.main).ImageXY->height();
    QCOMPARE(hint.frameGeometry().bottom() + 1, image_bottom - 3);
  }
}

void ZoomWindowTest::saveWritesABitmapThatReadsBack() {
  ScoredStation s;
  QTemporaryDir folder;
  QVERIFY(folder.isValid());

  // Cancelled: nothing written, nothing said.
  Ui(s.main).sb_SaveAs->click();
  QCOMPARE(s.save_dialog.filters, std::vector<std::string>{"*.bmp|*.bmp"});
  QVERIFY(QDir(folder.path()).isEmpty());
  QVERIFY(s.prompter.messages.empty());

  // Saved, and read back pixel for pixel.
  const QString path = folder.filePath("result.bmp");
  s.save_dialog.answer = path.toStdString();
  Ui(s.main).mm_SaveAs->trigger();
  QImageReader reader(path);
  QCOMPARE(reader.format(), QByteArray("bmp"));
  const QImage saved = reader.read();
  const QImage picture = Ui(s.main).ImageXY->Picture();
  QCOMPARE(saved.size(), picture.size());
  QCOMPARE(saved.convertToFormat(QImage::Format_RGB32),
           picture.convertToFormat(QImage::Format_RGB32));
  QVERIFY(s.prompter.messages.empty());

  // A folder that does not exist: the failure is said.
  s.save_dialog.answer = folder.filePath("missing/result.bmp").toStdString();
  Ui(s.main).mm_SaveAs->trigger();
  QCOMPARE(s.prompter.messages.size(), std::size_t{1});
  QCOMPARE(s.prompter.messages[0].icon, MsgIcon::Error);
}

}  // namespace mqt

QTEST_MAIN(mqt::ZoomWindowTest)
#include "zoom_window_test.moc"
