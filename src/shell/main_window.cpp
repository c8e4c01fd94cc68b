#include "shell/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QString>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <optional>
#include <string>

#include "base/program_runner.h"
#include "base/prompter.h"
#include "base/settings.h"
#include "base/shell_opener.h"
#include "base/whole_number.h"
#include "capture/dump_file.h"
#include "devices/device_management.h"
#include "shell/about_box.h"
#include "shell/active_language.h"
#include "shell/caption_plan.h"
#include "shell/disk_space_notice.h"
#include "shell/expert_console.h"
#include "shell/form_controls.h"
#include "shell/language_choice.h"
#include "shell/language_file.h"
#include "shell/main_device_window.h"
#include "shell/main_layout_tables.h"
#include "shell/main_station_view.h"
#include "shell/report_timing_window.h"
#include "shell/settings_table.h"
#include "shell/splash_window.h"
#include "shell/station_context.h"
#include "shell/step_clock.h"

namespace mqt {

namespace {

// Client area at design time; the window opens maximised.
constexpr int kClientWidth = 1014;
constexpr int kClientHeight = 648;
constexpr int kToolBarHeight = 29;
constexpr int kCommPanelHeight = 87;
constexpr int kGaugeHeight = 17;

QAction* NewItem(QMenu* menu, const char* name, const QString& caption,
                 const QKeySequence& shortcut = QKeySequence()) {
  QAction* item = menu->addAction(caption);
  item->setObjectName(name);
  if (!shortcut.isEmpty()) item->setShortcut(shortcut);
  return item;
}

QAction* NewSeparator(QMenu* menu, const char* name) {
  QAction* item = menu->addSeparator();
  item->setObjectName(name);
  return item;
}

QToolButton* NewSpeedButton(QWidget* parent, const char* name, const QString& caption, int width) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText(caption);
  button->setAutoRaise(true);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  button->resize(width, 25);
  return button;
}

QFont PixelFont(const QFont& base, int pixels, bool bold) {
  QFont font = base;
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

// The application's colours, each role set explicitly so that a child takes
// them instead of its parent's.
QPalette FormPalette() {
  const QPalette base = QApplication::palette();
  QPalette palette = base;
  for (int role = 0; role < QPalette::NColorRoles; ++role) {
    const auto r = static_cast<QPalette::ColorRole>(role);
    if (r == QPalette::NoRole) continue;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      palette.setColor(group, r, base.color(group, r));
    }
  }
  return palette;
}

void SetTextColor(QWidget* widget, const QColor& color) {
  QPalette pal = widget->palette();
  pal.setColor(QPalette::WindowText, color);
  widget->setPalette(pal);
}

}  // namespace

TMainForm::TMainForm(StationContext& context, QWidget* parent)
    : QMainWindow(parent), context_(context) {
  setObjectName("MainForm");
  setWindowTitle("MainForm");
  QFont form_font("MS Sans Serif");
  form_font.setPointSize(8);
  setFont(form_font);

  client_ = new QWidget(this);
  client_->setObjectName("ClientArea");
  client_->resize(kClientWidth, kClientHeight);
  client_->installEventFilter(this);
  setCentralWidget(client_);

  BuildMenu();
  BuildToolBar(client_);
  BuildPlotArea(client_);
  BuildResultArea(client_);
  BuildProduction();
  BuildTimers();
  resize(kClientWidth, kClientHeight + MainMenu->sizeHint().height());
  AlignClientControls();

  ReadSettings();
  OpenLanguage();
  TellSettingsProblem();
  TellDiskFull();
  KeepInterruptedDumps();
  BuildResults();
  CreateStation();
  ApplyMainCaptions();
  ApplyEvidenceCaptions();
  ApplyShownTestCaptions();
  ApplyProductionCaptions();
  ApplyResultsCaptions();
  if (context_.logical_dpi == 120) {
    for (QToolButton* button : {tb_Record, tb_Stop, sb_ZoomIn, sb_Fit, sb_ZoomOut, sb_SaveAs}) {
      button->resize(button->width() + 10, button->height());
    }
  }
  ToolBar1->Arrange();
  CreateDeviceManagement();
  FormCreate();
}

TMainForm::~TMainForm() {
  // A capture still running ends without its completion: the windows go.
  station_.reset();
  FormDestroy();
}

