#pragma once

#include <QMainWindow>
#include <QPointer>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "capture/report_rate.h"
#include "devices/mouse_filter_install.h"
#include "display/wave_view.h"
#include "evidence/evidence_format.h"
#include "evidence/evidence_keeper.h"
#include "evidence/shown_test.h"
#include "platform/mouse_hook.h"
#include "results/results_sender.h"
#include "results/station_results.h"
#include "session/station_session.h"
#include "shell/rate_lines.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QScrollBar;
class QShortcut;
class QStackedWidget;
class QToolButton;

namespace mqt {

struct StationContext;
class TCoolBar;
class TGauge;
class TImage;
class TLabel;
class TToolBar;
class TWaveImage;
struct PlotEnvironment;
struct ScoreResult;
struct AnalysisParams;
struct AnalysisResult;
class DeviceManagement;
class MainDeviceWindow;
class MainStationView;
class TReportTimingForm;
class StepTimer;

// The main window: test control, menus, toolbar, timers and the result area.
// Its member functions are split by concern:
//   main_window.cpp           construction, controls, control states, window events,
//                             captions and layout by language, menu commands, help
//                             documents, web links, the hidden NB, Advance and Normal
//                             functions
//   main_window_test_run.cpp  showing a test the station session runs (StationSession
//                             decides and runs it: the unit flow, capture,
//                             analysis, evidence), plot drawing, zoom and image saving
//   main_window_devices.cpp   device list, driver and filter handling, their timers;
//                             the report-rate monitor: its hook and where the rate
//                             comes from
//   main_window_evidence.cpp  each test's saved recording and results-log line,
//                             reopening a saved test
//   main_window_shown_test.cpp the test on show: exporting it as an evemu
//                             recording, its report timing window
//   main_window_production.cpp  production mode: its switch, the production tool
//                             bar (serial, model, operator, station) and the
//                             verdict area; the session's UnitFlow decides, the
//                             window shows
//   main_station_view.cpp     what the station session asks of the window
//
// The window holds no state of a test: it hands what the operator does to
// its StationSession and shows what the session reports. Its controls are
// its own; tests find them by object name.
class TMainForm : public QMainWindow {
  Q_OBJECT
 public:
  // Lines mm_ReportRate keeps: a mouse at 8000 reports per second adds 500
  // a second, for as long as the station runs; the newest few seconds show
  // how the rate went, and memory stays flat.
  static constexpr int kRateLinesKept = 2'000;

  explicit TMainForm(StationContext& context, QWidget* parent = nullptr);
  ~TMainForm() override;

  // The session that runs the station's tests.
  StationSession& Station() { return *station_; }
  const StationSession& Station() const { return *station_; }
  // The splash window's Enter: the start-up timers run.
  void Entered();
  // The expert console's wave range changed: the plot's frame follows.
  void cb_WaveRangeChange();
  // The device list's entry its text names (letter case ignored); "" when it
  // names none.
  std::string ChosenEntry() const;
  // The test on show, finished or reopened; the file name of a reopened
  // recording ("" once a test started); the report timing window (null
  // until first opened); the installed mouse hook (null before tm_MainFormOK).
  const ShownTest& Shown() const { return shown_test_; }
  const std::string& ShownRecording() const { return shown_recording_; }
  TReportTimingForm* ReportTimingForm() const { return report_timing_.get(); }
  const MouseHook* mouse_hook() const { return mouse_hook_.get(); }
  // The operator mode and the peak threshold (hidden Advance function) as
  // the window holds them now.
  const std::string& OperatorModeText() const { return OperatorMode; }
  std::int32_t PeakThresholdValue() const { return PeakThreshold; }
  int NBModeValue() const { return NBMode; }
  // The D value of the last scored test, as the zoomed view repaints it.
  float Difference() const { return DifferenceValue; }
  // The plot's zoom tool and factor.
  const WaveView& Zoom() const { return ZoomView; }

