/*
 * MQT_MAIN_CONTROLS names each control a test reaches once, as a type and an object name, and
 * MainUi expands it twice: to declare a null pointer per control, then to look each up in the
 * window by that name and type. A control the window lacks, or holds under another type, stays
 * null. Ui builds a MainUi from whatever holds the window, and Fire emits a step timer's timeout
 * at once; both are brought into mqt so tests there call them unqualified.
 */
#pragma once

// The main window's controls as a test finds them: by object name, as the
// operator sees them. Tests act through these as the operator would (click,
// trigger, type) and read what the window shows.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <memory>

#include "shell/form_controls.h"
#include "shell/main_window.h"
#include "shell/step_clock.h"

namespace mqt::testing {

// Type and object name of each control a test reaches.
#define MQT_MAIN_CONTROLS(X)       \
  X(QMenuBar, MainMenu)            \
  X(QMenu, mm_File)                \
  X(QAction, mm_OpenRecording)     \
  X(QAction, mm_ExportRecording)   \
  X(QAction, mm_SaveAs)            \
  X(QAction, mm_Close)             \
  X(QMenu, mm_View)                \
  X(QAction, mm_ZoomIn)            \
  X(QAction, mm_ZoomOut)           \
  X(QAction, mm_FitToScreen)       \
  X(QAction, mm_ReportTiming)      \
  X(QAction, mm_Results)           \
  X(QMenu, mm_Execute)             \
  X(QAction, mm_Record)            \
  X(QAction, mm_Stop)              \
  X(QAction, mm_RealtimeDisplay)   \
  X(QAction, mm_RemoveAdapter)     \
  X(QMenu, mm_Help)                \
  X(QAction, mm_AppHelp)           \
  X(QAction, mm_Example)           \
  X(QAction, mm_TestRules)         \
  X(QAction, mm_About)             \
  X(QAction, mm_NB)                \
  X(QAction, mm_Advance)           \
  X(QAction, mm_Normal)            \
  X(TToolBar, ToolBar1)            \
  X(QToolButton, tb_Record)        \
  X(QToolButton, tb_Stop)          \
  X(QToolButton, sb_ZoomIn)        \
  X(QToolButton, sb_Fit)           \
  X(QToolButton, sb_ZoomOut)       \
  X(QToolButton, sb_SaveAs)        \
  X(TCoolBar, CoolBar1)            \
  X(QComboBox, cb_Adapter)         \
  X(QFrame, BackPanel)             \
  X(TGauge, CGauge)                \
  X(QFrame, MainPanel)             \
  X(TWaveImage, ImageXY)           \
  X(TLabel, lb_WebSite)            \
  X(QLabel, lb_ReportsCombined)    \
  X(QLabel, lb_ResultsPending)     \
  X(QFrame, pn_MouseRate)          \
  X(QLineEdit, ed_ReportRate)      \
  X(QGroupBox, gb_ReportRate)      \
  X(QCheckBox, cb_ShowReport)      \
  X(QPlainTextEdit, mm_ReportRate) \
  X(QScrollBar, HScrollBarXY)      \
  X(QFrame, CommPanel)             \
  X(QStackedWidget, Notebook2)     \
  X(TImage, ImageLogo)             \
  X(TLabel, lb_TestResult)         \
  X(TLabel, lb_ScoreLable)         \
  X(QLabel, lb_Score)              \
  X(QLabel, lb_Quality)            \
  X(QLabel, lb_ScoreA)             \
  X(QLabel, lb_Suggest)            \
  X(StepTimer, TimerMouCap)        \
  X(StepTimer, TimerAdapter)       \
  X(StepTimer, TimerRemoveDriver)  \
  X(StepTimer, TimerAlarm)         \
  X(StepTimer, tm_MainFormOK)      \
  X(StepTimer, TimerFilterStep)    \
  X(QAction, mm_Production)        \
  X(QAction, mm_ChangeOperator)    \
  X(QFrame, pn_Production)         \
  X(QLabel, lb_Serial)             \
  X(QLineEdit, ed_Serial)          \
  X(QLabel, lb_Model)              \
  X(QComboBox, cb_Model)           \
  X(QLabel, lb_Operator)           \
  X(QLabel, lb_Verdict)            \
  X(QLabel, lb_UnitSerial)         \
  X(QLabel, lb_UnitRetest)         \
  X(QLabel, lb_UnitMouse)          \
  X(QLabel, lb_UnitScore)          \
  X(QLabel, lb_FailedLimits)       \
  X(QLabel, lb_DayCount)           \
  X(QShortcut, nb_key)             \
  X(QShortcut, advance_key)        \
  X(QShortcut, normal_key)

// A snapshot: the lookups run once, in the constructor, so a control made or renamed later is not
// seen until a new MainUi is built.
struct MainUi {
// X(QLabel, lb_Score) becomes QLabel* lb_Score = nullptr;.
#define MQT_DECLARE_CONTROL(Type, name) Type* name = nullptr;
  MQT_MAIN_CONTROLS(MQT_DECLARE_CONTROL)
#undef MQT_DECLARE_CONTROL
  // Production mode's verdict page of Notebook2.
  QWidget* pg_Verdict = nullptr;

  // findChild searches every descendant, not only direct children; if two match one name and type,
  // the pointer gets just one of them.
  explicit MainUi(const TMainForm& main) {
// #name turns each field's name into the string it is looked up by, so field and object name
// always agree.
#define MQT_FIND_CONTROL(Type, name) name = main.findChild<Type*>(#name);
    MQT_MAIN_CONTROLS(MQT_FIND_CONTROL)
#undef MQT_FIND_CONTROL
    pg_Verdict = main.findChild<QWidget*>("Production");
  }
};

// Three ways in, so a test passes the window however it holds it; the pointer forms dereference it
// without a null check.
inline MainUi Ui(const TMainForm& main) { return MainUi(main); }
inline MainUi Ui(const TMainForm* main) { return MainUi(*main); }
inline MainUi Ui(const std::unique_ptr<TMainForm>& main) { return MainUi(*main); }

// A one-shot timer of the window's device steps going off, as if its time
// had come.
inline void Fire(StepTimer* timer) { emit timer->timeout(); }

}  // namespace mqt::testing

namespace mqt {
using testing::Fire;
using testing::Ui;
}  // namespace mqt