void TMainForm::Entered() {
  EnterConfirmed = 1;
  EnableTimer(TimerAlarm);
  EnableTimer(TimerMouCap);
}

void TMainForm::BuildMenu() {
  MainMenu = menuBar();
  MainMenu->setObjectName("MainMenu");

  mm_File = MainMenu->addMenu("File(&F)");
  mm_File->setObjectName("mm_File");
  mm_OpenRecording =
      NewItem(mm_File, "mm_OpenRecording", "Open recording...", QKeySequence(Qt::CTRL | Qt::Key_O));
  mm_ExportRecording = NewItem(mm_File, "mm_ExportRecording", "Export recording...",
                               QKeySequence(Qt::CTRL | Qt::Key_E));
  mm_ExportRecording->setEnabled(false);
  mm_SaveAs = NewItem(mm_File, "mm_SaveAs", "Save Image As...", QKeySequence(Qt::Key_F2));
  N4 = NewSeparator(mm_File, "N4");
  mm_Close = NewItem(mm_File, "mm_Close", "Close(&X)");

  mm_View = MainMenu->addMenu("View(&V)");
  mm_View->setObjectName("mm_View");
  mm_ZoomIn = NewItem(mm_View, "mm_ZoomIn", "Zoom In", QKeySequence(Qt::Key_Z));
  mm_ZoomOut = NewItem(mm_View, "mm_ZoomOut", "Zoom Out", QKeySequence(Qt::SHIFT | Qt::Key_Z));
  mm_FitToScreen =
      NewItem(mm_View, "mm_FitToScreen", "Fit To Screen", QKeySequence(Qt::SHIFT | Qt::Key_F));
  mm_ZoomIn->setEnabled(false);
  mm_ZoomOut->setEnabled(false);
  mm_FitToScreen->setEnabled(false);
  mm_ReportTiming =
      NewItem(mm_View, "mm_ReportTiming", "Report timing...", QKeySequence(Qt::CTRL | Qt::Key_T));

  mm_Execute = MainMenu->addMenu("Execute(&E)");
  mm_Execute->setObjectName("mm_Execute");
  mm_Record = NewItem(mm_Execute, "mm_Record", "Record(&R)", QKeySequence(Qt::Key_F9));
  mm_Stop = NewItem(mm_Execute, "mm_Stop", "Stop(&S)", QKeySequence(Qt::Key_F10));
  mm_Record->setEnabled(false);
  mm_Stop->setEnabled(false);
  N1 = NewSeparator(mm_Execute, "N1");
  mm_RealtimeDisplay = NewItem(mm_Execute, "mm_RealtimeDisplay", "Realtime Display");
  mm_RealtimeDisplay->setCheckable(true);
  mm_RealtimeDisplay->setChecked(true);
  mm_RemoveAdapter =
      NewItem(mm_Execute, "mm_RemoveAdapter", "Remove Adapter", QKeySequence(Qt::Key_F11));

  mm_Help = MainMenu->addMenu("Help(&H)");
  mm_Help->setObjectName("mm_Help");
  mm_AppHelp = NewItem(mm_Help, "mm_AppHelp", "Manual");
  mm_Example = NewItem(mm_Help, "mm_Example", "Example");
  mm_TestRules = NewItem(mm_Help, "mm_TestRules", "Test Rules");
  N2 = NewSeparator(mm_Help, "N2");
  mm_About = NewItem(mm_Help, "mm_About", "About...");
  mm_NB = NewItem(mm_Help, "mm_NB", "NB", QKeySequence(Qt::Key_F4));
  mm_Advance = NewItem(mm_Help, "mm_Advance", "Advance", QKeySequence(Qt::Key_F5));
  mm_Normal = NewItem(mm_Help, "mm_Normal", "Normal", QKeySequence(Qt::Key_F6));
  // Never shown. An invisible item's own shortcut is dead, so the keys are
  // bound to the window as well.
  for (QAction* hidden : {mm_NB, mm_Advance, mm_Normal}) hidden->setVisible(false);
  nb_key_ = new QShortcut(QKeySequence(Qt::Key_F4), this, [this] { mm_NBClick(); });
  advance_key_ = new QShortcut(QKeySequence(Qt::Key_F5), this, [this] { mm_AdvanceClick(); });
  normal_key_ = new QShortcut(QKeySequence(Qt::Key_F6), this, [this] { mm_NormalClick(); });
  nb_key_->setObjectName("nb_key");
  advance_key_->setObjectName("advance_key");
  normal_key_->setObjectName("normal_key");

  connect(mm_OpenRecording, &QAction::triggered, this, [this] { mm_OpenRecordingClick(); });
  connect(mm_ExportRecording, &QAction::triggered, this, [this] { mm_ExportRecordingClick(); });
  connect(mm_ReportTiming, &QAction::triggered, this, [this] { mm_ReportTimingClick(); });
  connect(mm_SaveAs, &QAction::triggered, this, [this] { mm_SaveAsClick(); });
  connect(mm_Close, &QAction::triggered, this, [this] { mm_CloseClick(); });
  connect(mm_ZoomIn, &QAction::triggered, this, [this] { mm_ZoomInClick(); });
  connect(mm_ZoomOut, &QAction::triggered, this, [this] { mm_ZoomOutClick(); });
  connect(mm_FitToScreen, &QAction::triggered, this, [this] { mm_FitToScreenClick(); });
  connect(mm_Record, &QAction::triggered, this, [this] { mm_RecordClick(); });
  connect(mm_Stop, &QAction::triggered, this, [this] { mm_StopClick(); });
  // The handler owns the check mark: undo the toggle the menu already made.
  connect(mm_RealtimeDisplay, &QAction::triggered, this, [this](bool checked) {
    mm_RealtimeDisplay->setChecked(!checked);
    mm_RealtimeDisplayClick();
  });
  connect(mm_RemoveAdapter, &QAction::triggered, this, [this] { mm_RemoveAdapterClick(); });
  connect(mm_AppHelp, &QAction::triggered, this, [this] { mm_AppHelpClick(); });
  connect(mm_Example, &QAction::triggered, this, [this] { mm_ExampleClick(); });
  connect(mm_TestRules, &QAction::triggered, this, [this] { mm_TestRulesClick(); });
  connect(mm_About, &QAction::triggered, this, [this] { mm_AboutClick(); });
}

