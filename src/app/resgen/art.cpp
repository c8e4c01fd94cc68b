/*
 * Draws the shared pieces of the station's pictures with QPainter. Font picks a face order by
 * language and Fit shrinks a font to a width. DrawMouse, DrawBars and DrawParagraph paint into a
 * given rectangle. Each of the three saves the painter's state first and restores it before
 * returning, so the pens, brushes, clip and font set here do not reach the caller.
 */
#include "art.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <cmath>

namespace art {

// Any language name starting with "Chinese" counts, whatever follows.
bool IsChinese(const QString& language) { return language.startsWith("Chinese"); }

QFont Font(const QString& language, int pixels, int weight) {
  QFont font;
  if (IsChinese(language)) {
    // The list is a fallback order: the first face supplies the glyphs it has, the next one the
    // rest.
    font.setFamilies({"WenQuanYi Zen Hei", "DejaVu Sans"});
  } else {
    font.setFamilies({"DejaVu Sans", "WenQuanYi Zen Hei"});
  }
  font.setPixelSize(pixels);
  font.setWeight(static_cast<QFont::Weight>(weight));
  // Without hinting, glyph outlines are not snapped to the pixel grid.
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

QFont Fit(QFont font, const QString& text, qreal max_width) {
  // Shrinks one pixel at a time and stops at 8 px, so a text too wide even at 8 px comes back
  // overflowing; a font already at 8 px or less is returned unchanged.
  while (font.pixelSize() > 8 && QFontMetricsF(font).horizontalAdvance(text) > max_width) {
    font.setPixelSize(font.pixelSize() - 1);
  }
  return font;
}

void DrawMouse(QPainter& p, const QRectF& box, const QColor& body, const QColor& accent) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const qreal w = box.width();
  const qreal h = box.height();
  // Inset 8% on each side and starting 18% down, leaving the top strip for the cable; e.g. a 100
  // by 100 box gives a shell at (8, 18), 84 by 80.
  const QRectF shell(box.left() + w * 0.08, box.top() + h * 0.18, w * 0.84, h * 0.80);

  // Cable leaving the front of the mouse.
  QPainterPath cable;
  cable.moveTo(shell.center().x(), shell.top() + 2);
  // The curve ends on the box's top edge, 86% of the way across.
  cable.cubicTo(shell.center().x(), box.top() + h * 0.06, box.left() + w * 0.78,
                box.top() + h * 0.12, box.left() + w * 0.86, box.top());
  // Pen widths scale with the box but keep a floor, e.g. 1.5 px for the cable in a small box.
  p.setPen(QPen(accent, std::max<qreal>(1.5, w * 0.05), Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawPath(cable);

  // Body with a soft top light.
  QLinearGradient fill(shell.topLeft(), shell.bottomRight());
  fill.setColorAt(0.0, body.lighter(125));
  fill.setColorAt(1.0, body.darker(115));
  QPainterPath outline;
  // Corner radii of 48% of the width and 36% of the height make the ends nearly round.
  outline.addRoundedRect(shell, shell.width() * 0.48, shell.height() * 0.36);
  p.setPen(QPen(body.darker(160), std::max<qreal>(1.0, w * 0.025)));
  p.setBrush(fill);
  p.drawPath(outline);

  // Button split and the wheel.
  const qreal split = shell.top() + shell.height() * 0.42;
  p.setPen(QPen(body.darker(150), std::max<qreal>(1.0, w * 0.02)));
  p.drawLine(QPointF(shell.center().x(), shell.top() + 1), QPointF(shell.center().x(), split));
  p.drawLine(QPointF(shell.left() + shell.width() * 0.04, split),
             QPointF(shell.right() - shell.width() * 0.04, split));
  const QRectF wheel(shell.center().x() - w * 0.07, shell.top() + shell.height() * 0.10, w * 0.14,
                     shell.height() * 0.22);
  p.setPen(Qt::NoPen);
  p.setBrush(accent);
  // A radius of half the wheel's width rounds its ends fully.
  p.drawRoundedRect(wheel, wheel.width() / 2, wheel.width() / 2);
  p.restore();
}

void DrawBars(QPainter& p, const QRectF& area, qreal baseline, int count, qreal step,
              const std::function<qreal(int)>& value, const QColor& colour, qreal bar_width) {
  p.save();
  p.setClipRect(area);
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  for (int i = 0; i < count; ++i) {
    // Bars sit at fixed steps from the area's left edge; the clip trims any part outside the area.
    const qreal x = area.left() + i * step;
    const qreal v = value(i);
    // A zero value draws nothing; a negative one hangs down from the baseline with height |v|.
    if (v == 0) continue;
    p.drawRect(QRectF(x, v > 0 ? baseline - v : baseline, bar_width, std::abs(v)));
  }
  p.restore();
}

qreal DrawParagraph(QPainter& p, const QRectF& box, const QString& text, const QFont& font,
                    const QColor& colour, int flags) {
  p.save();
  p.setFont(font);
  p.setPen(colour);
  QRectF used;
  // used receives the rectangle the wrapped text took, whose height the caller gets back.
  p.drawText(box, flags | Qt::TextWordWrap, text, &used);
  p.restore();
  return used.height();
}

}  // namespace art
