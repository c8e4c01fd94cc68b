#pragma once

#include <optional>
#include <string>

namespace mqt {

// The save dialog: returns the chosen host path, or nullopt when cancelled.
// `offered_path` is the file it offers, folder and name; "" offers none.
class SaveDialog {
 public:
  virtual ~SaveDialog() = default;
  virtual std::optional<std::string> AskSavePath(const std::string& title,
                                                 const std::string& filter,
                                                 const std::string& default_suffix,
                                                 const std::string& offered_path) = 0;
};

}  // namespace mqt
