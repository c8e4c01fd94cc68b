#include "display/timing_plot.h"

#include <gtest/gtest.h>

#include <QImage>

#include <vector>

#include "display/qimage_canvas.h"

namespace mqt {
namespace {

TEST(TimingPlot, TimesAsTheWindowWritesThem) {
  struct Case {
    std::int64_t us;
    const char* time;
    const char* seconds;
  };
  const Case cases[] = {
      {0, "0 ms", "0 s"},
      {125, "0.125 ms", "0 s"},
      {1'500, "1.5 ms", "0.002 s"},
      {8'000, "8 ms", "0.008 s"},
      {9'999'754, "9999.754 ms", "10 s"},
      {10'000'000, "10 s", "10 s"},
      {152'416, "152.416 ms", "0.152 s"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TimeText(c.us), c.time) << c.us;
    EXPECT_EQ(SecondsText(c.us), c.seconds) << c.us;
  }
  EXPECT_EQ(FixedText(7374.825, 1), "7374.8");
}

// Reports at these microsecond stamps.
ReportTiming TimingOf(const std::vector<std::int64_t>& stamps) {
  ReportTimingMeter meter;
  for (const std::int64_t t : stamps) meter.Add({1'000'000, t, 1, 0});
  return meter.Result(0);
}

// A steady 1000 Hz mouse, and with one pause in it.
std::vector<std::int64_t> Steady(bool pause) {
  std::vector<std::int64_t> stamps;
  for (std::int64_t t = 0; t < 2'000'000; t += 1000) {
    if (pause && t >= 900'000 && t < 1'100'000) continue;
    stamps.push_back(t);
  }
  return stamps;
}

int Pixels(const QImage& image, Color color) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb rgb = image.pixel(x, y);
      count += qRed(rgb) == color.red && qGreen(rgb) == color.green && qBlue(rgb) == color.blue;
    }
  }
  return count;
}

QImage Drawn(void (*draw)(Canvas&, const ReportTiming&), const ReportTiming& timing) {
  QImageCanvas canvas(QSize(600, 150));
  draw(canvas, timing);
  return canvas.image();
}

// What lies beyond the scale is drawn in red only when there is such an
// interval; without intervals only the frame is drawn.
TEST(TimingPlot, RedMarksOnlyWhatLiesBeyondTheScale) {
  struct Case {
    const char* what;
    ReportTiming timing;
    bool trace;
    bool red;
  };
  const Case cases[] = {
      {"steady", TimingOf(Steady(false)), true, false},
      {"with a pause", TimingOf(Steady(true)), true, true},
      {"a single report", TimingOf({5}), false, false},
  };
  for (const Case& c : cases) {
    for (const auto draw : {&DrawIntervalsOverTime, &DrawIntervalHistogram}) {
      const QImage image = Drawn(draw, c.timing);
      EXPECT_EQ(Pixels(image, kTimingTrace) > 0, c.trace) << c.what;
      EXPECT_EQ(Pixels(image, kTimingGap) > 0, c.red) << c.what;
    }
  }
}

// The histogram's bars stand where their intervals are: a steady mouse's
// one bar, at the typical interval, half way along the scale.
TEST(TimingPlot, HistogramBarStandsAtTheTypicalInterval) {
  const QImage image = Drawn(&DrawIntervalHistogram, TimingOf(Steady(false)));
  int first = -1;
  int last = -1;
  for (int x = 0; x < image.width(); ++x) {
    for (int y = 0; y < image.height(); ++y) {
      const QRgb rgb = image.pixel(x, y);
      if (qRed(rgb) == kTimingTrace.red && qGreen(rgb) == kTimingTrace.green &&
          qBlue(rgb) == kTimingTrace.blue) {
        if (first < 0) first = x;
        last = x;
        break;
      }
    }
  }
  ASSERT_GE(first, 0);
  // The plot spans columns 58 to 560 (less the longer bar's room at the right).
  const int middle = 58 + (600 - 40 - 58) / 2;
  EXPECT_LE(first, middle);
  EXPECT_GE(last, middle);
  EXPECT_LT(last - first, 20) << "one bin, not a spread";
}

}  // namespace
}  // namespace mqt
