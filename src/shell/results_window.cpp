/*
 * Shows stored test results for a date range, narrowed by optional model, station, operator and
 * serial filters. bt_ShowClick builds a ResultFilter and hands it to reader_ together with the
 * opener. The answer may arrive on another thread, so it is posted back to the application
 * object's thread. It reaches Answered only while the form still exists and only if no later
 * reading was asked for. ShowRecords then fills the counts line, the score histogram, the
 * per-station yield table and the per-test table from the same records.
 */
#include "shell/results_window.h"

#include <QApplication>
#include <QDate>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "base/real_text.h"
#include "results/results_store.h"

namespace mqt {
namespace {

// Width of one score bin in points: the histogram draws 100 / kBinWidth = 20 bars, and the same
// width is passed to ScoreDistribution, so the two must agree.
constexpr std::int32_t kBinWidth = 5;

QString Percent(double value) { return QString::number(value, 'f', 1); }

// Makes a read-only table cell; numbers are right-aligned so their digits line up.
QTableWidgetItem* Cell(const QString& text, bool number = false) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  if (number) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return item;
}

// Starts with no rows, since ShowRecords sets the row count; whole rows are selected and no cell
// can be edited.
QTableWidget* NewTable(const char* name, const QStringList& headers, QWidget* parent) {
  auto* table = new QTableWidget(0, static_cast<int>(headers.size()), parent);
  table->setObjectName(name);
  table->setHorizontalHeaderLabels(headers);
  table->verticalHeader()->hide();
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->horizontalHeader()->setStretchLastSection(true);
  return table;
}

}  // namespace

ScoreHistogram::ScoreHistogram(QWidget* parent) : QWidget(parent) {
  setObjectName("Histogram");
  setMinimumSize(360, 160);
}

void ScoreHistogram::SetBins(std::vector<ScoreBin> bins) {
  bins_ = std::move(bins);
  update();
}

void ScoreHistogram::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().base());
  const QFontMetrics metrics = painter.fontMetrics();
  const int label_height = metrics.height() + 4;
  // The plot area leaves one line of text above the bars for the count labels and one below for
  // the axis scale.
  const QRect plot = rect().adjusted(16, label_height, -20, -label_height);
  constexpr int kBars = 100 / kBinWidth;
  // Starting at 1 keeps the scale divisor non-zero when there are no bins or when every count is
  // zero.
  std::int64_t highest = 1;
  for (const ScoreBin& bin : bins_) highest = std::max(highest, bin.count);
  const double bar_width = static_cast<double>(plot.width()) / kBars;
  painter.setPen(palette().text().color());
  // Axis labels sit at every second bar edge, k = 0, 2, ... 20, so they read 0, 10, ... 100.
  for (int k = 0; k <= kBars; k += 2) {
    const int x = plot.left() + static_cast<int>(k * bar_width);
    painter.drawText(QRect(x - 20, plot.bottom() + 2, 40, label_height), Qt::AlignHCenter,
                     QString::number(k * kBinWidth));
  }
  for (const ScoreBin& bin : bins_) {
    // A bin's slot comes from its lower bound, so a bin from 85 goes to slot 17; bounds outside
    // 0..99 are clamped, so a bin from 100 would be drawn in the last bar.
    const int slot = std::clamp(bin.from / kBinWidth, 0, kBars - 1);
    if (bin.count == 0) continue;
    // Bar height is proportional to the largest count: 3 out of a highest 12 in a 120-pixel plot
    // gives 30 pixels.
    const int height = static_cast<int>(plot.height() * static_cast<double>(bin.count) /
                                        static_cast<double>(highest));
    // One pixel is left on each side of a bar, and no bar is narrower than one pixel.
    const QRect bar(plot.left() + static_cast<int>(slot * bar_width) + 1, plot.bottom() - height,
                    std::max(1, static_cast<int>(bar_width) - 2), height);
    painter.fillRect(bar, QColor(0x2f, 0x6f, 0xb3));
    painter.drawText(
        QRect(bar.left() - 10, bar.top() - label_height, bar.width() + 20, label_height),
        Qt::AlignHCenter | Qt::AlignBottom, QString::number(bin.count));
  }
  painter.drawLine(plot.bottomLeft(), plot.bottomRight());
}

