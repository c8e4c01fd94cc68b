#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include "capture/report_timing.h"
#include "shell/form_context.h"

class QLabel;
class QPushButton;

namespace mqt {

class Prompter;
class SaveDialog;

// Report timing of the test the main window shows: its figures (reports,
// measured rate, typical interval, jitter, reports without movement, gaps,
// lost reports, clock steps back, duration), the interval between successive
// reports over the test and the histogram of the intervals; saved as a PNG
// picture. A window of its own, shown without blocking from View > Report
// timing; every text comes from the language file.
class TReportTimingForm : public QWidget {
  Q_OBJECT
 public:
  TReportTimingForm(const FormContext& context, SaveDialog& save_dialog, Prompter& prompter,
                    QString message_caption, QWidget* parent = nullptr);

  // The figures of a test; `shown` says which test ("Test of ...",
  // "Reopened recording: ..."). Without a test the window says there is none.
  void ShowTiming(const ReportTiming& timing, const QString& shown);
  void ShowNoTest();

  // What "Save picture..." writes: the figures and both plots.
  QImage Picture();

  QLabel* lb_Shown = nullptr;
  QWidget* pn_Figures = nullptr;
  QLabel* lb_Reports = nullptr;
  QLabel* lb_ReportsValue = nullptr;
  QLabel* lb_Rate = nullptr;
  QLabel* lb_RateValue = nullptr;
  QLabel* lb_Typical = nullptr;
  QLabel* lb_TypicalValue = nullptr;
  QLabel* lb_Jitter = nullptr;
  QLabel* lb_JitterValue = nullptr;
  QLabel* lb_Still = nullptr;
  QLabel* lb_StillValue = nullptr;
  QLabel* lb_Gaps = nullptr;
  QLabel* lb_GapsValue = nullptr;
  QLabel* lb_Lost = nullptr;
  QLabel* lb_LostValue = nullptr;
  QLabel* lb_Backward = nullptr;
  QLabel* lb_BackwardValue = nullptr;
  QLabel* lb_Duration = nullptr;
  QLabel* lb_DurationValue = nullptr;
  QLabel* lb_IntervalsTitle = nullptr;
  QLabel* img_Intervals = nullptr;
  QLabel* lb_HistogramTitle = nullptr;
  QLabel* img_Histogram = nullptr;
  QLabel* lb_Legend = nullptr;
  QPushButton* bt_Save = nullptr;
  QPushButton* bt_Close = nullptr;

  void bt_SaveClick();

 private:
  QWidget* content_ = nullptr;  // what the picture holds
  FormContext context_;
  SaveDialog& save_dialog_;
  Prompter& prompter_;
  QString message_caption_;
  ReportTiming timing_;
};

}  // namespace mqt