void TMainForm::BuildToolBar(QWidget* client) {
  ToolBar1 = NewControl<TToolBar>("ToolBar1", client);
  ToolBar1->setGeometry(0, 0, kClientWidth, kToolBarHeight);

  tb_Record = NewSpeedButton(ToolBar1, "tb_Record", QString::fromUtf8("開始測試(F9)"), 105);
  tb_Record->setEnabled(false);
  tb_Stop = NewSpeedButton(ToolBar1, "tb_Stop", QString::fromUtf8("停止(F10)"), 88);
  tb_Stop->setToolTip("Stop (F10)");
  tb_Stop->setEnabled(false);
  sb_ZoomIn = NewSpeedButton(ToolBar1, "sb_ZoomIn", QString::fromUtf8("放大"), 56);
  sb_ZoomIn->setEnabled(false);
  sb_Fit = NewSpeedButton(ToolBar1, "sb_Fit", QString::fromUtf8("實際大小"), 64);
  sb_Fit->setEnabled(false);
  sb_ZoomOut = NewSpeedButton(ToolBar1, "sb_ZoomOut", QString::fromUtf8("縮小"), 56);
  sb_ZoomOut->setEnabled(false);
  sb_SaveAs = NewSpeedButton(ToolBar1, "sb_SaveAs", QString::fromUtf8("結果存檔"), 96);

  CoolBar1 = NewControl<TCoolBar>("CoolBar1", ToolBar1);
  cb_Adapter = NewControl<QComboBox>("cb_Adapter");
  cb_Adapter->setEditable(true);
  cb_Adapter->setInsertPolicy(QComboBox::NoInsert);
  cb_Adapter->resize(505, 21);
  CoolBar1->SetBand(QString::fromUtf8("裝置 : "), cb_Adapter);
  CoolBar1->resize(kClientWidth - (105 + 88 + 56 + 64 + 56 + 96), kToolBarHeight);

  for (QToolButton* button : {tb_Record, tb_Stop, sb_ZoomIn, sb_Fit, sb_ZoomOut, sb_SaveAs}) {
    ToolBar1->Add(button, 2);
  }
  ToolBar1->Add(CoolBar1, 0);

  connect(tb_Record, &QToolButton::clicked, this, [this] { tb_RecordClick(); });
  connect(tb_Stop, &QToolButton::clicked, this, [this] { tb_ReAdapterClick(); });
  connect(sb_ZoomIn, &QToolButton::clicked, this, [this] { mm_ZoomInClick(); });
  connect(sb_Fit, &QToolButton::clicked, this, [this] { mm_FitToScreenClick(); });
  connect(sb_ZoomOut, &QToolButton::clicked, this, [this] { mm_ZoomOutClick(); });
  connect(sb_SaveAs, &QToolButton::clicked, this, [this] { mm_SaveAsClick(); });
}

