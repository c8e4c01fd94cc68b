/*
 * ClickTracker decides what counts as a left-button click for the picture boxes and the clickable
 * label. TPictureBox paints whatever image its subclass exposes through Shown(). TGauge draws a
 * clamped percentage bar. TToolBar and TCoolBar lay out their children again whenever a size they
 * watch changes. FitTextToWidth shrinks a label's font until its text fits.
 */
#include "shell/form_controls.h"

#include <QFontMetrics>

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace mqt {

void ClickTracker::Press(const QMouseEvent& event) { pressed_ = event.button() == Qt::LeftButton; }

// A release counts only after a left press recorded by Press, and only inside area. pressed_ is
// cleared on every release, so a right press, or a press whose release falls outside, gives no
// click.
bool ClickTracker::Release(const QMouseEvent& event, const QRect& area, QPoint& where) {
  const bool click =
      pressed_ && event.button() == Qt::LeftButton && area.contains(event.position().toPoint());
  pressed_ = false;
  if (click) where = event.position().toPoint();
  return click;
}

TPictureBox::TPictureBox(QWidget* parent) : QWidget(parent) {}

void TPictureBox::paintEvent(QPaintEvent*) {
  const QImage* picture = Shown();
  // A wave image before its canvas exists returns null, and an empty image is skipped, so either
  // way the widget stays unpainted.
  if (picture == nullptr || picture->isNull()) return;
  QPainter painter(this);
  painter.drawImage(0, 0, *picture);
}

void TPictureBox::mousePressEvent(QMouseEvent* event) {
  click_.Press(*event);
  QWidget::mousePressEvent(event);
}

void TPictureBox::mouseReleaseEvent(QMouseEvent* event) {
  if (click_.Release(*event, rect(), last_click_)) emit Click();
  QWidget::mouseReleaseEvent(event);
}

TImage::TImage(QWidget* parent) : TPictureBox(parent) {}

void TImage::SetPicture(const QImage& picture) {
  picture_ = picture;
  update();
}

const QImage* TImage::Shown() const { return &picture_; }

TWaveImage::TWaveImage(QWidget* parent) : TPictureBox(parent) {}

QImageCanvas& TWaveImage::Canvas() {
  if (!canvas_) canvas_ = std::make_unique<QImageCanvas>(size());
  return *canvas_;
}

void TWaveImage::FitCanvas() {
  // With no canvas, Canvas() creates one at the present size and Resize then keeps that size; an
  // existing canvas is resized only when its image size differs.
  if (!canvas_ || canvas_->image().size() != size()) Canvas().Resize(size());
}

QImage TWaveImage::Picture() const { return canvas_ ? canvas_->image() : QImage(); }

const QImage* TWaveImage::Shown() const { return canvas_ ? &canvas_->image() : nullptr; }

TLabel::TLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void TLabel::mousePressEvent(QMouseEvent* event) {
  click_.Press(*event);
  QLabel::mousePressEvent(event);
}

void TLabel::mouseReleaseEvent(QMouseEvent* event) {
  QPoint where;
  if (click_.Release(*event, rect(), where)) emit Click();
  QLabel::mouseReleaseEvent(event);
}

TGauge::TGauge(QWidget* parent) : QWidget(parent) {}

void TGauge::SetMinValue(int value) {
  min_ = value;
  // SetMaxValue mirrors this by lowering min_, so min_ <= max_ holds after either setter.
  if (max_ < min_) max_ = min_;
  update();
}

void TGauge::SetMaxValue(int value) {
  max_ = value;
  if (min_ > max_) min_ = max_;
  update();
}

void TGauge::SetProgress(int value) {
  progress_ = value;
  update();
}

void TGauge::SetColors(const QColor& back, const QColor& fore) {
  back_ = back;
  fore_ = fore;
  update();
}

void TGauge::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), back_);
  // This uses long long so that the span and done * width() cannot overflow int. For example, min
  // 0, max 200, progress 50 and width 120 give done 50, percent 25 and a bar of 30 pixels. An
  // empty range shows 0% and no bar.
  const long long span = static_cast<long long>(max_) - min_;
  long long done = static_cast<long long>(progress_) - min_;
  if (done < 0) done = 0;
  if (done > span) done = span;
  const int percent = span > 0 ? static_cast<int>(done * 100 / span) : 0;
  const int bar = span > 0 ? static_cast<int>(done * width() / span) : 0;
  painter.fillRect(0, 0, bar, height(), fore_);
  painter.setPen(Qt::white);
  painter.drawText(rect(), Qt::AlignCenter, QString::number(percent) + "%");
}

