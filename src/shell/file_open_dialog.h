#pragma once

#include "base/open_dialog.h"

class QWidget;

namespace mqt {

// The open dialog as a Qt file dialog that picks one existing file.
class FileOpenDialog : public OpenDialog {
 public:
  explicit FileOpenDialog(QWidget* owner = nullptr) : owner_(owner) {}
  void SetOwner(QWidget* owner) { owner_ = owner; }

  std::optional<std::string> AskOpenPath(const std::string& title, const std::string& filter,
                                         const std::string& folder) override;

 private:
  QWidget* owner_;
};

}  // namespace mqt