void TMainForm::BuildPlotArea(QWidget* client) {
  BackPanel = NewControl<QFrame>("BackPanel", client);

  MainPanel = NewControl<QFrame>("MainPanel", BackPanel);
  MainPanel->setAutoFillBackground(true);
  QPalette black = MainPanel->palette();
  black.setColor(QPalette::Window, Qt::black);
  MainPanel->setPalette(black);

  ImageXY = NewControl<TWaveImage>("ImageXY", MainPanel);
  connect(ImageXY, &TWaveImage::Click, this, [this] { ImageXYClick(); });

  lb_WebSite = NewControl<TLabel>("lb_WebSite", " Label2", MainPanel);
  lb_WebSite->setCursor(Qt::PointingHandCursor);
  QFont link = lb_WebSite->font();
  link.setBold(true);
  link.setUnderline(true);
  lb_WebSite->setFont(link);
  lb_WebSite->setPalette(FormPalette());
  lb_WebSite->setAutoFillBackground(true);
  lb_WebSite->setGeometry(820, 480, 180, 16);
  lb_WebSite->hide();
  connect(lb_WebSite, &TLabel::Click, this, [this] { lb_WebSiteClick(); });

  lb_ReportsCombined = NewControl<QLabel>("lb_ReportsCombined", MainPanel);
  lb_ReportsCombined->setPalette(FormPalette());
  lb_ReportsCombined->setAutoFillBackground(true);
  lb_ReportsCombined->hide();

  // The report-rate panel: the rate on top, the running list below.
  pn_MouseRate = NewControl<QFrame>("pn_MouseRate", MainPanel);
  pn_MouseRate->setFrameShape(QFrame::Panel);
  pn_MouseRate->setAutoFillBackground(true);
  // The panels over the picture take the ordinary window colours back from
  // the black MainPanel.
  pn_MouseRate->setPalette(FormPalette());
  pn_MouseRate->setGeometry(kClientWidth - 180, 0, 180, 232);
  Panel2 = NewControl<QFrame>("Panel2", pn_MouseRate);
  Panel2->setFrameShape(QFrame::StyledPanel);
  Panel2->setGeometry(0, 0, 180, 60);
  lb_Average = NewControl<QLabel>("lb_Average", "Average", Panel2);
  lb_Average->setGeometry(8, 6, 84, 20);
  lb_AverageRate = NewControl<QLabel>("lb_AverageRate", "Average", Panel2);
  lb_AverageRate->setGeometry(8, 32, 84, 20);
  ed_ReportRate = NewControl<QLineEdit>("ed_ReportRate", "0", Panel2);
  ed_ReportRate->setGeometry(96, 18, 76, 22);
  gb_ReportRate = NewControl<QGroupBox>("gb_ReportRate", "Current Rate", pn_MouseRate);
  gb_ReportRate->setGeometry(0, 60, 180, 172);
  // A framed box with its title set into the frame's top edge; the default
  // style would draw no frame and put the title flush left.
  gb_ReportRate->setStyleSheet(
      "QGroupBox { border: 1px solid palette(dark); border-radius: 2px; margin-top: 8px; }"
      "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 1px 2px; }");
  cb_ShowReport = NewControl<QCheckBox>("cb_ShowReport", "Show", gb_ReportRate);
  cb_ShowReport->setChecked(true);
  cb_ShowReport->setGeometry(8, 18, 120, 20);
  mm_ReportRate = NewControl<QPlainTextEdit>("mm_ReportRate", gb_ReportRate);
  mm_ReportRate->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  mm_ReportRate->setMaximumBlockCount(kRateLinesKept);
  rate_lines_ = new RateLines(*mm_ReportRate, this);
  mm_ReportRate->setGeometry(8, 40, 164, 124);
  pn_MouseRate->hide();

  CGauge = NewControl<TGauge>("CGauge", BackPanel);
  CGauge->SetColors(Qt::black, Qt::blue);

  HScrollBarXY = NewControl<QScrollBar>("HScrollBarXY", Qt::Horizontal, BackPanel);
  HScrollBarXY->hide();
  connect(HScrollBarXY, &QScrollBar::valueChanged, this, [this] { HScrollBarXYChange(); });
}