TToolBar::TToolBar(QWidget* parent) : QFrame(parent) {}

void TToolBar::Add(QWidget* control, int top) {
  items_.push_back({control, top});
  control->installEventFilter(this);
  Arrange();
}

void TToolBar::Arrange() {
  // While this loop runs, arranging_ makes eventFilter ignore the size and visibility events it
  // delivers.
  arranging_ = true;
  int left = 0;
  for (const Item& item : items_) {
    if (item.control->isHidden()) continue;
    item.control->move(left, item.top);
    left += item.control->width();
  }
  arranging_ = false;
}

bool TToolBar::eventFilter(QObject* watched, QEvent* event) {
  if (!arranging_ && (event->type() == QEvent::Resize || event->type() == QEvent::ShowToParent ||
                      event->type() == QEvent::HideToParent)) {
    Arrange();
  }
  return QFrame::eventFilter(watched, event);
}

TCoolBar::TCoolBar(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::StyledPanel);
  band_label_ = new QLabel(this);
  // The toolbar's width decides how much of the band is seen.
  if (parent != nullptr) parent->installEventFilter(this);
}

void TCoolBar::SetBand(const QString& text, QWidget* control) {
  band_control_ = control;
  band_control_width_ = control->width();
  control->setParent(this);
  SetBandText(text);
}

QString TCoolBar::BandText() const { return band_label_->text(); }

void TCoolBar::SetBandText(const QString& text) {
  band_label_->setText(text);
  ArrangeBand();
}

void TCoolBar::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  ArrangeBand();
}

void TCoolBar::moveEvent(QMoveEvent* event) {
  QFrame::moveEvent(event);
  ArrangeBand();
}

bool TCoolBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parent() && event->type() == QEvent::Resize) ArrangeBand();
  return QFrame::eventFilter(watched, event);
}

// The band's text sits at its left edge, its control right after it, up to
// the band's right edge or the toolbar's, whichever comes first.
void TCoolBar::ArrangeBand() {
  const int text_width = band_label_->sizeHint().width();
  band_label_->setGeometry(6, 0, text_width, height());
  if (band_control_ == nullptr) return;
  int right = width();
  // The band may reach past its toolbar; the toolbar's width minus this bar's x is the part still
  // in view.
  if (const QWidget* bar = parentWidget()) right = std::min(right, bar->width() - x());
  right -= frameWidth();
  const int left = 6 + text_width + 4;
  const int h = band_control_->height();
  // The width is the room left, never below 0 and never above the control's width at SetBand. For
  // example, right 300 and text 60 give left 70 and room 230, so a 180-wide combo keeps 180.
  band_control_->setGeometry(left, (height() - h) / 2,
                             std::clamp(right - left, 0, band_control_width_), h);
}

void FitTextToWidth(QLabel* label, int largest_pixels) {
  QFont font = label->font();
  const int room = label->width() - 2 * label->margin() - 8;
  // Sizes are tried from largest_pixels down. If none fits, the font ends at 9 pixels, the
  // smallest tried; if largest_pixels is 8 or less, the font is set back unchanged.
  for (int pixels = largest_pixels; pixels > 8; --pixels) {
    font.setPixelSize(pixels);
    if (QFontMetrics(font).horizontalAdvance(label->text()) <= room) break;
  }
  label->setFont(font);
}

}  // namespace mqt
