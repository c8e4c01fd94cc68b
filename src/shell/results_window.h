#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "results/result_record.h"
#include "results/results_reader.h"
#include "results/results_summary.h"
#include "results/sql_database.h"
#include "shell/form_context.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace mqt {

// The score distribution of View > Results: a bar per five points, tests
// counted, from 0 to 100.
class ScoreHistogram : public QWidget {
  Q_OBJECT
 public:
  explicit ScoreHistogram(QWidget* parent = nullptr);
  void SetBins(std::vector<ScoreBin> bins);
  const std::vector<ScoreBin>& Bins() const { return bins_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<ScoreBin> bins_;
};

// View > Results: the tests of a day or a chosen range from the results
// database (the line's server when one is set, otherwise this station's
// file), filtered by model, station, operator or serial; their counts and
// yield, the score distribution and the stations side by side.
class TResultsForm : public QDialog {
  Q_OBJECT
 public:
  // Opens the database the window reads; throws SqlError.
  using Opener = std::function<std::unique_ptr<SqlDatabase>()>;

  // `today` is "2026-12-11"; `source` says which database it is, for the
  // operator.
  TResultsForm(const FormContext& context, Opener open, std::string source,
               const std::string& today, QWidget* parent = nullptr);

  QDateEdit* de_From = nullptr;
  QDateEdit* de_To = nullptr;
  QLineEdit* le_Model = nullptr;
  QLineEdit* le_Station = nullptr;
  QLineEdit* le_Operator = nullptr;
  QLineEdit* le_Serial = nullptr;
  QPushButton* bt_Show = nullptr;
  QLabel* lb_Source = nullptr;
  QLabel* lb_Counts = nullptr;
  ScoreHistogram* Histogram = nullptr;
  QTableWidget* tb_Stations = nullptr;
  QTableWidget* tb_Tests = nullptr;

  // Reads the tests the fields ask for, on a thread of its own, and shows
  // them once they are read; meanwhile the window says it is reading.
  void bt_ShowClick();
  // Whether the last reading has not been shown yet.
  bool Reading() const { return reading_ != 0; }

 private:
  void Answered(int asked, const std::vector<ResultRecord>& records, const std::string& error);
  void ShowRecords(const std::vector<ResultRecord>& records);
  QString Text(const char* key) const;
  QTableWidgetItem* OutcomeCell(const ResultRecord& record) const;

  FormContext context_;
  Opener open_;
  std::string source_;
  int asked_ = 0;    // readings asked for
  int reading_ = 0;  // the one whose answer is awaited, 0 for none
  // Declared last: it ends (cancelling its reads) before the rest goes.
  ResultsReader reader_;
};

}  // namespace mqt