  // The window's own operations, as the station's documents name them: its
  // two control states, the device list built anew, the plot's frame and
  // bars, a fast mouse's rate under the difference value, production mode
  // from its setting; and whether the capture-driver check still runs and
  // the splash window was entered.
  void SetBusyControls();
  void SetIdleControls();
  void RefreshDeviceList();
  void DrawRangeAxes();
  void DrawWave();
  PlotEnvironment WavePlotEnvironment() const;
  void ShowReportsCombined(const ReportCombining& combining);
  void StartProductionFromSettings();
  bool DriverCheckBusy() const;
  bool EnterConfirmedValue() const { return EnterConfirmed == 1; }

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class MainDeviceWindow;
  friend class MainStationView;

  // --- menu ---
  QMenuBar* MainMenu = nullptr;
  QMenu* mm_File = nullptr;
  QAction* mm_OpenRecording = nullptr;
  QAction* mm_ExportRecording = nullptr;
  QAction* mm_SaveAs = nullptr;
  QAction* N4 = nullptr;
  QAction* mm_Close = nullptr;
  QMenu* mm_View = nullptr;
  QAction* mm_ZoomIn = nullptr;
  QAction* mm_ZoomOut = nullptr;
  QAction* mm_FitToScreen = nullptr;
  QAction* mm_ReportTiming = nullptr;
  QAction* mm_Results = nullptr;
  QMenu* mm_Execute = nullptr;
  QAction* mm_Record = nullptr;
  QAction* mm_Stop = nullptr;
  QAction* N1 = nullptr;
  QAction* mm_RealtimeDisplay = nullptr;
  QAction* mm_RemoveAdapter = nullptr;
  QMenu* mm_Help = nullptr;
  QAction* mm_AppHelp = nullptr;
  QAction* mm_Example = nullptr;
  QAction* mm_TestRules = nullptr;
  QAction* N2 = nullptr;
  QAction* mm_About = nullptr;
  QAction* mm_NB = nullptr;
  QAction* mm_Advance = nullptr;
  QAction* mm_Normal = nullptr;

  // --- toolbar ---
  TToolBar* ToolBar1 = nullptr;
  QToolButton* tb_Record = nullptr;
  QToolButton* tb_Stop = nullptr;
  QToolButton* sb_ZoomIn = nullptr;
  QToolButton* sb_Fit = nullptr;
  QToolButton* sb_ZoomOut = nullptr;
  QToolButton* sb_SaveAs = nullptr;
  TCoolBar* CoolBar1 = nullptr;
  QComboBox* cb_Adapter = nullptr;

  // --- plot area ---
  QFrame* BackPanel = nullptr;
  TGauge* CGauge = nullptr;
  QFrame* MainPanel = nullptr;
  TWaveImage* ImageXY = nullptr;
  TLabel* lb_WebSite = nullptr;
  // After a fast mouse's test, under the difference value: its report rate
  // and that its reports were combined per millisecond. Hidden at a start.
  QLabel* lb_ReportsCombined = nullptr;
  // How many results wait for the line's server; shown while one is set.
  QLabel* lb_ResultsPending = nullptr;
  QFrame* pn_MouseRate = nullptr;
  QFrame* Panel2 = nullptr;
  QLabel* lb_Average = nullptr;
  QLabel* lb_AverageRate = nullptr;
  QLineEdit* ed_ReportRate = nullptr;
  QGroupBox* gb_ReportRate = nullptr;
  QCheckBox* cb_ShowReport = nullptr;
  QPlainTextEdit* mm_ReportRate = nullptr;
  QScrollBar* HScrollBarXY = nullptr;

  // --- result area ---
  QFrame* CommPanel = nullptr;
  QStackedWidget* Notebook2 = nullptr;
  QGroupBox* GroupBox2 = nullptr;
  TImage* ImageLogo = nullptr;
  QGroupBox* GroupBox3 = nullptr;
  TLabel* lb_TestResult = nullptr;
  TLabel* lb_ScoreLable = nullptr;
  QLabel* lb_Score = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QLabel* lb_Quality = nullptr;
  QLabel* lb_ScoreA = nullptr;
  QLabel* lb_Suggest = nullptr;

  // --- timers, all one-shot: each handler first stops its own timer ---
  // On the context's step clock.
  StepTimer* TimerMouCap = nullptr;
  StepTimer* TimerAdapter = nullptr;
  StepTimer* TimerRemoveDriver = nullptr;
  StepTimer* TimerAlarm = nullptr;
  StepTimer* tm_MainFormOK = nullptr;
  // The wait before each filter step of a test start; each step sets it.
  StepTimer* TimerFilterStep = nullptr;

