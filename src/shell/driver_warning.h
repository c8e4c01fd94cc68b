#pragma once

#include "shell/switch_off_dialog.h"

namespace mqt {

// The driver warning shown once after the splash window: asks the operator to
// remove other mouse drivers, and can be switched off for good ("NoPolling").
class TAlarmForm : public SwitchOffDialog {
  Q_OBJECT
 public:
  // Throws PictureFileError when the language's warning picture is missing.
  TAlarmForm(const FormContext& context, Settings& settings, Prompter& prompter,
             QWidget* parent = nullptr);

  QLabel* lb_Alarm = nullptr;
  QCheckBox* cb_NoPolling = nullptr;

  // Shows the dialog modally unless "NoPolling" is "1"; true when shown.
  bool ShowUnlessSwitchedOff();

 protected:
  void showEvent(QShowEvent* e) override;
};

}  // namespace mqt
