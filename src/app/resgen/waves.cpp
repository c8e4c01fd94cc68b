/*
 * Synthesises whole-test waveforms and draws them as plots for the help documents. WaveSample
 * gives the count for one entry of a 1000-entry timeline. It is zero before entry 40 and built
 * from a sine Swing plus deterministic Hash noise, so every build produces the same values.
 * WavePicture lays out axes, markers and the kind's guides for a 300-pixel-high design scaled to
 * the requested height. It then draws the X channel from WaveSample and a Y channel derived from
 * it.
 */
#include "waves.h"

#include <QPainter>
#include <cmath>
#include <numbers>

#include "art.h"

namespace {

// A fixed pseudo-random value in [-1, 1] for entry i, so every build paints
// the same picture.
double Hash(int i, int salt) {
  // Multiplies and xor-shifts i and salt in unsigned 32-bit arithmetic, where overflow wraps by
  // definition. Different salts give different sequences for the same i.
  std::uint32_t x =
      static_cast<std::uint32_t>(i) * 2654435761u ^ static_cast<std::uint32_t>(salt) * 40503u;
  x ^= x >> 15;
  x *= 2246822519u;
  x ^= x >> 13;
  // x % 20001 lies in 0..20000, which maps to -1.0..1.0 in steps of 0.0001.
  return (x % 20001) / 10000.0 - 1.0;
}

// The timeline holds 1000 entries; entries from 1000 on are always 0.
constexpr int kStart = 40;  // entries before the hand starts moving
constexpr int kEntries = 1000;

// t counts periods since kStart, and the envelope varies between 0.7 and 1.0. With period 46 and
// amplitude 58, i = 51.5 gives t = 0.25 and about 58 * 0.864, roughly 50 counts.
double Swing(int i, double period, double amplitude) {
  const double t = (i - kStart) / period;
  const double envelope = 0.85 + 0.15 * std::sin(t * 0.37);
  return amplitude * envelope * std::sin(2 * std::numbers::pi * t);
}

}  // namespace

int WaveSample(const QString& kind, int i) {
  if (i < kStart || i >= kEntries) return 0;
  // A steady swing of period 46 and amplitude 58, plus noise of up to ±1.5 counts.
  if (kind == "good") return static_cast<int>(std::lround(Swing(i, 46, 58) + Hash(i, 1) * 1.5));
  if (kind == "bad") {
    const double v = Swing(i, 46, 58);
    // A sensor that loses and regains track: counts jump around the swing.
    double factor = 1.0 + 0.55 * Hash(i, 2);
    // Entries whose third hash exceeds 0.86 fall to 15% of the swing as dropouts. The others are
    // scaled by a factor between 0.45 and 1.55.
    if (Hash(i, 3) > 0.86) factor = 0.15;
    return static_cast<int>(std::lround(v * factor));
  }
  if (kind == "pause") {
    // The hand rests for the 25 entries 520 to 544. The picture's red band spans 516 to 548,
    // slightly wider.
    if (i >= 520 && i < 545) return 0;
    return static_cast<int>(std::lround(Swing(i, 46, 58) + Hash(i, 4) * 1.5));
  }
  // Period 170 and amplitude 17 keep these swings inside the ±24 guide lines drawn in WavePicture.
  if (kind == "slow") return static_cast<int>(std::lround(Swing(i, 170, 17) + Hash(i, 5)));
  return 0;
}

QImage WavePicture(const QString& kind, int width, int height) {
  // An unknown kind returns a null image. Style in documents.cpp then leaves that image unsized.
  if (kind != "good" && kind != "bad" && kind != "pause" && kind != "slow") return {};
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(art::kPlot);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // For the documents' 409-pixel height, s is about 1.363.
  const qreal s = height / 300.0;  // layout drawn for a 300-pixel-high picture
  const qreal left = 40 * s;
  // One entry's width after a 40s left and 12s right margin. For a 1500-pixel width at s about
  // 1.363 that gives (1500 - 54.5 - 16.4) / 1000, about 1.43 px.
  const qreal step = (width - left - 12 * s) / kEntries;
  const qreal x_base = 95 * s;
  const qreal y_base = 235 * s;
  const qreal scale = 1.1 * s;

  // Axes and the two baselines.
  p.setPen(QPen(QColor(150, 150, 150), 1.2 * s));
  p.drawLine(QPointF(left, 10 * s), QPointF(left, height - 10 * s));
  p.drawLine(QPointF(left, x_base), QPointF(width, x_base));
  p.drawLine(QPointF(left, y_base), QPointF(width, y_base));

  // The stretch the analysis rates.
  p.setPen(QPen(art::kMarker, 1.4 * s));
  // Markers at entries 161 and 960.
  for (int entry : {161, 960}) {
    const qreal x = left + entry * step;
    p.drawLine(QPointF(x, 0), QPointF(x, height));
  }

  // The size a swing must reach to count.
  if (kind == "slow") {
    p.setPen(QPen(QColor(255, 120, 90), 1.2 * s, Qt::DashLine));
    for (int sign : {-1, 1}) {
      // Guides at ±24 counts around the X baseline, drawn with the same scale as the bars.
      const qreal y = x_base - sign * 24 * scale;
      p.drawLine(QPointF(left, y), QPointF(width, y));
    }
  }
  if (kind == "pause") {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 90, 70, 70));
    p.drawRect(QRectF(left + 516 * step, 8 * s, 33 * step, height - 16 * s));
  }

  const QRectF plot(left + 1, 0, width - left - 1, height);
  art::DrawBars(
      p, plot, x_base, kEntries, step, [&](int i) { return WaveSample(kind, i) * scale; },
      Qt::white, std::max<qreal>(1.0, step * 0.7));
  art::DrawBars(
      p, plot, y_base, kEntries, step,
      [&](int i) {
        const int x = WaveSample(kind, i);
        // The Y channel is zero wherever X is zero; elsewhere it is noise of up to ±6 plus 8% of
        // the X count.
        return x == 0 ? 0.0 : (Hash(i, 9) * 6 + x * 0.08) * scale;
      },
      Qt::white, std::max<qreal>(1.0, step * 0.7));

  QFont font("DejaVu Sans");
  font.setPixelSize(static_cast<int>(15 * s));
  font.setBold(true);
  p.setFont(font);
  p.setPen(QColor(200, 200, 200));
  p.drawText(QPointF(10 * s, 40 * s), "X");
  p.drawText(QPointF(10 * s, 180 * s), "Y");
  return image;
}
