#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/save_dialog.h"

namespace mqt::testing {

// Answers with `answer` (nullopt: Cancel) and keeps what it was asked.
class FakeSaveDialog : public SaveDialog {
 public:
  FakeSaveDialog() = default;
  explicit FakeSaveDialog(std::optional<std::string> scripted) : answer(std::move(scripted)) {}

  std::optional<std::string> answer;
  int asked = 0;
  std::vector<std::string> filters;
  std::string filter;  // the last one
  std::string default_suffix;
  std::string offered_path;  // the last one

  std::optional<std::string> AskSavePath(const std::string&, const std::string& asked_filter,
                                         const std::string& suffix,
                                         const std::string& offered) override {
    ++asked;
    filters.push_back(asked_filter);
    filter = asked_filter;
    default_suffix = suffix;
    offered_path = offered;
    return answer;
  }
};

}  // namespace mqt::testing