TResultsForm::TResultsForm(const FormContext& context, Opener open, std::string source,
                           const std::string& today, QWidget* parent)
    : QDialog(parent), context_(context), open_(std::move(open)), source_(std::move(source)) {
  setObjectName("ResultsForm");
  setWindowTitle(Text("ResultsForm->Caption"));
  // today arrives as an ISO yyyy-MM-dd string, and both date fields start on that day.
  const QDate day = QDate::fromString(QString::fromStdString(today), Qt::ISODate);

  auto* filters = new QHBoxLayout;
  const auto labelled = [&](const char* key, QWidget* field) {
    auto* label = new QLabel(Text(key), this);
    label->setBuddy(field);
    filters->addWidget(label);
    filters->addWidget(field);
  };
  de_From = new QDateEdit(day, this);
  de_To = new QDateEdit(day, this);
  for (QDateEdit* edit : {de_From, de_To}) {
    edit->setDisplayFormat("yyyy-MM-dd");
    edit->setCalendarPopup(true);
  }
  de_From->setObjectName("de_From");
  de_To->setObjectName("de_To");
  labelled("ResultsFrom", de_From);
  labelled("ResultsTo", de_To);
  const auto line = [&](const char* name, const char* key) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setMinimumWidth(90);
    labelled(key, edit);
    // Pressing Return in any text field runs the same query as the Show button.
    connect(edit, &QLineEdit::returnPressed, this, &TResultsForm::bt_ShowClick);
    return edit;
  };
  le_Model = line("le_Model", "ResultsModel");
  le_Station = line("le_Station", "ResultsStation");
  le_Operator = line("le_Operator", "ResultsOperator");
  le_Serial = line("le_Serial", "ResultsSerial");
  bt_Show = new QPushButton(Text("ResultsShow"), this);
  bt_Show->setObjectName("bt_Show");
  bt_Show->setDefault(true);
  filters->addWidget(bt_Show);
  connect(bt_Show, &QPushButton::clicked, this, &TResultsForm::bt_ShowClick);

  lb_Source = new QLabel(this);
  lb_Source->setObjectName("lb_Source");
  lb_Counts = new QLabel(this);
  lb_Counts->setObjectName("lb_Counts");
  QFont counts_font = lb_Counts->font();
  counts_font.setBold(true);
  lb_Counts->setFont(counts_font);

  Histogram = new ScoreHistogram(this);
  tb_Stations =
      NewTable("tb_Stations",
               {Text("ResultsColStation"), Text("ResultsColTests"), Text("ResultsColUnits"),
                Text("ResultsColFirstPass"), Text("ResultsColFinal"), Text("ResultsColMean")},
               this);
  tb_Tests = NewTable("tb_Tests",
                      {Text("ResultsColStarted"), Text("ResultsColSerial"), Text("ResultsColModel"),
                       Text("ResultsColStation"), Text("ResultsColOperator"),
                       Text("ResultsColScore"), Text("ResultsColGrade"), Text("ResultsColVerdict"),
                       Text("ResultsColPass"), Text("ResultsColRetest"), Text("ResultsColMouse")},
                      this);

  tb_Tests->setWordWrap(false);
  auto* histogram_box = new QGroupBox(Text("ResultsHistogram"), this);
  (new QVBoxLayout(histogram_box))->addWidget(Histogram);
  auto* stations_box = new QGroupBox(Text("ResultsPerStation"), this);
  (new QVBoxLayout(stations_box))->addWidget(tb_Stations);
  auto* tests_box = new QGroupBox(Text("ResultsTests"), this);
  (new QVBoxLayout(tests_box))->addWidget(tb_Tests);

  auto* middle = new QHBoxLayout;
  middle->addWidget(histogram_box, 1);
  middle->addWidget(stations_box, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(filters);
  layout->addWidget(lb_Source);
  layout->addWidget(lb_Counts);
  layout->addLayout(middle);
  layout->addWidget(tests_box, 1);
  resize(960, 640);
}

QString TResultsForm::Text(const char* key) const { return context_.Text(key); }

// PASS or FAIL; a unit's ABORTED or ERROR in grey, as no test of it; its
// failed limits or cause in the tooltip.
QTableWidgetItem* TResultsForm::OutcomeCell(const ResultRecord& record) const {
  const std::string& verdict = record.production.verdict;
  QTableWidgetItem* cell = nullptr;
  // ABORTED and ERROR are checked before Passed, so such a record never shows as FAIL.
  if (verdict == "ABORTED" || verdict == "ERROR") {
    cell = Cell(Text(verdict == "ABORTED" ? "VerdictAborted" : "VerdictError"));
    cell->setForeground(QColor(0x75, 0x75, 0x75));
  } else {
    const bool passed = Passed(record);
    cell = Cell(passed ? Text("ResultsPass") : Text("ResultsFail"));
    cell->setForeground(passed ? QColor(0x1b, 0x7f, 0x2a) : QColor(0xc0, 0x1f, 0x1f));
  }
  // failed_limits becomes the tooltip of every outcome cell, including passing ones.
  cell->setToolTip(QString::fromStdString(record.production.failed_limits));
  return cell;
}

