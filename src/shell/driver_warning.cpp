/*
 * Builds the driver warning on the switch-off dialog base, given its "NoPolling" setting, size and
 * picture file; this file adds the wrapped warning text, the switch-off box and the OK button, and
 * centres the dialog on the screen. ShowUnlessSwitchedOff checks the setting before running the
 * dialog modally.
 */
#include "shell/driver_warning.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "shell/form_controls.h"

namespace mqt {

TAlarmForm::TAlarmForm(const FormContext& context, Settings& settings, Prompter& prompter,
                       QWidget* parent)
    : SwitchOffDialog(context, settings, prompter, "NoPolling", QSize(487, 229), 129,
                      QStringLiteral("com.bmp"), {}, parent) {
  setObjectName("AlarmForm");

  lb_Alarm = NewControl<QLabel>("lb_Alarm", context.Text("MsgCertainDriver"), this);
  lb_Alarm->setGeometry(24, 136, 441, 49);
  lb_Alarm->setWordWrap(true);
  // Top-left alignment keeps the first line of wrapped text in place however many lines the
  // language needs.
  lb_Alarm->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QFont font = lb_Alarm->font();
  font.setPixelSize(13);
  lb_Alarm->setFont(font);

  cb_NoPolling =
      AddSwitchOffBox("cb_NoPolling", context.Text("MsgNoPolling"), QRect(64, 184, 185, 17));
  cb_NoPolling->setMinimumHeight(17);

  AddOkButton(context.Text("MsgOK"), QRect(320, 192, 75, 25));

  const QSize screen = context.Screen();
  // Placed after the size is fixed, since the centring uses the dialog's own width and height.
  move(CentredOffset(screen.width(), width()), CentredOffset(screen.height(), height()));
}

bool TAlarmForm::ShowUnlessSwitchedOff() {
  if (SwitchedOff()) return false;
  exec();
  return true;
}

void TAlarmForm::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // After the base show, so the OK button, not the check box, holds the keyboard focus when the
  // dialog appears.
  bt_OK->setFocus();
}

}  // namespace mqt
