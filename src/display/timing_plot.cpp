#include "display/timing_plot.h"

#include <algorithm>
#include <charconv>

#include "base/real_text.h"

namespace mqt {
namespace {

// The plotting area inside the canvas: labels left and below.
struct Frame {
  int left;
  int top;
  int right;   // one past the last column
  int bottom;  // the baseline row
  int Width() const { return std::max(right - left, 1); }
  int Height() const { return std::max(bottom - top, 1); }
};

constexpr int kLabelHeight = 14;

Frame FrameOf(const Canvas& canvas, int right_margin) {
  return {58, 8, canvas.Width() - right_margin, canvas.Height() - kLabelHeight - 6};
}

void Begin(Canvas& canvas) {
  canvas.SetBrushColor(kBlack);
  canvas.FillRect(0, 0, canvas.Width(), canvas.Height());
  canvas.SetFontName("Arial");
  canvas.SetFontSize(8);
  canvas.SetFontColor(kWhite);
}

void Axes(Canvas& canvas, const Frame& f) {
  canvas.SetPenColor(kWhite);
  DrawLine(canvas, f.left - 1, f.top, f.left - 1, f.bottom + 1);
  DrawLine(canvas, f.left - 1, f.bottom, f.right, f.bottom);
}

// A label left of the axis at row `y`, and its tick.
void YLabel(Canvas& canvas, const Frame& f, int y, const std::string& text) {
  canvas.SetPenColor(kWhite);
  DrawLine(canvas, f.left - 4, y, f.left - 1, y);
  canvas.SetBrushColor(kBlack);
  canvas.TextOut(2, std::max(y - 7, 0), text);
}

// A label below the axis at column `x`, and its tick.
void XLabel(Canvas& canvas, const Frame& f, int x, const std::string& text) {
  canvas.SetPenColor(kWhite);
  DrawLine(canvas, x, f.bottom, x, f.bottom + 4);
  canvas.SetBrushColor(kBlack);
  canvas.TextOut(std::max(x - 8, 0), f.bottom + 5, text);
}

// The step of 1, 2 or 5 times a power of ten that cuts `span` into at most
// `most` parts.
std::int64_t NiceStep(std::int64_t span, std::int64_t most) {
  for (std::int64_t decade = 1;; decade *= 10) {
    for (const std::int64_t step : {1, 2, 5}) {
      if (span / (step * decade) <= most) return step * decade;
    }
  }
}

}  // namespace

std::string FixedText(double value, int decimals) {
  char text[64];
  const auto [end, ec] =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  return ec == std::errc() ? std::string(text, end) : RealText(value);
}

namespace {

// Three decimals of `value`, trailing zeros dropped.
std::string Trimmed(double value) {
  std::string text = FixedText(value, 3);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

std::string TimeText(std::int64_t us) {
  const bool seconds = us >= 10'000'000 || us <= -10'000'000;
  return Trimmed(static_cast<double>(us) / (seconds ? 1e6 : 1e3)) + (seconds ? " s" : " ms");
}

std::string SecondsText(std::int64_t us) { return Trimmed(static_cast<double>(us) / 1e6) + " s"; }

std::int64_t IntervalScaleUs(const ReportTiming& timing) {
  return std::max<std::int64_t>(2 * timing.typical_interval_us, 1);
}

void DrawIntervalsOverTime(Canvas& canvas, const ReportTiming& timing) {
  Begin(canvas);
  const Frame f = FrameOf(canvas, 10);
  Axes(canvas, f);
  if (!timing.Measured()) return;

  const std::int64_t scale = IntervalScaleUs(timing);
  const auto row = [&](std::int64_t us) {
    return f.bottom - static_cast<int>(std::min(us, scale) * f.Height() / scale);
  };
  for (const std::int64_t us : {scale / 2, scale}) YLabel(canvas, f, row(us), TimeText(us));
  YLabel(canvas, f, f.bottom, "0");
  if (timing.gap_threshold_us < scale) {
    canvas.SetPenColor(kTimingGuide);
    const int y = row(timing.gap_threshold_us);
    for (int x = f.left; x < f.right; x += 6) DrawLine(canvas, x, y, std::min(x + 3, f.right), y);
  }

  const std::int64_t span = std::max<std::int64_t>(timing.duration_us, 1);
  const auto column = [&](std::int64_t us) {
    return f.left + static_cast<int>(std::min(us, span) * (f.Width() - 1) / span);
  };
  const std::int64_t step = NiceStep(span, 6);
  for (std::int64_t at = 0; at <= span; at += step) XLabel(canvas, f, column(at), SecondsText(at));

  for (std::size_t k = 0; k < timing.stretches.size(); ++k) {
    const IntervalStretch& s = timing.stretches[k];
    if (s.intervals == 0) continue;
    const int x = column(static_cast<std::int64_t>(k) * timing.stretch_us);
    canvas.SetPenColor(kTimingTrace);
    DrawLine(canvas, x, row(s.shortest_us), x, row(s.longest_us) - 1);
    if (s.longest_us > scale) {
      canvas.SetPenColor(kTimingGap);
      DrawLine(canvas, x, f.top, x, f.top + 6);
    }
  }
}

void DrawIntervalHistogram(Canvas& canvas, const ReportTiming& timing) {
  Begin(canvas);
  // The bar of the intervals beyond the scale stands apart at the right.
  constexpr int kLongerWidth = 22;
  const Frame f = FrameOf(canvas, 10 + kLongerWidth + 8);
  Axes(canvas, f);
  const IntervalHistogram& h = timing.histogram;
  if (!timing.Measured() || h.counts.empty()) return;

  std::int64_t most = h.longer;
  for (const std::int64_t count : h.counts) most = std::max(most, count);
  most = std::max<std::int64_t>(most, 1);
  const auto height = [&](std::int64_t count) {
    return count == 0 ? 0 : std::max(1, static_cast<int>(count * f.Height() / most));
  };
  YLabel(canvas, f, f.top, DecimalText(most));
  YLabel(canvas, f, f.bottom, "0");

  const int bins = static_cast<int>(h.counts.size());
  const auto column = [&](int bin) { return f.left + bin * f.Width() / bins; };
  canvas.SetBrushColor(kTimingTrace);
  for (int k = 0; k < bins; ++k) {
    const int left = column(k);
    const int right = std::max(column(k + 1) - 1, left + 1);
    canvas.FillRect(left, f.bottom - height(h.counts[static_cast<std::size_t>(k)]), right,
                    f.bottom);
  }
  const int longer_left = f.right + 8;
  canvas.SetBrushColor(kTimingGap);
  canvas.FillRect(longer_left, f.bottom - height(h.longer), longer_left + kLongerWidth, f.bottom);
  if (h.longer > 0) {
    canvas.SetBrushColor(kBlack);
    canvas.SetFontColor(kTimingGap);
    canvas.TextOut(longer_left, std::max(f.bottom - height(h.longer) - kLabelHeight, 0),
                   DecimalText(h.longer));
    canvas.SetFontColor(kWhite);
  }

  const std::int64_t end = h.bin_us * bins;
  XLabel(canvas, f, column(0), "0");
  XLabel(canvas, f, column(bins / 2), TimeText(h.bin_us * (bins / 2)));
  XLabel(canvas, f, f.right - 1, TimeText(end));
}

}  // namespace mqt
