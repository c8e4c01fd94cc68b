/*
 * Helpers for checking rendered pictures in tests: they read colours with alpha stripped, name the
 * few colours a test expects, list painted runs down one column, and compare or check rectangular
 * regions. Every pixel check goes through PixelAt, so a pixel counts as black whenever its RGB is
 * zero, whatever its alpha.
 */
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <string>

namespace mqt::testing_support {

inline QRgb PixelAt(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFFu; }

inline const char* ColorName(QRgb rgb) {
  switch (rgb & 0xFFFFFFu) {
    case 0x000000u:
      return "black";
    case 0xFFFFFFu:
      return "white";
    case 0xFFFF00u:
      return "yellow";
    default:
      return "other";
  }
}

// The rows of `column` within top..bottom that are not black, as "first..last"
// runs, e.g. "11..137"; "" when all are black.
inline std::string PaintedRows(const QImage& image, int column, int top, int bottom) {
  std::string runs;
  int start = -1;
  // The loop runs one row past bottom, where painted is forced false, so a run reaching bottom
  // still closes; rows 11..137 painted with bottom 137 close at y=138, giving "11..137".
  for (int y = top; y <= bottom + 1; ++y) {
    const bool painted = y <= bottom && PixelAt(image, column, y) != 0;
    if (painted && start < 0) start = y;
    if (!painted && start >= 0) {
      if (!runs.empty()) runs += ",";
      runs += std::to_string(start) + ".." + std::to_string(y - 1);
      start = -1;
    }
  }
  return runs;
}

inline bool SameRegion(const QImage& a, const QImage& b, const QRect& region) {
  return a.copy(region) == b.copy(region);
}

inline bool AllBlack(const QImage& image, const QRect& region) {
  for (int y = region.top(); y <= region.bottom(); ++y) {
    for (int x = region.left(); x <= region.right(); ++x) {
      if (PixelAt(image, x, y) != 0) return false;
    }
  }
  return true;
}

}  // namespace mqt::testing_support
