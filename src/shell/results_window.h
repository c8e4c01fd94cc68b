#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "results/result_record.h"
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

  // Reads the tests the fields ask for and shows them.
  void bt_ShowClick();

 private:
  void ShowRecords(const std::vector<ResultRecord>& records);
  QString Text(const char* key) const;
  QTableWidgetItem* OutcomeCell(const ResultRecord& record) const;

  FormContext context_;
  Opener open_;
  std::string source_;
};

}  // namespace mqt
