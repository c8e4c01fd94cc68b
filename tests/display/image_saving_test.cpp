/*
 * Checks SaveImageAs against a fake save dialog, which stands in for the user's choice of path.
 * The function asks the dialog for a path, giving it a bitmap filter and a default suffix, then
 * writes the picture there and returns a SaveImageResult: saved with the path, cancelled, or
 * failed with an error text. Each written file is read back and compared pixel for pixel with the
 * plot that APlot draws.
 */
#include "display/image_saving.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

#include "display/qimage_canvas.h"
#include "display/wave_plot.h"
#include "support/fake_save_dialog.h"

namespace mqt {
namespace {

using testing::FakeSaveDialog;

// A frame plus 900 bars, so the round trip compares a busy picture rather than a blank one; for i
// = 20 the bar goes in column 61 with X value 140 % 255 - 128 = 12 and Y value -10.
QImage APlot() {
  QImageCanvas canvas(QSize(1014, 560));
  DrawAxes(canvas, "+127", "-128", PlotEnvironment{1024, "English", "X", "Y", ""});
  for (int i = 0; i < 900; ++i) DrawBars(canvas, 41 + i, (i * 7) % 255 - 128, (i % 60) - 30);
  return canvas.image();
}

TEST(SaveImageAs, WritesAWindowsBitmapThatReadsBackWithTheSamePixels) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QImage picture = APlot();

  // Whatever the name's extension, the file is a bitmap.
  for (const char* name : {"/wave.bmp", "/wave.png"}) {
    const std::string path = folder.path().toStdString() + name;
    FakeSaveDialog dialog(path);
    const SaveImageResult result = SaveImageAs(picture, dialog);
    EXPECT_EQ(result.outcome, SaveImageResult::Outcome::kSaved);
    EXPECT_EQ(result.path, path);
    EXPECT_EQ(dialog.filter, "*.bmp|*.bmp");
    EXPECT_EQ(dialog.default_suffix, "bmp");

    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.read(2), "BM") << name;
    file.close();
    const QImage read_back(QString::fromStdString(path), "BMP");
    ASSERT_FALSE(read_back.isNull()) << name;
    // The bitmap is loaded back and converted to RGB32 so that both sides are in one format when
    // the pixels are compared.
    EXPECT_EQ(read_back.convertToFormat(QImage::Format_RGB32), picture) << name;
  }
}

TEST(SaveImageAs, CancellingSavesNothing) {
  FakeSaveDialog dialog(std::nullopt);
  const SaveImageResult result = SaveImageAs(APlot(), dialog);
  // asked counts the calls to the dialog, so a cancelled save still asks exactly once.
  EXPECT_EQ(dialog.asked, 1);
  EXPECT_EQ(result.outcome, SaveImageResult::Outcome::kCancelled);
}

TEST(SaveImageAs, AFileThatCannotBeWrittenIsReportedNotSaved) {
  QTemporaryDir folder;
  // The parent folder does not exist, so opening the file for writing has to fail.
  const std::string path = folder.path().toStdString() + "/no such folder/wave.bmp";
  FakeSaveDialog dialog(path);
  const SaveImageResult result = SaveImageAs(APlot(), dialog);
  EXPECT_EQ(result.outcome, SaveImageResult::Outcome::kFailed);
  // The error text has to contain the path it could not write.
  EXPECT_NE(result.error.find(path), std::string::npos) << result.error;
  EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
}

}  // namespace
}  // namespace mqt
