#pragma once

#include <optional>
#include <string>

namespace mqt {

// The open dialog: returns the chosen host path of an existing file, or
// nullopt when cancelled. The filter is "description|pattern|...", and the
// dialog starts in `folder`.
class OpenDialog {
 public:
  virtual ~OpenDialog() = default;
  virtual std::optional<std::string> AskOpenPath(const std::string& title,
                                                 const std::string& filter,
                                                 const std::string& folder) = 0;
};

}  // namespace mqt
