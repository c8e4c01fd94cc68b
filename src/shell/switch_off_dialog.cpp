/*
 * Builds the shared part of the switch-off dialogs. The constructor fixes the frame, size, caption
 * and picture, and a subclass's constructor then adds its box and OK button through
 * AddSwitchOffBox and AddOkButton. bt_OKClick reads the box, so the box must be added before OK
 * can be clicked. SwitchedOff and the OK click both go through the switch-off setting functions,
 * under the name given at construction.
 */
#include "shell/switch_off_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <utility>

#include "shell/form_controls.h"
#include "shell/switch_off_setting.h"

namespace mqt {

SwitchOffDialog::SwitchOffDialog(const FormContext& context, Settings& settings, Prompter& prompter,
                                 std::string setting, QSize client, int picture_height,
                                 const QString& picture, Qt::WindowFlags extra_flags,
                                 QWidget* parent)
    : QDialog(parent),
      settings_(settings),
      prompter_(prompter),
      text_(context.text),
      setting_(std::move(setting)) {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | extra_flags);
  setFixedSize(client);
  // One title for both dialogs.
  setWindowTitle(context.Text("AlarmForm->Caption"));

  ImageCom = NewControl<QLabel>("ImageCom", this);
  ImageCom->setGeometry(0, 0, client.width(), picture_height);
  // The picture's file name is the language name followed directly by `picture`, so each language
  // has its own file.
  ImageCom->setPixmap(
      context.load_picture(context.ResPath(QString::fromStdString(context.language) + picture)));
}

QCheckBox* SwitchOffDialog::AddSwitchOffBox(const char* name, const QString& text,
                                            const QRect& at) {
  switch_off_box_ = NewControl<QCheckBox>(name, text, this);
  switch_off_box_->setGeometry(at);
  // adjustSize fits the width to the text, and the move then puts the top-left corner back at
  // `at`.
  switch_off_box_->adjustSize();
  switch_off_box_->move(at.topLeft());
  return switch_off_box_;
}

void SwitchOffDialog::AddOkButton(const QString& text, const QRect& at) {
  bt_OK = NewControl<QPushButton>("bt_OK", text, this);
  bt_OK->setGeometry(at);
  QFont font = bt_OK->font();
  font.setPixelSize(13);
  bt_OK->setFont(font);
  // Default button, so Enter presses OK.
  bt_OK->setDefault(true);
  connect(bt_OK, &QPushButton::clicked, this, &SwitchOffDialog::bt_OKClick);
}

bool SwitchOffDialog::SwitchedOff() { return IsSwitchedOff(settings_, setting_); }

// The box keeps its state between showings; a store that cannot be written
// keeps the dialog open so the operator can retry.
void SwitchOffDialog::bt_OKClick() {
  // With the box unticked, OK closes without writing anything. With it ticked, OK closes only
  // after the "1" is stored.
  if (switch_off_box_->isChecked() &&
      !StoreSwitchOff(settings_, prompter_, text_, setting_, windowTitle().toStdString())) {
    return;
  }
  accept();
}

}  // namespace mqt