void TResultsForm::bt_ShowClick() {
  ResultFilter filter;
  filter.from_day = de_From->date().toString(Qt::ISODate).toStdString();
  filter.to_day = de_To->date().toString(Qt::ISODate).toStdString();
  filter.model = le_Model->text().trimmed().toStdString();
  filter.station = le_Station->text().trimmed().toStdString();
  filter.operator_name = le_Operator->text().trimmed().toStdString();
  filter.serial = le_Serial->text().trimmed().toStdString();
  lb_Source->setText(Text("ResultsSource").arg(QString::fromStdString(source_)));
  // Each query gets a new number, and reading_ holds the one whose answer will be shown; an older
  // answer that arrives later is dropped in Answered.
  const int asked = ++asked_;
  reading_ = asked;
  lb_Counts->setText(Text("ResultsReading"));
  // The reader's callback may outlive the form, and the QPointer lets the queued call skip a form
  // that has already been destroyed.
  QPointer<TResultsForm> self(this);
  reader_.Read(open_, filter, [self, asked](std::vector<ResultRecord> records, std::string error) {
    // Queued onto qApp, so Answered runs on the application object's thread whichever thread the
    // reader calls back on.
    QMetaObject::invokeMethod(
        qApp,
        [self, asked, records = std::move(records), error = std::move(error)] {
          if (!self.isNull()) self->Answered(asked, records, error);
        },
        Qt::QueuedConnection);
  });
}

void TResultsForm::Answered(int asked, const std::vector<ResultRecord>& records,
                            const std::string& error) {
  if (asked != reading_) return;  // a later reading was asked for
  // Clearing it means a second answer carrying the same number is ignored.
  reading_ = 0;
  if (error.empty()) {
    ShowRecords(records);
    return;
  }
  // On failure the histogram and both tables are emptied first, and then the counts line is
  // replaced by the failure text with the error appended.
  ShowRecords({});
  lb_Counts->setText(Text("ResultsReadFailed") + " " + QString::fromStdString(error));
}

void TResultsForm::ShowRecords(const std::vector<ResultRecord>& records) {
  const std::vector<YieldRow> all = YieldOf(records, YieldBy::All);
  // If YieldOf returns no row, a default-built YieldRow stands in for the totals.
  const YieldRow total = all.empty() ? YieldRow{} : all.front();
  lb_Counts->setText(Text("ResultsCounts")
                         .arg(total.tests)
                         .arg(total.units)
                         .arg(total.retests)
                         .arg(Percent(total.FirstPassYield()))
                         .arg(Percent(total.FinalYield())));

  // One distribution over every model the filter left.
  std::vector<ResultRecord> scores = records;
  // Clearing the model on each copy gives ScoreDistribution a single group across every model,
  // while the caller's records stay unchanged for the tables.
  for (ResultRecord& record : scores) record.production.model.clear();
  Histogram->SetBins(ScoreDistribution(scores, kBinWidth));

  const std::vector<YieldRow> stations = YieldOf(records, YieldBy::Station);
  tb_Stations->setRowCount(static_cast<int>(stations.size()));
  for (int r = 0; r < static_cast<int>(stations.size()); ++r) {
    const YieldRow& row = stations[static_cast<std::size_t>(r)];
    tb_Stations->setItem(r, 0, Cell(QString::fromStdString(row.group)));
    tb_Stations->setItem(r, 1, Cell(QString::number(row.tests), true));
    tb_Stations->setItem(r, 2, Cell(QString::number(row.units), true));
    tb_Stations->setItem(r, 3, Cell(Percent(row.FirstPassYield()) + " %", true));
    tb_Stations->setItem(r, 4, Cell(Percent(row.FinalYield()) + " %", true));
    // A station without a mean score gets an empty cell.
    tb_Stations->setItem(r, 5, Cell(row.mean_score ? Percent(*row.mean_score) : QString(), true));
  }
  tb_Stations->resizeColumnsToContents();

  // One row per record, in the order the reader returned them.
  tb_Tests->setRowCount(static_cast<int>(records.size()));
  for (int r = 0; r < static_cast<int>(records.size()); ++r) {
    const ResultRecord& record = records[static_cast<std::size_t>(r)];
    const auto text = [](const std::string& s) { return QString::fromStdString(s); };
    tb_Tests->setItem(r, 0, Cell(text(ShownStart(record))));
    tb_Tests->setItem(r, 1, Cell(text(record.production.serial)));
    tb_Tests->setItem(r, 2, Cell(text(record.production.model)));
    tb_Tests->setItem(r, 3, Cell(text(StationOf(record))));
    tb_Tests->setItem(r, 4, Cell(text(record.production.operator_name)));
    tb_Tests->setItem(r, 5, Cell(record.score ? QString::number(*record.score) : QString(), true));
    tb_Tests->setItem(r, 6, Cell(text(record.grade)));
    tb_Tests->setItem(r, 7, Cell(text(record.verdict)));
    tb_Tests->setItem(r, 8, OutcomeCell(record));
    // A missing retest flag counts as no retest and leaves the cell empty.
    tb_Tests->setItem(
        r, 9, Cell(record.production.retest.value_or(false) ? Text("UnitRetest") : QString()));
    tb_Tests->setItem(r, 10, Cell(text(record.mouse_entry)));
  }
  tb_Tests->resizeColumnsToContents();
}

}  // namespace mqt