void TMainForm::BuildResultArea(QWidget* client) {
  CommPanel = NewControl<QFrame>("CommPanel", client);
  Notebook2 = NewControl<QStackedWidget>("Notebook2", CommPanel);
  auto* page = new QWidget;
  page->setObjectName("Default");
  Notebook2->addWidget(page);

  GroupBox2 = NewControl<QGroupBox>("GroupBox2", page);
  GroupBox2->setGeometry(0, 0, 176, 85);
  ImageLogo = NewControl<TImage>("ImageLogo", GroupBox2);
  ImageLogo->setCursor(Qt::PointingHandCursor);
  ImageLogo->setGeometry(3, 8, 171, 74);
  connect(ImageLogo, &TImage::Click, this, [this] { ImageLogoClick(); });

  GroupBox3 = NewControl<QGroupBox>("GroupBox3", page);
  GroupBox3->setGeometry(176, 0, 199, 85);
  lb_TestResult = NewControl<TLabel>("lb_TestResult", QString::fromUtf8("測試"), GroupBox3);
  lb_TestResult->setFont(PixelFont(font(), 24, true));
  lb_TestResult->setGeometry(8, 12, 80, 32);
  lb_ScoreLable = NewControl<TLabel>("lb_ScoreLable", QString::fromUtf8("分數"), GroupBox3);
  lb_ScoreLable->setFont(PixelFont(font(), 24, true));
  lb_ScoreLable->setGeometry(8, 46, 80, 32);
  lb_Score = NewControl<QLabel>("lb_Score", "---", GroupBox3);
  lb_Score->setFont(PixelFont(font(), 53, false));
  SetTextColor(lb_Score, Qt::red);
  lb_Score->setGeometry(96, 14, 96, 64);
  connect(lb_TestResult, &TLabel::Click, this, [this] { lb_TestResultClick(); });
  connect(lb_ScoreLable, &TLabel::Click, this, [this] { lb_ScoreLableClick(); });

  GroupBox1 = NewControl<QGroupBox>("GroupBox1", page);
  GroupBox1->setGeometry(375, 0, kClientWidth - 375, 85);
  lb_Quality = NewControl<QLabel>("lb_Quality", QString::fromUtf8("品質分析 : "), GroupBox1);
  lb_Quality->setFont(PixelFont(font(), 24, false));
  lb_Quality->setGeometry(8, 14, 136, 32);
  lb_ScoreA = NewControl<QLabel>("lb_ScoreA", GroupBox1);
  lb_ScoreA->setFont(PixelFont(font(), 24, false));
  SetTextColor(lb_ScoreA, Qt::red);
  lb_ScoreA->setGeometry(8, 48, 136, 32);
  lb_Suggest = NewControl<QLabel>("lb_Suggest", GroupBox1);
  lb_Suggest->setWordWrap(true);
  lb_Suggest->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lb_Suggest->setGeometry(144, 14, kClientWidth - 375 - 152, 66);
}

void TMainForm::BuildTimers() {
  struct TimerSetup {
    StepTimer*& timer;
    const char* name;
    int interval;
    void (TMainForm::*handler)();
  };
  const TimerSetup setups[] = {
      {TimerMouCap, "TimerMouCap", 1000, &TMainForm::TimerMouCapTimer},
      {TimerAdapter, "TimerAdapter", 1500, &TMainForm::TimerAdapterTimer},
      {TimerRemoveDriver, "TimerRemoveDriver", 2000, &TMainForm::TimerRemoveDriverTimer},
      {TimerAlarm, "TimerAlarm", 500, &TMainForm::TimerAlarmTimer},
      {tm_MainFormOK, "tm_MainFormOK", 1000, &TMainForm::tm_MainFormOKTimer},
      // Started with each filter step's own wait.
      {TimerFilterStep, "TimerFilterStep", 0, &TMainForm::TimerFilterStepTimer},
  };
  for (const TimerSetup& setup : setups) {
    setup.timer = context_.step_clock->NewTimer(this);
    setup.timer->setObjectName(setup.name);
    setup.timer->setInterval(setup.interval);
    auto handler = setup.handler;
    connect(setup.timer, &StepTimer::timeout, this, [this, handler] { (this->*handler)(); });
  }
}