  // --- production mode (off unless the setting Production is "1") ---
  // Execute menu, shown in Expert mode only: switches production mode.
  QAction* mm_Production = nullptr;
  // File menu, shown in production mode: asks the operator's name again.
  QAction* mm_ChangeOperator = nullptr;
  // The production tool bar under ToolBar1: the serial field a barcode
  // scanner types into, the model under test and the operator.
  QFrame* pn_Production = nullptr;
  QLabel* lb_Serial = nullptr;
  QLineEdit* ed_Serial = nullptr;
  QLabel* lb_Model = nullptr;
  QComboBox* cb_Model = nullptr;
  QLabel* lb_Operator = nullptr;
  // The verdict area, Notebook2's page in production mode: PASS or FAIL, the
  // unit, its score, every failed limit (or why a scan started no test), and
  // the day's count at this station.
  QWidget* pg_Verdict = nullptr;
  QLabel* lb_Verdict = nullptr;
  QLabel* lb_UnitSerial = nullptr;
  QLabel* lb_UnitRetest = nullptr;
  QLabel* lb_UnitMouse = nullptr;
  QLabel* lb_UnitScore = nullptr;
  QLabel* lb_FailedLimits = nullptr;
  QLabel* lb_DayCount = nullptr;

  // --- state ---
  // From the "User" setting, read once; "Expert" is the only value tested.
  std::string OperatorMode;
  // Set to 1 by the hidden NB function; the device list then shows reserved models.
  int NBMode = 0;
  // Set to 1 by the splash window when the operator enters.
  int EnterConfirmed = 0;
  // Peak limit of the analysis outside Expert mode; changed by the hidden Advance function.
  std::int32_t PeakThreshold = 10;
  // The zoom tool and factor of the plot; factor 1 is the plain view.
  WaveView ZoomView;
  // The main D value of the last scored run as a 32-bit float; 0 until then.
  // The zoomed view repaints it in full.
  float DifferenceValue = 0;
  // Starting an already running timer leaves its period running.
  static void EnableTimer(StepTimer* timer);

  // --- form events ---
  void FormCreate();
  void FormShow();
  void FormResize();
  void FormDestroy();
  // Device changes and the title-bar buttons; returns true when handled here.
  bool MainWindowProc(QEvent* event);

  // --- commands ---
  void mm_CloseClick();
  void mm_RecordClick();
  void tb_RecordClick();
  void tb_ReAdapterClick();
  void mm_StopClick();
  void tb_StopClick();
  // A test finished: its analysis, plot and report rate shown (every test's,
  // before its evidence is kept).
  void ShowTestFinished(const TestSessionResult& result);
  // A test's capture is about to start: the result area and the plot are
  // the new test's, the banner and the gauge up.
  void ShowTestStarting(const TestSessionSettings& settings);
  // The busy controls while a test is accepted and runs, the idle ones after.
  void ShowBusy(bool busy);
  void mm_RealtimeDisplayClick();
  void mm_AppHelpClick();
  void mm_ExampleClick();
  void mm_TestRulesClick();
  void mm_AboutClick();
  void ImageLogoClick();
  void lb_WebSiteClick();
  void lb_TestResultClick();
  void lb_ScoreLableClick();

  // --- hidden functions ---
  void mm_NBClick();
  void mm_AdvanceClick();
  void mm_NormalClick();

  // --- plot ---
  void DrawAxes(const std::string& upper, const std::string& lower);
  // One entry's realtime bars at column x, X and Y being display values.
  void DrawRealtimeBars(int x, int X, int Y);
  // The wave range chosen on the expert console (0 without it).
  int WaveRangeIndex() const;
  void ImageXYClick();
  void mm_ZoomInClick();
  void mm_ZoomOutClick();
  void mm_FitToScreenClick();
  void mm_SaveAsClick();
  void HScrollBarXYChange();

  // --- devices and drivers ---
  // The capture filter check of a test start: `go_on` runs once the filter
  // steps let the start go on, at once or after their waits on
  // TimerFilterStep; `not_started` when the start ended there. Neither once
  // the window was closed. With `consent_given` (production mode) the filter
  // goes on without a question.
  void PrepareMouseFilter(bool consent_given, const std::function<void()>& go_on,
                          const std::function<void()>& not_started);
  void TimerFilterStepTimer();
  void mm_RemoveAdapterClick();
  void TimerMouCapTimer();
  void TimerAdapterTimer();
  void TimerRemoveDriverTimer();
  void TimerAlarmTimer();

