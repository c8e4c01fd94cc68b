/*
 * Builds the expert console window: a panel holding a tab widget with its tabs along the bottom,
 * an Option page of capture settings with Start and Stop, an axis memo page, five algorithm pages
 * made by AddAlgorithmPage, and a totals page. The window stays on top, and closing it does not
 * quit the application. Options reads the interval text and wave-range index at each call, so a
 * capture takes the values shown when it starts; a wave-range change is passed on through
 * OnWaveRangeChange.
 */
#include "shell/expert_console.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#include "display/wave_range.h"
#include "shell/form_controls.h"
#include "shell/station_context.h"

namespace mqt {

namespace {

// Memos never wrap and always show both scroll bars, so long tab-separated lines scroll instead of
// folding.
QPlainTextEdit* NewMemo(QWidget* parent, const char* name) {
  auto* memo = new QPlainTextEdit(parent);
  memo->setObjectName(name);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  return memo;
}

}  // namespace

TExpert::TExpert(StationContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), context_(context) {
  setObjectName("Expert");
  setWindowTitle("Expert");
  // Without this, closing the console as the last visible window would end the application.
  setAttribute(Qt::WA_QuitOnClose, false);
  resize(620, 460);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  ViewPanel = NewControl<QFrame>("ViewPanel", this);
  outer->addWidget(ViewPanel);
  auto* view_layout = new QVBoxLayout(ViewPanel);
  view_layout->setContentsMargins(0, 0, 0, 0);
  MainPage = NewControl<QTabWidget>("MainPage", ViewPanel);
  MainPage->setTabPosition(QTabWidget::South);
  view_layout->addWidget(MainPage);

  // Pages are made without a parent; addTab gives them to the tab widget.
  mp_Option = NewControl<QWidget>("mp_Option");
  cb_WaveRange = NewControl<QComboBox>("cb_WaveRange", mp_Option);
  // One item per row in table order, so the index Options returns is the row's position in
  // kWaveRanges.
  for (const WaveRangeRow& row : kWaveRanges) {
    cb_WaveRange->addItem(
        QString::fromUtf8(row.item_text.data(), static_cast<qsizetype>(row.item_text.size())));
  }
  // The first row is the default range.
  cb_WaveRange->setCurrentIndex(0);
  cb_WaveRange->setGeometry(16, 16, 185, 24);
  lb_Interval = NewControl<QLabel>("lb_Interval", "Interval (ms) : ", mp_Option);
  lb_Interval->setGeometry(16, 52, 90, 22);
  le_Interval =
      NewControl<QLineEdit>("le_Interval", QString::fromUtf8(kDefaultIntervalText), mp_Option);
  le_Interval->setGeometry(108, 52, 60, 22);
  cb_Continue = NewControl<QCheckBox>("cb_Continue", "Continue", mp_Option);
  cb_Continue->setGeometry(16, 86, 150, 20);
  cb_MerotMode = NewControl<QCheckBox>("cb_MerotMode", "MerotMode", mp_Option);
  cb_MerotMode->setGeometry(16, 112, 150, 20);
  Button1 = NewControl<QPushButton>("Button1", "Start", mp_Option);
  Button1->setGeometry(16, 148, 75, 25);
  Button2 = NewControl<QPushButton>("Button2", "Stop", mp_Option);
  Button2->setGeometry(100, 148, 75, 25);
  MainPage->addTab(mp_Option, "Option");

  mp_AxisInfo = NewControl<QWidget>("mp_AxisInfo");
  auto* axis_layout = new QVBoxLayout(mp_AxisInfo);
  axis_layout->setContentsMargins(0, 0, 0, 0);
  AxisMemo = NewMemo(mp_AxisInfo, "AxisMemo");
  // The axis memo shows its horizontal scroll bar only when a line is too long, unlike the other
  // memos.
  AxisMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The monospace hint lets Qt fall back to another fixed-pitch font when Courier New is absent,
  // keeping the axis columns aligned.
  QFont courier("Courier New");
  courier.setStyleHint(QFont::Monospace);
  AxisMemo->setFont(courier);
  axis_layout->addWidget(AxisMemo);
  MainPage->addTab(mp_AxisInfo, "AxisInfo");

  mp_AlgorithmA = AddAlgorithmPage("AlgorithmA", lb_AlgmA, lb_ScoreA, AlgmAMemo);
  // A continuous capture adds a line per record for as long as it runs; the
  // memo keeps the newest, so memory stays flat (the dump file has them all).
  AlgmAMemo->setMaximumBlockCount(kIntervalLinesKept);
  mp_AlgorithmB = AddAlgorithmPage("AlgorithmB", lb_AlgmB, lb_ScoreB, AlgmBMemo);
  mp_AlgorithmC = AddAlgorithmPage("AlgorithmC", lb_AlgmC, lb_ScoreC, AlgmCMemo);
  mp_AlgorithmD = AddAlgorithmPage("AlgorithmD", lb_AlgmD, lb_ScoreD, AlgmDMemo);
  mp_AlgorithmE = AddAlgorithmPage("AlgorithmE", lb_AlgmE, lb_ScoreE, AlgmEMemo);

  mp_TotalAlgm = NewControl<QWidget>("mp_TotalAlgm");
  auto* total_layout = new QVBoxLayout(mp_TotalAlgm);
  total_layout->setContentsMargins(0, 0, 0, 0);
  TotamMemo = NewMemo(mp_TotalAlgm, "TotamMemo");
  // The header row of the totals table, with columns separated by tabs.
  TotamMemo->setPlainText("Now\tAlgmA\tAlgmB\tAlgmC\tAlgmD");
  total_layout->addWidget(TotamMemo);
  MainPage->addTab(mp_TotalAlgm, "TotalAlgm");

  MainPage->setCurrentWidget(mp_Option);

  connect(cb_WaveRange, &QComboBox::currentIndexChanged, this, [this] { cb_WaveRangeChange(); });
  // F10 ends the continuous capture here too, as it does on the main window.
  new QShortcut(QKeySequence(Qt::Key_F10), this, [this] { Button2Click(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

// D label (25 high) above the score label (24 high), both in a 13-pixel font;
// the memo fills the rest of the page.
QWidget* TExpert::AddAlgorithmPage(const QString& caption, QLabel*& d_label, QLabel*& score_label,
                                   QPlainTextEdit*& memo) {
  // Parentless until addTab reparents it into the tab widget.
  auto* page = new QWidget;
  page->setObjectName("mp_" + caption);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  QFont font = this->font();
  font.setPixelSize(13);
  // "AlgorithmC" gives "C", naming the controls lb_AlgmC, lb_ScoreC and AlgmCMemo to match the
  // header's members.
  const QString letter = caption.right(1);
  d_label = new QLabel("D=", page);
  d_label->setObjectName("lb_Algm" + letter);
  d_label->setFont(font);
  d_label->setFixedHeight(25);
  score_label = new QLabel("Score=", page);
  score_label->setObjectName("lb_Score" + letter);
  score_label->setFont(font);
  score_label->setFixedHeight(24);
  // The temporary UTF-8 buffer lasts until the end of this full expression, which covers the whole
  // NewMemo call.
  memo = NewMemo(page, ("Algm" + letter + "Memo").toUtf8().constData());
  layout->addWidget(d_label);
  layout->addWidget(score_label);
  // Stretch 1 gives the memo all the height the two fixed-height labels leave.
  layout->addWidget(memo, 1);
  MainPage->addTab(page, caption);
  return page;
}

void TExpert::cb_WaveRangeChange() {
  // With no handler set, a range change does nothing beyond the list's own index.
  if (OnWaveRangeChange) OnWaveRangeChange();
}

ConsoleOptions TExpert::Options() const {
  ConsoleOptions options;
  // The interval is handed over as typed; any parsing is left to whoever reads the options.
  options.interval_text = le_Interval->text().toStdString();
  options.wave_range = cb_WaveRange->currentIndex();
  return options;
}

}  // namespace mqt