void TMainForm::EnableTimer(StepTimer* timer) {
  if (!timer->isActive()) timer->start();
}

// The settings the main window reads once: language, realtime display, operator mode.
void TMainForm::ReadSettings() {
  const StartupSettings startup = ReadStartupSettings(*context_.settings);
  context_.active_language = startup.active_language;
  SetActiveLanguage(startup.active_language);
  if (!startup.realtime_display) mm_RealtimeDisplay->setChecked(false);
  OperatorMode = startup.operator_mode;
}

// The language file of the "Language" setting, or English where that gives
// no texts; the operator is told why in English, as no other file is open.
void TMainForm::OpenLanguage() {
  if (!context_.open_language_file) return;
  const LanguageChoice choice =
      ChooseLanguageFile(context_.active_language, [this](const std::string& language) {
        return context_.open_language_file(context_.Expand(LanguageFileWindowsPath(language)),
                                           std::string(kLanguageSection));
      });
  context_.active_language = choice.language;
  SetActiveLanguage(choice.language);
  if (!choice.notice.empty()) {
    context_.prompter->MessageBox(choice.notice, context_.application_title, MsgButtons::Ok,
                                  MsgIcon::Warning);
  }
}

// Once a run, in the operator's language: which settings file and lines were
// not understood (or why it could not be read); nothing of it was deleted.
void TMainForm::TellSettingsProblem() {
  const SettingsReadProblem problem = context_.settings->TakeReadProblem();
  if (problem.empty()) return;
  context_.prompter->MessageBox(SettingsProblemMessage(context_.Form().text, problem),
                                context_.application_title, MsgButtons::Ok, MsgIcon::Warning);
}

// Before the first file is written: a full disk would otherwise show only as
// missing mice (the listing tool cannot write its list) or lost evidence.
void TMainForm::TellDiskFull() {
  if (!context_.data_folder_available_bytes) return;
  const std::string notice = DiskFullNotice(context_.Form().text, context_.data_folder,
                                            context_.data_folder_available_bytes());
  if (notice.empty()) return;
  context_.prompter->MessageBox(notice, context_.application_title, MsgButtons::Ok,
                                MsgIcon::Warning);
}

// Before any capture can empty its part file: what a capture interrupted by
// a crash or a power cut wrote is kept under a dated name, and said where.
void TMainForm::KeepInterruptedDumps() {
  if (context_.continue_dump_paths.empty()) return;
  const std::vector<KeptPart> kept = KeepInterruptedParts(context_.continue_dump_paths);
  if (kept.empty()) return;
  std::string text = context_.Text("MsgDumpPartKept");
  for (const KeptPart& part : kept) {
    text += "\n" + (part.failure.empty() ? part.kept_as : part.part + ": " + part.failure);
  }
  context_.prompter->MessageBox(text, context_.application_title, MsgButtons::Ok, MsgIcon::Warning);
}

// Toolbar on top, result panel at the bottom, the plot between; the gauge at
// the bottom of the plot panel and the picture filling the rest.
void TMainForm::AlignClientControls() {
  const int w = client_->width();
  const int h = client_->height();
  ToolBar1->setGeometry(0, 0, w, kToolBarHeight);
  CommPanel->setGeometry(0, h - kCommPanelHeight, w, kCommPanelHeight);
  Notebook2->setGeometry(0, 0, w, kCommPanelHeight);
  // Production mode's tool bar takes a row under the tool bar.
  const int bars = kToolBarHeight + (pn_Production->isHidden() ? 0 : kToolBarHeight);
  pn_Production->setGeometry(0, kToolBarHeight, w, kToolBarHeight);
  const int back_height = std::max(0, h - bars - kCommPanelHeight);
  BackPanel->setGeometry(0, bars, w, back_height);
  CGauge->setGeometry(0, back_height - kGaugeHeight, w, kGaugeHeight);
  MainPanel->setGeometry(0, 0, w, std::max(0, back_height - kGaugeHeight));
  ImageXY->setGeometry(0, 0, MainPanel->width(), MainPanel->height());
  ImageXY->lower();
}

