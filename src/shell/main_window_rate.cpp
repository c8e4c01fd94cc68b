// The report-rate monitor: the mouse hook, installed once the entry window
// has been accepted and removed with the window, its rate step, and where
// the rate comes from.
#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

#include "platform/capture_driver/evdev_open.h"
#include "platform/performance_counter.h"
#include "shell/main_window.h"
#include "shell/station_context.h"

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
  if (result.report_line)
    mm_ReportRate->appendPlainText(QString::fromStdString(*result.report_line));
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
