// Production mode on the main window: its switch in Expert mode, the
// production tool bar with the serial field a barcode scanner types into,
// the operator asked once, and the verdict area that stays until the next
// unit. What a scan starts and how a unit is judged is ProductionLine's and
// the test session's; here it is shown.
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/prompter.h"
#include "base/settings.h"
#include "capture/loss_report.h"
#include "production/unit_judgement.h"
#include "production/unit_scan.h"
#include "shell/form_controls.h"
#include "shell/main_window.h"
#include "shell/scanner_keys.h"
#include "shell/settings_table.h"
#include "shell/station_context.h"
#include "shell/step_clock.h"

namespace mqt {

namespace {

constexpr const char* kProductionCaption = "MainForm->mm_Production->Caption";
constexpr const char* kChangeOperatorCaption = "MainForm->mm_ChangeOperator->Caption";

// The verdict box: white type on the verdict's colour.
const QColor kPassColour(0x2e, 0x7d, 0x32);
const QColor kFailColour(0xc6, 0x28, 0x28);
const QColor kOpenColour(0x75, 0x75, 0x75);
// The verdict's type in its box, as large as it fits.
constexpr int kVerdictPixels = 40;
// ABORTED and ERROR are no verdict on the unit: neither green nor red.
const QColor kAbortedColour(0xe6, 0x51, 0x00);
const QColor kErrorColour(0x4a, 0x14, 0x8c);
const QColor kFailText(0xb7, 0x1c, 0x1c);

QFont PixelFont(const QFont& base, int pixels, bool bold) {
  QFont font = base;
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

QString Qs(const std::string& text) { return QString::fromStdString(text); }

void SetTextColour(QLabel* label, const QColor& colour) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
}

}  // namespace

void TMainForm::BuildProduction() {
  mm_Production = new QAction("Production mode", mm_Execute);
  mm_Production->setObjectName("mm_Production");
  mm_Production->setCheckable(true);
  mm_Production->setVisible(false);
  mm_Execute->addAction(mm_Production);
  // The handler owns the check mark, as with Realtime Display.
  connect(mm_Production, &QAction::triggered, this, [this](bool checked) {
    mm_Production->setChecked(!checked);
    mm_ProductionClick();
  });

  mm_ChangeOperator = new QAction("Change operator...", mm_File);
  mm_ChangeOperator->setObjectName("mm_ChangeOperator");
  mm_ChangeOperator->setVisible(false);
  mm_File->insertAction(N4, mm_ChangeOperator);
  connect(mm_ChangeOperator, &QAction::triggered, this, [this] { mm_ChangeOperatorClick(); });

  pn_Production = NewControl<QFrame>("pn_Production", client_);
  pn_Production->setFrameShape(QFrame::StyledPanel);
  auto* bar = new QHBoxLayout(pn_Production);
  bar->setContentsMargins(6, 2, 6, 2);
  bar->setSpacing(6);
  lb_Serial = NewControl<QLabel>("lb_Serial", "Serial:");
  lb_Serial->setFont(PixelFont(font(), 14, true));
  ed_Serial = NewControl<QLineEdit>("ed_Serial");
  ed_Serial->setFont(PixelFont(font(), 14, false));
  ed_Serial->setMinimumWidth(180);
  ed_Serial->setMaxLength(256);
  connect(ed_Serial, &QLineEdit::returnPressed, this, [this] { ed_SerialReturn(); });
  // In production mode whatever a scanner types on this window reaches the field.
  if (QCoreApplication::instance() != nullptr) {
    QCoreApplication::instance()->installEventFilter(new ScannerKeys(
        *this, *ed_Serial, [this] { return InProduction(); }, this));
  }
  lb_Model = NewControl<QLabel>("lb_Model", "Model:");
  cb_Model = NewControl<QComboBox>("cb_Model");
  cb_Model->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  connect(cb_Model, &QComboBox::activated, this, [this](int index) {
    if (!InProduction() || index < 0) return;
    const std::string name = cb_Model->itemText(index).toStdString();
    station_->ModelChosen(name);
    try {
      context_.settings->Write(kSettingProductionModel, name);
    } catch (const SettingsWriteError& e) {
      // The model holds for this run all the same.
      context_.prompter->MessageBox(e.what(), context_.application_title, MsgButtons::Ok,
                                    MsgIcon::Error);
    }
    // The field is ready for the scan again once the box is closed.
    station_->WindowClosed();
  });
  lb_Operator = NewControl<QLabel>("lb_Operator");
  bar->addWidget(lb_Serial);
  bar->addWidget(ed_Serial);
  bar->addSpacing(16);
  bar->addWidget(lb_Model);
  bar->addWidget(cb_Model);
  bar->addSpacing(16);
  bar->addWidget(lb_Operator);
  bar->addStretch(1);
  pn_Production->hide();

  pg_Verdict = NewControl<QWidget>("Production");
  Notebook2->addWidget(pg_Verdict);
  auto* area = new QHBoxLayout(pg_Verdict);
  area->setContentsMargins(2, 2, 2, 2);
  area->setSpacing(10);
  lb_Verdict = NewControl<QLabel>("lb_Verdict");
  lb_Verdict->setFont(PixelFont(font(), kVerdictPixels, true));
  lb_Verdict->setAlignment(Qt::AlignCenter);
  lb_Verdict->setAutoFillBackground(true);
  lb_Verdict->setFixedWidth(150);
  area->addWidget(lb_Verdict);

  auto* unit = new QVBoxLayout;
  unit->setSpacing(2);
  lb_UnitSerial = NewControl<QLabel>("lb_UnitSerial");
  lb_UnitSerial->setFont(PixelFont(font(), 18, true));
  lb_UnitRetest = NewControl<QLabel>("lb_UnitRetest");
  lb_UnitRetest->setFont(PixelFont(font(), 12, true));
  SetTextColour(lb_UnitRetest, QColor(0xe6, 0x51, 0x00));
  lb_UnitScore = NewControl<QLabel>("lb_UnitScore");
  lb_UnitScore->setFont(PixelFont(font(), 18, true));
  // The mouse's entry is shortened to the column, whole in its tooltip.
  lb_UnitMouse = NewControl<QLabel>("lb_UnitMouse");
  for (QLabel* label : {lb_UnitSerial, lb_UnitRetest, lb_UnitScore, lb_UnitMouse}) {
    label->setFixedWidth(240);
    unit->addWidget(label);
  }
  unit->addStretch(1);
  area->addLayout(unit);

  lb_FailedLimits = NewControl<QLabel>("lb_FailedLimits");
  lb_FailedLimits->setWordWrap(true);
  lb_FailedLimits->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lb_FailedLimits->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  area->addWidget(lb_FailedLimits, 1);

  lb_DayCount = NewControl<QLabel>("lb_DayCount");
  lb_DayCount->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  area->addWidget(lb_DayCount);
}

void TMainForm::ApplyProductionCaptions() {
  mm_Production->setText(Qs(context_.Text(kProductionCaption)));
  mm_ChangeOperator->setText(Qs(context_.Text(kChangeOperatorCaption)));
  lb_Serial->setText(Qs(context_.Text("ProductionSerial")));
  lb_Model->setText(Qs(context_.Text("ProductionModel")));
  // Only an expert switches the station between normal and production mode.
  mm_Production->setVisible(OperatorMode == "Expert");
}

// --- switching ---

void TMainForm::StartProductionFromSettings() {
  if (InProduction() || context_.settings->Read(kSettingProduction) != "1") return;
  EnterProductionMode();
}

// The driver warning and the operator question come one after the other,
// never one over the other.
void TMainForm::StartProductionWhenWarningClosed() {
  if (driver_warning_open_) {
    production_start_waiting_ = true;
    return;
  }
  production_start_waiting_ = false;
  StartProductionFromSettings();
}

void TMainForm::mm_ProductionClick() {
  bool on = false;
  if (InProduction()) {
    LeaveProductionMode();
  } else if (!EnterProductionMode()) {
    return;  // refused and told; the setting stays as it was
  } else {
    on = true;
  }
  try {
    context_.settings->Write(kSettingProduction, on ? "1" : "0");
  } catch (const SettingsWriteError& e) {
    // The mode holds for this run all the same.
    context_.prompter->MessageBox(e.what(), context_.application_title, MsgButtons::Ok,
                                  MsgIcon::Error);
  }
}

bool TMainForm::EnterProductionMode() {
  const std::string path = context_.models_path;
  const FileRead read = context_.read_file ? context_.read_file(path) : FileRead{};
  ModelFile models;
  if (!read.ok()) {
    models.error = path + ": " + read.reason;
  } else {
    models = ParseModelFile(read.bytes, path);
  }
  if (!models.error.empty()) {
    // The station goes on as it was; nothing of the mode starts.
    context_.prompter->MessageBox(context_.Text("MsgModelFileRefused") + "\n" + models.error,
                                  context_.application_title, MsgButtons::Ok, MsgIcon::Error);
    return false;
  }
  std::string station = context_.settings->Read(kSettingStation);
  if (station.empty()) station = context_.host_name;
  if (station.empty()) station = "station";
  const FileRead log = context_.evidence_store->ReadResults();
  ShowProductionControls(true);
  station_->EnterProduction(std::move(models), station,
                            context_.settings->Read(kSettingProductionModel),
                            log.ok() ? log.bytes : std::string());
  const ProductionLine& line = *station_->Production();

  cb_Model->clear();
  for (const ModelLimits& model : line.models().models) cb_Model->addItem(Qs(model.name));
  cb_Model->setCurrentIndex(line.model() ? cb_Model->findText(Qs(line.model()->name)) : -1);
  cb_Model->setPlaceholderText(Qs(context_.Text("ProductionChooseModel")));
  // Only real mice are offered, the one plugged in last chosen.
  listed_before_.clear();
  RefreshDeviceList();
  AskOperator();
  return true;
}

void TMainForm::LeaveProductionMode() {
  station_->LeaveProduction();
  ShowProductionControls(false);
  RefreshDeviceList();
}

void TMainForm::ShowProductionControls(bool shown) {
  mm_Production->setChecked(shown);
  mm_ChangeOperator->setVisible(shown);
  pn_Production->setVisible(shown);
  Notebook2->setCurrentWidget(shown ? pg_Verdict : Notebook2->widget(0));
  AlignClientControls();
  if (shown) ClearSerial();
}

void TMainForm::mm_ChangeOperatorClick() { AskOperator(); }

// Asked until a name is given or the operator cancels; without one no unit
// is tested.
void TMainForm::AskOperator() {
  if (!InProduction()) return;
  while (true) {
    const std::optional<std::string> answer = context_.prompter->InputBox(
        context_.Text("AskOperatorCaption"), context_.Text("AskOperatorPrompt"),
        station_->Production()->operator_name());
    if (!answer || station_->OperatorGiven(*answer)) break;
  }
  ShowOperator();
  station_->OperatorAsked();
}

// The station's name heads the day's count in the verdict area.
void TMainForm::ShowOperator() {
  if (!InProduction()) return;
  lb_Operator->setText(Qs(
      FilledWords(context_.Text("ProductionOperator"), {station_->Production()->operator_name()})));
}

// --- a unit's scan ---

// Whatever the scanner typed goes to the session as one scan and leaves the
// field at once: the next scan can never be joined to it.
void TMainForm::ed_SerialReturn() {
  const std::string typed = ed_Serial->text().toStdString();
  station_->Scan(typed);
}

void TMainForm::ClearSerial() {
  ed_Serial->clear();
  if (ed_Serial->isVisible() && ed_Serial->isEnabled()) ed_Serial->setFocus();
}

// --- the verdict area ---

void TMainForm::SetVerdictBox(const QString& text, const QColor& background) {
  QPalette palette = lb_Verdict->palette();
  palette.setColor(QPalette::Window, background);
  palette.setColor(QPalette::WindowText, Qt::white);
  lb_Verdict->setPalette(palette);
  lb_Verdict->setText(text);
  // "ABORTED", "ABBRUCH", "ПРЕРВАН": every verdict whole in its box.
  FitTextToWidth(lb_Verdict, kVerdictPixels);
}

void TMainForm::ShowVerdictReady() {
  SetVerdictBox(QString::fromUtf8("\u2014"), kOpenColour);
  lb_UnitSerial->clear();
  lb_UnitRetest->clear();
  lb_UnitScore->clear();
  lb_UnitMouse->clear();
  SetTextColour(lb_FailedLimits, palette().color(QPalette::WindowText));
  lb_FailedLimits->setText(Qs(context_.Text("VerdictReady")));
}

void TMainForm::ShowVerdictTesting(const ProductionUnit& unit, bool line_note) {
  SetVerdictBox(QString::fromUtf8("\u2014"), kOpenColour);
  lb_UnitSerial->setText(Qs(unit.serial));
  lb_UnitRetest->setText(unit.retest ? Qs(context_.Text("UnitRetest")) : QString());
  lb_UnitScore->clear();
  lb_UnitMouse->setText(lb_UnitMouse->fontMetrics().elidedText(
      Qs(FilledWords(context_.Text("UnitMouse"), {cb_Adapter->currentText().toStdString()})),
      Qt::ElideRight, lb_UnitMouse->width()));
  lb_UnitMouse->setToolTip(cb_Adapter->currentText());
  SetTextColour(lb_FailedLimits, palette().color(QPalette::WindowText));
  QString text = Qs(context_.Text("VerdictTesting"));
  if (line_note) text += "\n" + Qs(context_.Text("LineNoAnswer"));
  lb_FailedLimits->setText(text);
}

void TMainForm::ShowScanRefusal(const ProductionLine::Refusal& refusal) {
  const QString reason = Qs(FilledWords(context_.Text(refusal.key), refusal.values));
  SetTextColour(lb_FailedLimits, kFailText);
  if (station_->Busy()) {
    // The unit under test stays on show; only the scan is refused.
    lb_FailedLimits->setText(reason);
    return;
  }
  SetVerdictBox(QString::fromUtf8("\u2014"), kOpenColour);
  lb_UnitSerial->clear();
  lb_UnitRetest->clear();
  lb_UnitScore->clear();
  lb_UnitMouse->clear();
  lb_FailedLimits->setText(reason);
}

void TMainForm::ShowVerdict(const TestSessionResult& result, bool line_note) {
  QStringList lines;
  const ProductionFields& unit = result.outcome.production;
  const UnitVerdict verdict = result.judgement ? result.judgement->verdict : UnitVerdict::Error;
  switch (verdict) {
    case UnitVerdict::Pass:
      SetVerdictBox(Qs(context_.Text("VerdictPass")), kPassColour);
      break;
    case UnitVerdict::Fail:
      SetVerdictBox(Qs(context_.Text("VerdictFail")), kFailColour);
      break;
    case UnitVerdict::Aborted:
      SetVerdictBox(Qs(context_.Text("VerdictAborted")), kAbortedColour);
      break;
    case UnitVerdict::Error:
      SetVerdictBox(Qs(context_.Text("VerdictError")), kErrorColour);
      break;
  }
  if (result.judgement) {
    for (const FailedLimit& limit : result.judgement->failed) {
      lines << Qs(FilledWords(context_.Text(FailedLimitKey(limit.kind)), limit.values));
    }
  }
  const std::optional<std::int32_t> score = result.outcome.score;
  if (verdict == UnitVerdict::Pass || verdict == UnitVerdict::Fail) {
    lb_UnitScore->setText(score ? Qs(FilledWords(context_.Text("UnitScore"),
                                                 {std::to_string(*score), result.outcome.grade}))
                                      .trimmed()
                                : Qs(context_.Text("UnitNoScore")));
  } else {
    lb_UnitScore->clear();
  }
  // What would have been message boxes: the capture's failure texts, the
  // driver's reason, the reports lost, evidence that could not be written.
  for (const std::string& note : production_notes_) lines << Qs(note).simplified();
  if (!result.capture.detail.empty()) lines << Qs(result.capture.detail).simplified();
  if (const std::optional<LossReport> losses =
          ReportLosses(result.capture.losses,
                       [this](std::string_view key) { return context_.Text(std::string(key)); })) {
    lines << Qs(losses->message).simplified();
  }
  for (const EvidenceFailure& failure : result.evidence_failures) {
    lines << (Qs(context_.Text(failure.message_key)) + " " + Qs(failure.cause)).simplified();
  }
  if (line_note) lines << Qs(context_.Text("LineNoAnswer"));
  const bool passed = verdict == UnitVerdict::Pass;
  if (lines.isEmpty() && passed) lines << Qs(context_.Text("VerdictAllMet"));
  if (lines.size() > 1) {
    for (QString& line : lines) line = QString::fromUtf8("\u2022 ") + line;
  }
  SetTextColour(lb_FailedLimits,
                passed && lines.size() == 1 ? palette().color(QPalette::WindowText) : kFailText);
  lb_FailedLimits->setText(lines.join('\n'));
  if (unit.Set()) {
    lb_UnitSerial->setText(Qs(unit.serial));
    lb_UnitRetest->setText(unit.retest.value_or(false) ? Qs(context_.Text("UnitRetest"))
                                                       : QString());
  }
}

void TMainForm::ShowDayCount(const DayCount& day) {
  if (!InProduction()) return;
  const auto line = [this](const char* key, int count) {
    return Qs(FilledWords(context_.Text(key), {std::to_string(count)}));
  };
  lb_DayCount->setText(
      Qs(FilledWords(context_.Text("DayCountTitle"), {station_->Production()->station()})) + "\n" +
      line("DayTested", day.tested) + "\n" + line("DayPassed", day.passed) + "\n" +
      line("DayFailed", day.failed) + "\n" + line("DayRetests", day.retests));
}

// --- the device list in production mode ---

std::vector<std::string> TMainForm::ProductionDeviceItems(const std::vector<std::string>& entries) {
  if (!InProduction()) return entries;
  std::vector<std::string> mice = ProductionMice(entries);
  newly_plugged_ = NewlyListed(listed_before_, mice);
  listed_before_ = mice;
  return mice;
}

std::optional<std::size_t> TMainForm::TakeNewlyPluggedMouse() {
  std::optional<std::size_t> plugged = newly_plugged_;
  newly_plugged_.reset();
  return plugged;
}

// --- Save Result ---

std::string TMainForm::OfferedPicturePath() const {
  const TestSession* test = station_->Test();
  if (!InProduction() || !shown_recording_.empty() || test == nullptr || !test->result() ||
      !test->result()->Recorded()) {
    return {};
  }
  const TestSessionResult& result = *test->result();
  return context_.data_folder + ResultPictureName(result.settings, result.outcome);
}

std::string TMainForm::LocalDay() const {
  return context_.local_time ? DateTimeText(context_.local_time()).substr(0, 10) : std::string();
}

}  // namespace mqt
