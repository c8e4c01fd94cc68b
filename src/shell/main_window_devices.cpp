// The mice around the station: the device list, driver and filter handling
// and their timers, and the report-rate monitor.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <string>

#include "devices/device_management.h"
#include "platform/capture_driver/evdev_open.h"
#include "platform/device_change_event.h"
#include "platform/performance_counter.h"
#include "shell/driver_warning.h"
#include "shell/main_device_window.h"
#include "shell/main_window.h"
#include "shell/progress_banner.h"
#include "shell/station_context.h"
#include "shell/step_clock.h"

namespace mqt {

// --- MainDeviceWindow ---

void MainDeviceWindow::SetDeviceItems(const std::vector<std::string>& entries) {
  QComboBox* list = form_.cb_Adapter;
  list->clear();
  for (const std::string& entry : form_.ProductionDeviceItems(entries)) {
    list->addItem(QString::fromStdString(entry));
  }
  list->setCurrentIndex(-1);
  list->setEditText(QString());
}

std::vector<std::string> MainDeviceWindow::DeviceItems() {
  std::vector<std::string> items;
  for (int i = 0; i < form_.cb_Adapter->count(); ++i) {
    items.push_back(form_.cb_Adapter->itemText(i).toStdString());
  }
  return items;
}

void MainDeviceWindow::SelectDeviceItem(std::size_t index) {
  // In production mode the mouse just plugged in, whatever the list would choose.
  if (const std::optional<std::size_t> plugged = form_.TakeNewlyPluggedMouse()) index = *plugged;
  // Production mode may have left no mouse of those listed.
  if (form_.cb_Adapter->count() == 0) {
    form_.cb_Adapter->setEditText(QString::fromStdString(form_.Context().Text("MsgNoDevice")));
    return;
  }
  form_.cb_Adapter->setCurrentIndex(static_cast<int>(index));
}

void MainDeviceWindow::SetDeviceText(const std::string& text) {
  form_.cb_Adapter->setEditText(QString::fromStdString(text));
}

std::string MainDeviceWindow::DeviceText() { return form_.cb_Adapter->currentText().toStdString(); }

void MainDeviceWindow::EnableRecord() {
  form_.tb_Record->setEnabled(true);
  form_.mm_Record->setEnabled(true);
}

void MainDeviceWindow::SetBusyControls() { form_.SetBusyControls(); }

void MainDeviceWindow::SetIdleControls() { form_.SetIdleControls(); }

void MainDeviceWindow::ShowBanner(const std::string& message, bool animated) {
  TProgressForm* banner = form_.Context().windows.ProgressForm;
  if (banner == nullptr) return;
  banner->Animated = animated ? 1 : 0;
  banner->Message = message;
  banner->show();
}

void MainDeviceWindow::CloseBanner() {
  if (TProgressForm* banner = form_.Context().windows.ProgressForm) banner->close();
}

void MainDeviceWindow::DrawEmptyPlot() { form_.cb_WaveRangeChange(); }

void MainDeviceWindow::ShowDriverWarning() {
  TAlarmForm* warning = form_.Context().windows.AlarmForm;
  if (warning == nullptr) return;
  form_.driver_warning_open_ = true;
  warning->exec();
  form_.driver_warning_open_ = false;
  // The operator question waited for the warning to close.
  if (form_.production_start_waiting_) form_.StartProductionWhenWarningClosed();
}

// --- TMainForm ---

void TMainForm::CreateDeviceManagement() {
  StationContext& c = context_;
  device_window_ = std::make_unique<MainDeviceWindow>(*this);
  DeviceServices services{
      *device_window_,
      *c.prompter,
      *c.runner,
      *c.driver_setup,
      *c.device_files,
      *c.retry_clock,
      *c.restarter,
      *c.settings,
      [&c](std::string_view key) { return c.Text(std::string(key)); },
      ExpandDevicePaths([&c](std::string_view path) { return c.Expand(std::string(path)); })};
  devices_.reset(new DeviceManagement(std::move(services)));
}

bool TMainForm::MainWindowProc(QEvent* event) {
  if (event->type() != DeviceChangeEvent::EventType()) return false;
  // The report-rate monitor reads the mice plugged in now.
  RateMiceChanged();
  // A burst of device changes rebuilds the list once, 1500 ms after the first;
  // the listing script runs again for every later change of the burst.
  if (devices_->DeviceChanged(TimerAdapter->isActive())) {
    EnableTimer(TimerAdapter);
    // A scan meanwhile waits for the mouse it names to be listed.
    station_->MiceChanging();
  }
  return true;
}

void TMainForm::StartNextStep(StepTimer* timer, const NextStep& next) {
  if (next) timer->start(static_cast<int>(next->count()));
}

void TMainForm::RefreshDeviceList() { devices_->RefreshDeviceList(NBMode == 1); }

bool TMainForm::DriverCheckBusy() const { return devices_->DriverCheckBusy(); }

void TMainForm::PrepareMouseFilter(bool consent_given, const std::function<void()>& go_on,
                                   const std::function<void()>& not_started) {
  filter_go_on_ = go_on;
  filter_not_started_ = not_started;
  GoOnAfterFilterStep(devices_->PrepareMouseFilter(consent_given));
}

// The steps after the INF edit each wait on TimerFilterStep, so the window
// keeps painting while the library, the device console tool and the listing
// script work; the controls are busy meanwhile.
void TMainForm::GoOnAfterFilterStep(const FilterStep& step) {
  switch (step.outcome) {
    case FilterStep::Outcome::kGoOn: {
      const std::function<void()> go_on = std::move(filter_go_on_);
      filter_go_on_ = nullptr;
      filter_not_started_ = nullptr;
      if (go_on) go_on();
      return;
    }
    case FilterStep::Outcome::kCancelled: {
      const std::function<void()> not_started = std::move(filter_not_started_);
      filter_go_on_ = nullptr;
      filter_not_started_ = nullptr;
      if (not_started) not_started();
      return;
    }
    case FilterStep::Outcome::kWait:
      TimerFilterStep->start(static_cast<int>(step.delay.count()));
      return;
  }
}

void TMainForm::TimerFilterStepTimer() {
  TimerFilterStep->stop();
  GoOnAfterFilterStep(devices_->ContinueMouseFilter(NBMode == 1));
}

void TMainForm::mm_RemoveAdapterClick() {
  StartNextStep(TimerRemoveDriver, devices_->mm_RemoveAdapterClick());
}

void TMainForm::TimerMouCapTimer() {
  TimerMouCap->stop();
  devices_->TimerMouCapTimer();
  // The station can test now: production mode starts here when it is set,
  // once the driver warning is closed.
  StartProductionWhenWarningClosed();
}

void TMainForm::TimerAdapterTimer() {
  TimerAdapter->stop();
  StartNextStep(TimerAdapter, devices_->TimerAdapterTimer(NBMode == 1));
  // A scan that came while the list was being rebuilt goes on with the new list.
  if (!TimerAdapter->isActive()) station_->ListRebuilt();
}

void TMainForm::TimerRemoveDriverTimer() {
  TimerRemoveDriver->stop();
  StartNextStep(TimerRemoveDriver, devices_->TimerRemoveDriverTimer(NBMode == 1));
}

void TMainForm::TimerAlarmTimer() {
  TimerAlarm->stop();
  devices_->TimerAlarmTimer(NBMode == 1);
}

}  // namespace mqt