void TMainForm::SetBusyControls() {
  tb_Record->setEnabled(false);
  mm_Record->setEnabled(false);
  mm_RealtimeDisplay->setEnabled(false);
  sb_SaveAs->setEnabled(false);
  mm_OpenRecording->setEnabled(false);
  mm_ExportRecording->setEnabled(false);
  cb_Adapter->setEnabled(false);
  tb_Stop->setEnabled(true);
  mm_Stop->setEnabled(true);
  mm_RemoveAdapter->setEnabled(false);
  // The serial field stays open: a scan during a test is refused aloud.
  cb_Model->setEnabled(false);
  mm_Production->setEnabled(false);
  mm_ChangeOperator->setEnabled(false);
  pn_MouseRate->hide();
  mm_ReportRate->clear();
  rate_lines_->Drop();
  ed_ReportRate->clear();
  HScrollBarXY->hide();
  EnableZoomControls(false);
  ZoomView.Reset();
  ImageXY->setCursor(Qt::ArrowCursor);
}

void TMainForm::EnableZoomControls(bool enabled) {
  for (QAction* item : {mm_ZoomIn, mm_ZoomOut, mm_FitToScreen}) item->setEnabled(enabled);
  for (QToolButton* button : {sb_ZoomIn, sb_ZoomOut, sb_Fit}) button->setEnabled(enabled);
}

void TMainForm::SetIdleControls() {
  tb_Record->setEnabled(true);
  mm_Record->setEnabled(true);
  mm_RealtimeDisplay->setEnabled(true);
  sb_SaveAs->setEnabled(true);
  mm_OpenRecording->setEnabled(true);
  EnableExport();
  cb_Adapter->setEnabled(true);
  tb_Stop->setEnabled(false);
  mm_Stop->setEnabled(false);
  mm_RemoveAdapter->setEnabled(true);
  cb_Model->setEnabled(true);
  // Waiting for the next scan: the field has the focus.
  if (!pn_Production->isHidden()) ed_Serial->setFocus();
  mm_Production->setEnabled(true);
  mm_ChangeOperator->setEnabled(true);
  pn_MouseRate->show();
}

void TMainForm::FormCreate() { LayoutByLanguage(); }

// Shows the splash window; only its Enter lets the station go on.
void TMainForm::FormShow() {
  TFirstForm* first = context_.windows.FirstForm;
  if (first == nullptr) return;
  // Owned by the main window, not by the toolkit's hidden group window: a
  // window manager that shows a dialog only with its owner (Weston's, for
  // the station on Xwayland) would otherwise never show the splash.
  first->winId();
  if (QWindow* splash = first->windowHandle()) splash->setTransientParent(windowHandle());
  first->exec();
  if (EnterConfirmed == 1) {
    EnableTimer(tm_MainFormOK);
  } else {
    QCoreApplication::exit(0);
  }
}

void TMainForm::FormResize() { LayoutByLanguage(); }

bool TMainForm::event(QEvent* event) {
  if (MainWindowProc(event)) return true;
  return QMainWindow::event(event);
}

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (form_shown_) return;
  form_shown_ = true;
  // After the window is on screen, not inside its show.
  QTimer::singleShot(0, this, [this] { FormShow(); });
}

void TMainForm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  FormResize();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == client_ && event->type() == QEvent::Resize) AlignClientControls();
  return QMainWindow::eventFilter(watched, event);
}

// Minimising the main window minimises the whole station.
void TMainForm::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange || !isMinimized()) return;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window != this && window->isVisible()) window->showMinimized();
  }
}

void TMainForm::mm_CloseClick() { close(); }

void TMainForm::lb_TestResultClick() {}

void TMainForm::lb_ScoreLableClick() {}

}  // namespace mqt

