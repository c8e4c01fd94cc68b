/*
 * Builds the borderless, always-on-top blue banner and keeps its caption moving: the constructor
 * starts a 300 ms timer that nothing here stops, and on each tick ProgressTick turns Message,
 * Animated and DotCount into the caption text, with the form resized whenever the tick gives a
 * width.
 */
#include "shell/progress_banner.h"

#include <QLabel>
#include <QPalette>
#include <QTimer>

#include "shell/dialog_window_proc.h"
#include "shell/form_controls.h"
#include "shell/progress_dots.h"
#include "shell/station_context.h"

namespace mqt {

TProgressForm::TProgressForm(StationContext& context, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus),
      context_(context) {
  setObjectName("ProgressForm");
  // The keyboard stays with the main window: a scan during a test reaches
  // its serial field.
  setAttribute(Qt::WA_ShowWithoutActivating);
  InstallDialogWindowProc(this);

  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::blue);
  setPalette(pal);
  setAutoFillBackground(true);

  // The banner's place and widths depend on the language and the screen size, and they are read
  // only once, here; a later change to either is not picked up.
  const BannerGeometry g =
      BannerGeometryFor(context_.active_language, context_.screen_width, context_.screen_height);

  lb_Progress = NewControl<QLabel>("lb_Progress", this);
  lb_Progress->setWordWrap(true);
  lb_Progress->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QFont font("MS Sans Serif");
  font.setPixelSize(24);
  font.setBold(true);
  lb_Progress->setFont(font);
  QPalette label_pal = lb_Progress->palette();
  // The text takes the default palette's Base colour, which stands out against the blue window.
  label_pal.setColor(QPalette::WindowText, QPalette().color(QPalette::Base));
  lb_Progress->setPalette(label_pal);
  lb_Progress->setGeometry(16, 16, g.label_width, 57);

  setGeometry(g.left, g.top, g.form_width, g.form_height);

  Timer1 = NewControl<QTimer>("Timer1", this);
  Timer1->setInterval(300);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  Timer1->start();
}

// Runs for the whole run, shown or not.
void TProgressForm::Timer1Timer() {
  const BannerTick tick = ProgressTick(Message, Animated != 0, DotCount, lb_Progress->width());
  lb_Progress->setText(QString::fromStdString(tick.caption));
  // A negative form_width keeps the present width.
  if (tick.form_width >= 0) resize(tick.form_width, height());
}

}  // namespace mqt