// The report-rate monitor: the mouse hook, installed once the entry window
// has been accepted and removed with the window, its rate step, and where
// the rate comes from.
namespace mqt {
namespace {

// Language keys of where the rate comes from; %1 is the number of mice read,
// or the station's udev rule beside the program.
constexpr std::string_view kRateSourceEvdev = "RateSourceEvdev";
constexpr std::string_view kRateSourceXInput = "RateSourceXInput";
constexpr std::string_view kRateSourceNone = "RateSourceNone";

}  // namespace

void TMainForm::tm_MainFormOKTimer() {
  tm_MainFormOK->stop();
  if (mouse_hook_) return;
  if (!rate_monitor_)
    rate_monitor_ = std::make_unique<ReportRateMonitor>(PerformanceCounter::kFrequency);
  auto on_move = [this](std::int64_t counter) { ReportRateStep(counter); };
  auto source_changed = [this] { ShowRateSource(); };
  mouse_hook_ = context_.install_mouse_hook ? context_.install_mouse_hook(on_move, source_changed)
                                            : InstallMouseHook(on_move, source_changed);
  ShowRateSource();
}

void TMainForm::ReportRateStep(std::int64_t counter) {
  if (!rate_monitor_) return;
  const RateStepResult result = rate_monitor_->Step(cb_ShowReport->isChecked(), counter);
  if (result.rate_text) ed_ReportRate->setText(QString::fromStdString(*result.rate_text));
  if (result.report_line) rate_lines_->Add(*result.report_line);
}

void TMainForm::RateMiceChanged() {
  if (mouse_hook_) mouse_hook_->MiceChanged();
}

void TMainForm::ShowRateSource() {
  const RateSource source = mouse_hook_ ? mouse_hook_->Source() : RateSource{};
  QString text;
  switch (source.kind) {
    case RateSource::Kind::kEvdev:
      text = QString::fromStdString(context_.Text(std::string(kRateSourceEvdev))).arg(source.mice);
      break;
    case RateSource::Kind::kXInput:
      text = QString::fromStdString(context_.Text(std::string(kRateSourceXInput)))
                 .arg(QString::fromUtf8(kUdevRuleFile));
      break;
    case RateSource::Kind::kNone:
      // Instead of a silent 0: what would let the rate be measured.
      text = QString::fromStdString(context_.Text(std::string(kRateSourceNone)))
                 .arg(QString::fromUtf8(kUdevRuleFile));
      break;
  }
  pn_MouseRate->setToolTip(text);
  // Seen on the panel while the list is empty: before the first lines, after
  // a test has emptied it, and all the time when nothing is measured.
  mm_ReportRate->setPlaceholderText(text);
  // A new placeholder over an old one is not repainted by itself.
  mm_ReportRate->viewport()->update();
  qInfo("report-rate monitor: %s", source.Describe().c_str());
}

void TMainForm::FormDestroy() { mouse_hook_.reset(); }

}  // namespace mqt
