#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>

#include "session/console_options.h"
#include "session/continue_session.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace mqt {

struct StationContext;

// The expert console: the capture options both kinds of capture use, the
// continuous capture's Start and Stop, and the pages the capture and the
// analysis write their logs to. Created once at start-up, shown by the logo
// click in Expert mode, hidden by its close button.
class TExpert : public QWidget {
  Q_OBJECT
 public:
  // Lines AlgmAMemo keeps: more than a test writes (one a timeline entry);
  // a continuous capture writes a line a millisecond for as long as it runs,
  // and its dump file keeps them all, so the memo shows the newest few
  // seconds with flat memory.
  static constexpr int kIntervalLinesKept = 5'000;

  explicit TExpert(StationContext& context, QWidget* parent = nullptr);
  // Ends every continuous capture that still runs; each dump file is still saved.
  ~TExpert() override;

  // The main window's wave-range change handler, run when the range list changes.
  std::function<void()> OnWaveRangeChange;
  // The entry chosen in the main window's device list ("" when its text names
  // none): the one mouse a continuous capture reads, which must carry the
  // capture filter. Without it nothing is captured.
  std::function<std::string()> ChosenEntry;

  QFrame* ViewPanel = nullptr;
  QTabWidget* MainPage = nullptr;

  // "Option"
  QWidget* mp_Option = nullptr;
  QComboBox* cb_WaveRange = nullptr;
  QLabel* lb_Interval = nullptr;
  QLineEdit* le_Interval = nullptr;
  QCheckBox* cb_Continue = nullptr;
  QCheckBox* cb_MerotMode = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;

  // "AxisInfo"
  QWidget* mp_AxisInfo = nullptr;
  QPlainTextEdit* AxisMemo = nullptr;

  // "AlgorithmA" .. "AlgorithmE"
  QWidget* mp_AlgorithmA = nullptr;
  QLabel* lb_AlgmA = nullptr;
  QLabel* lb_ScoreA = nullptr;
  QPlainTextEdit* AlgmAMemo = nullptr;
  QWidget* mp_AlgorithmB = nullptr;
  QLabel* lb_AlgmB = nullptr;
  QLabel* lb_ScoreB = nullptr;
  QPlainTextEdit* AlgmBMemo = nullptr;
  QWidget* mp_AlgorithmC = nullptr;
  QLabel* lb_AlgmC = nullptr;
  QLabel* lb_ScoreC = nullptr;
  QPlainTextEdit* AlgmCMemo = nullptr;
  QWidget* mp_AlgorithmD = nullptr;
  QLabel* lb_AlgmD = nullptr;
  QLabel* lb_ScoreD = nullptr;
  QPlainTextEdit* AlgmDMemo = nullptr;
  QWidget* mp_AlgorithmE = nullptr;
  QLabel* lb_AlgmE = nullptr;
  QLabel* lb_ScoreE = nullptr;
  QPlainTextEdit* AlgmEMemo = nullptr;

  // "TotalAlgm"
  QWidget* mp_TotalAlgm = nullptr;
  QPlainTextEdit* TotamMemo = nullptr;

  // The options a capture started now takes: interval text and wave range.
  ConsoleOptions Options() const;

  void cb_WaveRangeChange();
  // Start and stop the continuous capture. While one runs, Start does
  // nothing (and is disabled), so every capture can be stopped.
  void Button1Click();
  void Button2Click();

  // The capture of the continuous capture Start created last; null once it
  // has ended and freed itself, so Stop never reaches a thread that is gone.
  QPointer<TContinueCapture> ContinueCapture() const;

 private:
  QWidget* AddAlgorithmPage(const QString& caption, QLabel*& d_label, QLabel*& score_label,
                            QPlainTextEdit*& memo);

  StationContext& context_;
  // The continuous capture Start created last, until it has ended.
  QPointer<ContinueSession> continue_session_;
};

}  // namespace mqt
