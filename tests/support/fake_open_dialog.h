#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/open_dialog.h"

namespace mqt::testing {

// Answers with `answer` (nullopt: Cancel) and keeps the folder it opened in.
class FakeOpenDialog : public OpenDialog {
 public:
  std::optional<std::string> answer;
  int asked = 0;
  std::string folder;
  // What happens while the dialog is open.
  std::function<void()> meanwhile;
  std::optional<std::string> AskOpenPath(const std::string&, const std::string&,
                                         const std::string& start) override {
    ++asked;
    folder = start;
    if (meanwhile) meanwhile();
    return answer;
  }
};

}  // namespace mqt::testing
