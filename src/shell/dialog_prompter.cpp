/*
 * Gives the prompter's message box and input box as Qt dialogs. Each public call goes through
 * OnUserInterfaceThread, which runs the box directly on the user-interface thread and otherwise
 * queues it there and blocks the caller until the box closes. The private Show functions map the
 * prompter's button and icon choices onto QMessageBox, take the title from TitleOf and map the
 * pressed button back.
 */
#include "shell/dialog_prompter.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QThread>

namespace mqt {

namespace {

// Runs `show` on the user-interface thread and returns its result.
template <typename Result, typename Show>
Result OnUserInterfaceThread(Show show) {
  // A blocking queued call made from the user-interface thread itself would wait on its own event
  // loop forever, so that thread runs the box at once.
  if (QThread::currentThread() == qApp->thread()) return show();
  // Result must be default-constructible; the queued lambda overwrites it.
  Result result{};
  // Capturing by reference holds because this thread blocks until the lambda has returned.
  QMetaObject::invokeMethod(
      qApp, [&] { result = show(); }, Qt::BlockingQueuedConnection);
  return result;
}

QMessageBox::StandardButtons ButtonsOf(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::Ok:
      return QMessageBox::Ok;
    case MsgButtons::OkCancel:
      return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo:
    // Same buttons as YesNo; the default-No behaviour is set in ShowMessageBox.
    case MsgButtons::YesNoDefaultNo:
      return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::RetryCancel:
      return QMessageBox::Retry | QMessageBox::Cancel;
  }
  // Reached only by a value outside the enum's listed cases.
  return QMessageBox::Ok;
}

QMessageBox::Icon IconOf(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::None:
      return QMessageBox::NoIcon;
    case MsgIcon::Information:
      return QMessageBox::Information;
    case MsgIcon::Warning:
      return QMessageBox::Warning;
    case MsgIcon::Error:
      return QMessageBox::Critical;
    case MsgIcon::Question:
      return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

// `button` is the standard button exec returned; `buttons` decides the answer when none of the
// listed buttons was pressed.
MsgResult ResultOf(int button, MsgButtons buttons) {
  switch (button) {
    case QMessageBox::Ok:
      return MsgResult::Ok;
    case QMessageBox::Yes:
      return MsgResult::Yes;
    case QMessageBox::No:
      return MsgResult::No;
    case QMessageBox::Retry:
      return MsgResult::Retry;
    case QMessageBox::Cancel:
      return MsgResult::Cancel;
    default:
      // Closed by its title bar: Cancel where there is one, else the only answer.
      if (buttons == MsgButtons::Ok) return MsgResult::Ok;
      if (buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoDefaultNo) {
        return MsgResult::No;
      }
      return MsgResult::Cancel;
  }
}

}  // namespace

MsgResult DialogPrompter::MessageBox(const std::string& text, const std::string& caption,
                                     MsgButtons buttons, MsgIcon icon) {
  return OnUserInterfaceThread<MsgResult>(
      [&] { return ShowMessageBox(text, caption, buttons, icon); });
}

std::optional<std::string> DialogPrompter::InputBox(const std::string& caption,
                                                    const std::string& prompt,
                                                    const std::string& initial) {
  return OnUserInterfaceThread<std::optional<std::string>>(
      [&] { return ShowInputBox(caption, prompt, initial); });
}

// Without it the window system would title the box with the program's file name.
std::string DialogPrompter::TitleOf(const std::string& caption) const {
  // A non-empty caption is used as given; an empty one stays empty when no title function is set.
  if (!caption.empty() || !application_title_) return caption;
  return application_title_();
}

MsgResult DialogPrompter::ShowMessageBox(const std::string& text, const std::string& caption,
                                         MsgButtons buttons, MsgIcon icon) {
  QMessageBox box(IconOf(icon), QString::fromStdString(TitleOf(caption)),
                  QString::fromStdString(text), ButtonsOf(buttons), owner_);
  // Escape answers No too, and Enter picks No unless the operator moves to Yes.
  if (buttons == MsgButtons::YesNoDefaultNo) {
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
  }
  return ResultOf(box.exec(), buttons);
}

std::optional<std::string> DialogPrompter::ShowInputBox(const std::string& caption,
                                                        const std::string& prompt,
                                                        const std::string& initial) {
  bool ok = false;
  const QString answer = QInputDialog::getText(owner_, QString::fromStdString(TitleOf(caption)),
                                               QString::fromStdString(prompt), QLineEdit::Normal,
                                               QString::fromStdString(initial), &ok);
  // Cancel or closing the box gives no value, while an accepted empty text is still a value.
  if (!ok) return std::nullopt;
  return answer.toStdString();
}

}  // namespace mqt