  // --- production mode ---
  bool InProduction() const { return station_->Production() != nullptr; }
  // Expert mode's menu item: on (the model file read, the operator asked) or off.
  void mm_ProductionClick();
  void mm_ChangeOperatorClick();
  // The scanner's Enter in the serial field: what it holds goes to the
  // session, and the field is emptied at once.
  void ed_SerialReturn();
  // The device list as production mode offers it; the mouse just plugged in
  // chosen (MainDeviceWindow calls these).
  std::vector<std::string> ProductionDeviceItems(const std::vector<std::string>& entries);
  std::optional<std::size_t> TakeNewlyPluggedMouse();

  // --- evidence of each test ---
  // File > Open recording: a saved test (any capture recording) placed and
  // graded with its own settings; refused while a test runs.
  void mm_OpenRecordingClick();

  // --- the test on show ---
  // File > Export recording: the test shown, finished or reopened, written
  // as an evemu recording; unavailable while a test runs or none is shown.
  void mm_ExportRecordingClick();
  // View > Report timing: the report timing window of the test shown.
  void mm_ReportTimingClick();

  // --- captions and layout by language ---
  void ApplyMainCaptions();
  void LayoutByLanguage();

  // --- report-rate monitor ---
  void tm_MainFormOKTimer();
  // The report-rate monitor's step for one mouse move reported at
  // `counter` (the performance counter): measures and shows the rate in
  // ed_ReportRate and, with Show ticked, the list.
  void ReportRateStep(std::int64_t counter);
  // A mouse was plugged in or out: the hook follows it.
  void RateMiceChanged();
  // Tells on the report-rate panel where the rate comes from, or why there
  // is none.
  void ShowRateSource();

  StationContext& Context() { return context_; }
  // The instance ID in the device list's text: the mouse a capture started
  // now reads, and no other.
  std::string ChosenMouse() const;

  void BuildMenu();
  void BuildToolBar(QWidget* client);
  void BuildPlotArea(QWidget* client);
  void BuildResultArea(QWidget* client);
  void BuildTimers();
  void ReadSettings();
  void OpenLanguage();
  void TellSettingsProblem();
  void TellDiskFull();
  void KeepInterruptedDumps();
  // The six zoom controls, menu items and toolbar buttons alike.
  void EnableZoomControls(bool enabled);
  // Applies a scored run's result to the result area, the image and the console.
  void ApplyScore(const ScoreResult& score);
  // What a test started now would read: the window's and the console's
  // settings as values, taken once for the test.
  StationSnapshot Snapshot() const;
  // The expert console's options, or its defaults without it.
  ConsoleOptions CurrentConsoleOptions() const;
  // A run's result on the console, in a message box (unless `tell_verdict`
  // is false: production mode's verdict area tells it) and in the result area.
  void ShowAnalysis(const AnalysisResult& result, bool tell_verdict = true);

  // The station session, wired to this window.
  void CreateStation();
  // Placement's interval lines on the expert console: one or more, joined
  // by newlines.
  void AddIntervalLines(const QString& lines);
  // --- results database (main_window_results.cpp) ---
  // The View menu's Results item, the pending count and the station's
  // results database when the context names one.
  void BuildResults();
  void ApplyResultsCaptions();
  // The ResultsServer setting as it is now, handed to the sender.
  void ReadResultsServer();
  void ShowResultsStatus(const SenderStatus& status);
  // The station's results file as the session last found it ("" when whole)
  // and the tests just added to it from the results log.
  void ShowResultsFile(const QString& problem, qint64 added);
  // The label above the difference value: the file's problem, then the count
  // waiting for the line's server.
  void ShowResultsLabel();
  void mm_ResultsClick();

