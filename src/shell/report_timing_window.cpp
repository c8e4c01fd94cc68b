/*
 * Builds the report-timing window once and refills it for each test. ShowTiming stores the timing,
 * writes each figure as text and puts "-" wherever an unmeasured timing has no value. It also
 * renders both plots into fixed 600x150 images and enables saving only for a measured test.
 * Picture grabs the content panel, which holds the figures and plots but not the buttons.
 * bt_SaveClick encodes that picture as PNG in memory before writing it through AtomicFileWriter.
 */
#include "shell/report_timing_window.h"

#include <QBuffer>
#include <QByteArray>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/atomic_file.h"
#include "base/prompter.h"
#include "base/real_text.h"
#include "base/save_dialog.h"
#include "display/qimage_canvas.h"
#include "display/timing_plot.h"
#include "shell/form_controls.h"

namespace mqt {
namespace {

constexpr QSize kPlotSize(600, 150);

// Builds the language-file key for a control's caption, for example "lb_Rate" gives
// "ReportTimingForm->lb_Rate->Caption".
QString Key(const char* control) {
  return QStringLiteral("ReportTimingForm->%1->Caption").arg(QLatin1String(control));
}

QString Text(const std::string& text) { return QString::fromStdString(text); }

// Draws one plot with the given function onto a fresh canvas of kPlotSize; the image labels have
// the same fixed size, so the plot is shown unscaled.
QImage Plot(void (*draw)(Canvas&, const ReportTiming&), const ReportTiming& timing) {
  QImageCanvas canvas(kPlotSize);
  draw(canvas, timing);
  return canvas.image();
}

}  // namespace

TReportTimingForm::TReportTimingForm(const FormContext& context, SaveDialog& save_dialog,
                                     Prompter& prompter, QString message_caption, QWidget* parent)
    : QWidget(parent, Qt::Window),
      context_(context),
      save_dialog_(save_dialog),
      prompter_(prompter),
      message_caption_(std::move(message_caption)) {
  setObjectName("ReportTimingForm");
  setWindowTitle(context_.Text("ReportTimingForm->Caption"));

  auto* outer = new QVBoxLayout(this);
  // The buttons are placed outside this panel, so the picture grabbed from content_ leaves them
  // out.
  content_ = NewControl<QWidget>("pn_Content", this);
  content_->setAutoFillBackground(true);
  outer->addWidget(content_);
  auto* column = new QVBoxLayout(content_);

  lb_Shown = NewControl<QLabel>("lb_Shown", content_);
  column->addWidget(lb_Shown);

  pn_Figures = NewControl<QWidget>("pn_Figures", content_);
  auto* figures = new QGridLayout(pn_Figures);
  figures->setContentsMargins(0, 4, 0, 4);
  figures->setHorizontalSpacing(12);
  // Two columns of figures; the gaps, whose text is the longest, across both.
  const auto add_figure = [&](const char* name, const char* value_name, QLabel*& label,
                              QLabel*& value, int row, int pair, int value_columns = 1) {
    label = NewControl<QLabel>(name, context_.Text(Key(name).toStdString()), pn_Figures);
    value = NewControl<QLabel>(value_name, pn_Figures);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Each pair takes two grid columns, the label at pair*2 and the value at pair*2+1; the gaps
    // row passes value_columns 3, so its value spans columns 1 to 3.
    figures->addWidget(label, row, pair * 2);
    figures->addWidget(value, row, pair * 2 + 1, 1, value_columns);
  };
  add_figure("lb_Reports", "lb_ReportsValue", lb_Reports, lb_ReportsValue, 0, 0);
  add_figure("lb_Rate", "lb_RateValue", lb_Rate, lb_RateValue, 1, 0);
  add_figure("lb_Typical", "lb_TypicalValue", lb_Typical, lb_TypicalValue, 2, 0);
  add_figure("lb_Jitter", "lb_JitterValue", lb_Jitter, lb_JitterValue, 3, 0);
  add_figure("lb_Duration", "lb_DurationValue", lb_Duration, lb_DurationValue, 0, 1);
  add_figure("lb_Still", "lb_StillValue", lb_Still, lb_StillValue, 1, 1);
  add_figure("lb_Lost", "lb_LostValue", lb_Lost, lb_LostValue, 2, 1);
  add_figure("lb_Backward", "lb_BackwardValue", lb_Backward, lb_BackwardValue, 3, 1);
  add_figure("lb_Gaps", "lb_GapsValue", lb_Gaps, lb_GapsValue, 4, 0, 3);
  // Only the value columns stretch, so each label keeps its natural width.
  figures->setColumnStretch(1, 1);
  figures->setColumnStretch(3, 1);
  column->addWidget(pn_Figures);

  lb_IntervalsTitle = NewControl<QLabel>(
      "lb_IntervalsTitle", context_.Text(Key("lb_IntervalsTitle").toStdString()), content_);
  column->addWidget(lb_IntervalsTitle);
  img_Intervals = NewControl<QLabel>("img_Intervals", content_);
  img_Intervals->setFixedSize(kPlotSize);
  column->addWidget(img_Intervals);
  lb_HistogramTitle = NewControl<QLabel>(
      "lb_HistogramTitle", context_.Text(Key("lb_HistogramTitle").toStdString()), content_);
  column->addWidget(lb_HistogramTitle);
  img_Histogram = NewControl<QLabel>("img_Histogram", content_);
  img_Histogram->setFixedSize(kPlotSize);
  column->addWidget(img_Histogram);
  lb_Legend =
      NewControl<QLabel>("lb_Legend", context_.Text(Key("lb_Legend").toStdString()), content_);
  lb_Legend->setWordWrap(true);
  lb_Legend->setFixedWidth(kPlotSize.width());
  column->addWidget(lb_Legend);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  bt_Save = NewControl<QPushButton>("bt_Save", context_.Text(Key("bt_Save").toStdString()), this);
  bt_Close =
      NewControl<QPushButton>("bt_Close", context_.Text(Key("bt_Close").toStdString()), this);
  buttons->addWidget(bt_Save);
  buttons->addWidget(bt_Close);
  outer->addLayout(buttons);
  connect(bt_Save, &QPushButton::clicked, this, [this] { bt_SaveClick(); });
  connect(bt_Close, &QPushButton::clicked, this, &QWidget::hide);

  ShowNoTest();
  adjustSize();
}

// An empty ReportTiming with the "nothing shown" text as its caption; each figure shows what an
// empty timing gives.
void TReportTimingForm::ShowNoTest() { ShowTiming({}, context_.Text("TimingNothingShown")); }

void TReportTimingForm::ShowTiming(const ReportTiming& timing, const QString& shown) {
  timing_ = timing;
  lb_Shown->setText(shown);
  // Measured gates the figures that need a rate: reports, duration, lost reports and clock steps
  // back are always written, and the still share is written only when there is at least one
  // report.
  const bool measured = timing.Measured();
  const QString none = QStringLiteral("-");
  lb_ReportsValue->setText(Text(DecimalText(timing.reports)));
  // The rate fills the language file's pattern with one decimal, for example rate_hz 1000.04 gives
  // 1000.0.
  lb_RateValue->setText(
      measured ? context_.Text("TimingReportsPerSecond").arg(Text(FixedText(timing.rate_hz, 1)))
               : none);
  // The typical interval and the rate it stands for: the mouse's polling.
  lb_TypicalValue->setText(
      measured && timing.typical_interval_us > 0
          ? Text(TimeText(timing.typical_interval_us)) + " (" +
                Text(FixedText(1e6 / static_cast<double>(timing.typical_interval_us), 0)) + " Hz)"
          : none);
  // Jitter is a fraction, multiplied by 100 and shown with two decimals, so 0.0123 shows as 1.23
  // %.
  lb_JitterValue->setText(measured ? Text(FixedText(timing.jitter * 100, 2)) + " %" : none);
  lb_DurationValue->setText(Text(SecondsText(timing.duration_us)));
  // still_share is also a fraction and the still count follows in brackets: 0.25 with 40 reports
  // gives "25.00 % (40)".
  lb_StillValue->setText(timing.reports > 0
                             ? Text(FixedText(timing.still_share * 100, 2)) + " % (" +
                                   Text(DecimalText(timing.still_reports)) + ")"
                             : none);
  lb_GapsValue->setText(measured ? context_.Text("TimingGapsValue")
                                       .arg(Text(DecimalText(timing.gaps)),
                                            Text(TimeText(timing.gap_threshold_us)),
                                            Text(TimeText(timing.longest_gap_us)))
                                 : none);
  lb_LostValue->setText(Text(DecimalText(timing.lost_reports)));
  lb_BackwardValue->setText(Text(DecimalText(timing.backward_steps)));
  // Both plots are redrawn on every call, so an empty timing also replaces the previous test's
  // pictures.
  img_Intervals->setPixmap(QPixmap::fromImage(Plot(&DrawIntervalsOverTime, timing)));
  img_Histogram->setPixmap(QPixmap::fromImage(Plot(&DrawIntervalHistogram, timing)));
  bt_Save->setEnabled(measured);
}

QImage TReportTimingForm::Picture() { return content_->grab().toImage(); }

void TReportTimingForm::bt_SaveClick() {
  // The dialog title is the Save button's caption with its '&' marker removed; "|*.png" is
  // appended to the filter text and png is the default extension.
  const std::optional<std::string> path = save_dialog_.AskSavePath(
      context_.Text("ReportTimingForm->bt_Save->Caption").remove(QLatin1Char('&')).toStdString(),
      context_.Text("TimingSaveFilter").toStdString() + "|*.png", "png", "");
  if (!path) return;
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  // The PNG bytes are built in memory first, so the file itself is written only through
  // AtomicFileWriter.
  Picture().save(&buffer, "PNG");
  // Whole or not at all, as every file the station writes.
  AtomicFileWriter file(*path);
  // A failed write and a commit that does not report kWritten both lead to the same message, with
  // the writer's error text on the next line.
  if (!file.Write(std::string_view(png.constData(), static_cast<std::size_t>(png.size()))) ||
      file.Commit() != NewFileWrite::kWritten) {
    prompter_.MessageBox(context_.Text("MsgTimingSaveFailed").toStdString() + "\n" + file.error(),
                         message_caption_.toStdString(), MsgButtons::Ok, MsgIcon::Error);
  }
}

}  // namespace mqt