// Captions, logo and layout by language: the plans of main_layout_tables
// carried out on this window's named controls.
namespace mqt {

void TMainForm::ApplyMainCaptions() {
  const MainCaptionPlan plan = mqt::ApplyMainCaptions(
      context_.active_language,
      [this](std::string_view key) { return context_.Text(std::string(key)); });
  // The band text is no control of its own; it is the one caption left over.
  for (const CaptionText& left : ApplyCaptions(*this, plan.captions)) {
    if (left.control == "CoolBar1") CoolBar1->SetBandText(QString::fromStdString(left.text));
  }
  // A logo that cannot be read ends the start-up with the file's name.
  if (!plan.logo_file.empty()) {
    const FormContext form = context_.Form();
    ImageLogo->SetPicture(
        form.load_picture(form.ResPath(QString::fromStdString(plan.logo_file))).toImage());
  }
  ApplyChanges(*this, plan.changes);
  HideAndDisable(*this, plan.hidden_and_disabled);
}

void TMainForm::LayoutByLanguage() {
  ApplyChanges(*this, mqt::LayoutByLanguage(context_.active_language, context_.screen_width));
}

}  // namespace mqt

namespace mqt {

void TMainForm::tb_RecordClick() { mm_RecordClick(); }

void TMainForm::tb_ReAdapterClick() { mm_StopClick(); }

void TMainForm::mm_StopClick() { tb_StopClick(); }

// The check mark decides whether record placement draws as it goes; it is
// remembered for the next start.
void TMainForm::mm_RealtimeDisplayClick() {
  const bool now_checked = !mm_RealtimeDisplay->isChecked();
  mm_RealtimeDisplay->setChecked(now_checked);
  // The choice holds for this run even when it cannot be stored.
  try {
    context_.settings->Write(kSettingRealDisplay, now_checked ? "1" : "0");
  } catch (const SettingsWriteError& e) {
    context_.prompter->MessageBox(SettingNotSavedMessage(context_.Form().text, e),
                                  context_.application_title, MsgButtons::Ok, MsgIcon::Error);
  }
}

// Help documents lie beside the program, named by the language without a
// separator ("EnglishExample.pdf"). A missing document is not reported.
void TMainForm::OpenHelpDocument(const std::string& file_name) {
  context_.shell->Open(context_.Expand(".\\" + context_.active_language + file_name));
}

void TMainForm::mm_AppHelpClick() { OpenHelpDocument("Menual.pdf"); }

void TMainForm::mm_ExampleClick() { OpenHelpDocument("Example.pdf"); }

void TMainForm::mm_TestRulesClick() { OpenHelpDocument("TestRule.pdf"); }

void TMainForm::mm_AboutClick() {
  if (context_.windows.AboutBox != nullptr) context_.windows.AboutBox->exec();
}

// In Expert mode the logo opens the expert console, otherwise the maker's page.
void TMainForm::ImageLogoClick() {
  if (OperatorMode == "Expert") {
    if (TExpert* expert = context_.windows.Expert) {
      expert->show();
      expert->raise();
    }
    return;
  }
  context_.shell->Open(context_.Text("FullSpeedWeb"));
}

void TMainForm::lb_WebSiteClick() { context_.shell->Open(context_.Text("PaintWeb")); }

}  // namespace mqt

namespace mqt {

namespace {

constexpr const char* kHiddenPassword = "392";

// A wrong or cancelled password does nothing and shows nothing.
bool PasswordGiven(Prompter& prompter, const std::string& caption) {
  const std::optional<std::string> answer = prompter.InputBox(caption, "Password", "");
  return answer && *answer == kHiddenPassword;
}

}  // namespace

// F4: list the reserved models as well, until the program ends.
void TMainForm::mm_NBClick() {
  if (PasswordGiven(*context_.prompter, "NB Test")) NBMode = 1;
}

// F5: change the peak threshold of the analysis.
void TMainForm::mm_AdvanceClick() {
  if (!PasswordGiven(*context_.prompter, "Advance test")) return;
  const std::string current = std::to_string(PeakThreshold);
  const std::optional<std::string> answer =
      context_.prompter->InputBox("peak value", "Now is " + current, "");
  if (!answer) return;
  if (const std::optional<std::int32_t> value = WholeNumber(*answer)) {
    PeakThreshold = *value;
    return;
  }
  context_.prompter->MessageBox(
      "\"" + *answer + "\" is not a whole number. The peak value stays " + current + ".",
      "peak value", MsgButtons::Ok, MsgIcon::Warning);
}

// F6: back to the normal slot length, whether or not the console is shown.
void TMainForm::mm_NormalClick() {
  if (TExpert* expert = context_.windows.Expert) {
    expert->le_Interval->setText(QString::fromUtf8(kDefaultIntervalText));
  }
}

}  // namespace mqt