  void TellEvidenceFailures(const std::vector<EvidenceFailure>& failures);
  // Back to the window's own title, as a test starts.
  void ForgetShownRecording();
  // The captions of the evidence commands, from the language file.
  void ApplyEvidenceCaptions();
  // The captions of the commands on the test shown.
  void ApplyShownTestCaptions();
  // What the window shows from now on: the export and the timing follow it.
  void SetShownTest(ShownTest test, const QString& name);
  // Export is there while no test runs and a test is shown.
  void EnableExport();
  // SetZoomScrollBar, then DrawZoomedWave from the first shown entry.
  void ApplyZoomRedraw(const WaveView::Redraw& redraw);
  void DrawZoomedWave(int first_entry);
  void AlignClientControls();
  // The cb_Adapter text names one of its entries, letter case ignored.
  bool AdapterTextIsListed() const;
  void OpenHelpDocument(const std::string& file_name);
  // Runs the start's `go_on` after `step`, or waits for the next step.
  void GoOnAfterFilterStep(const FilterStep& step);

  // Builds the device steps on the context's services.
  void CreateDeviceManagement();

  // Production mode's controls, captions, switching and showing.
  void BuildProduction();
  void ApplyProductionCaptions();
  bool EnterProductionMode();
  void LeaveProductionMode();
  void ShowProductionControls(bool shown);
  void AskOperator();
  void ShowOperator();
  void ShowVerdictReady();
  void ShowVerdictTesting(const ProductionUnit& unit, bool line_note);
  void ShowScanRefusal(const ProductionLine::Refusal& refusal);
  void ShowVerdict(const TestSessionResult& result, bool line_note);
  void ShowDayCount(const DayCount& day);
  void SetVerdictBox(const QString& text, const QColor& background);
  // The serial field ready for the next scan: empty, with the focus.
  void ClearSerial();
  // Production mode from its setting once the station can test and the
  // driver warning is closed: one question at a time.
  void StartProductionWhenWarningClosed();
  // What Save Result offers: in production mode the shown test's picture name
  // in the data folder; "" otherwise.
  std::string OfferedPicturePath() const;
  std::string LocalDay() const;
  // Starts `timer` with the step's interval when the step asks for more.
  static void StartNextStep(StepTimer* timer, const std::optional<std::chrono::milliseconds>& next);

  StationContext& context_;
  std::unique_ptr<MainDeviceWindow> device_window_;
  std::unique_ptr<DeviceManagement> devices_;
  QWidget* client_ = nullptr;
  QShortcut* nb_key_ = nullptr;
  QShortcut* advance_key_ = nullptr;
  QShortcut* normal_key_ = nullptr;
  bool form_shown_ = false;
  // What a test start does once its filter steps let it go on, or ended it.
  std::function<void()> filter_go_on_;
  std::function<void()> filter_not_started_;
  std::unique_ptr<ReportRateMonitor> rate_monitor_;
  RateLines* rate_lines_ = nullptr;  // mm_ReportRate's lines, appended together
  std::unique_ptr<MouseHook> mouse_hook_;

  // The station's results database and the line's questions, when the
  // context names a database, and the sender's problems to tell.
  std::unique_ptr<StationResults> results_;
  std::unique_ptr<LineQuestions> line_questions_;
  SendProblemTeller results_teller_;
  std::optional<std::string> results_problem_to_tell_;
  SenderStatus results_sent_;
  QString results_file_problem_;
  qint64 results_file_added_ = 0;
  // The session that runs the tests, and what it asks of this window.
  std::unique_ptr<MainStationView> station_view_;
  std::unique_ptr<StationSession> station_;
  // A reopened recording on show: its file name and the screen width it was
  // graded for (the plot's marker lines follow it).
  std::string shown_recording_;
  std::optional<int> shown_screen_width_;
  QString own_title_;
  // The test on show, finished or reopened, for its export and its timing,
  // and what the timing window calls it.
  ShownTest shown_test_;
  QString shown_test_name_;
  std::unique_ptr<TReportTimingForm> report_timing_;

  // Production mode: what would have been message boxes during the running
  // production test (shown in the verdict area), the device list before its
  // last refresh and the mouse that refresh brought.
  std::vector<std::string> production_notes_;
  std::vector<std::string> listed_before_;
  std::optional<std::size_t> newly_plugged_;
  // The driver warning is open: the operator question waits for it.
  bool driver_warning_open_ = false;
  bool production_start_waiting_ = false;
};

}  // namespace mqt
