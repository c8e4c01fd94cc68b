#pragma once

#include <functional>
#include <string>
#include <utility>

#include "base/prompter.h"

class QWidget;

namespace mqt {

// Message boxes and the text input box as Qt dialogs. Called from another
// thread, the box is shown on the user-interface thread and the caller waits.
class DialogPrompter : public Prompter {
 public:
  // Boxes are centred on `owner` when given; no owner, on the screen.
  explicit DialogPrompter(QWidget* owner = nullptr) : owner_(owner) {}
  void SetOwner(QWidget* owner) { owner_ = owner; }
  // The title of boxes asked for with an empty caption. It is asked each time,
  // since the splash window replaces it with the language's title.
  void SetApplicationTitle(std::function<std::string()> title) {
    application_title_ = std::move(title);
  }

  MsgResult MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                       MsgIcon icon) override;
  std::optional<std::string> InputBox(const std::string& caption, const std::string& prompt,
                                      const std::string& initial) override;

 private:
  MsgResult ShowMessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                           MsgIcon icon);
  std::optional<std::string> ShowInputBox(const std::string& caption, const std::string& prompt,
                                          const std::string& initial);

  std::string TitleOf(const std::string& caption) const;

  QWidget* owner_;
  std::function<std::string()> application_title_;
};

}  // namespace mqt
