#pragma once

#include <QDialog>
#include <string>

#include "shell/form_context.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace mqt {

class Prompter;
class Settings;

// What the driver warning and the zoom hint share: a fixed-size dialog under
// the warning's caption with the language's picture on top, a "do not show
// again" box and an OK button. Only OK with the box ticked switches the
// dialog off for good under its setting; the close button never does.
class SwitchOffDialog : public QDialog {
  Q_OBJECT
 public:
  QLabel* ImageCom = nullptr;
  QPushButton* bt_OK = nullptr;

  void bt_OKClick();

 protected:
  // The window, its title and its picture, `picture_height` pixels of the
  // client area from the top. Throws PictureFileError when the language's
  // `picture` is missing.
  SwitchOffDialog(const FormContext& context, Settings& settings, Prompter& prompter,
                  std::string setting, QSize client, int picture_height, const QString& picture,
                  Qt::WindowFlags extra_flags, QWidget* parent);

  // The "do not show again" box with its top-left corner at `at`, as wide as
  // its text.
  QCheckBox* AddSwitchOffBox(const char* name, const QString& text, const QRect& at);
  // The default button, with its 13-pixel font.
  void AddOkButton(const QString& text, const QRect& at);
  // True when the setting is exactly "1".
  bool SwitchedOff();

 private:
  Settings& settings_;
  Prompter& prompter_;
  TextLookup text_;
  std::string setting_;
  QCheckBox* switch_off_box_ = nullptr;
};

}  // namespace mqt
