/*
 * Runs a modal Qt open dialog that accepts one existing file, with its pipe-separated filter
 * turned into Qt name filters by QtNameFilters from the save dialog's file.
 */
#include "shell/file_open_dialog.h"

#include <QFileDialog>

#include "shell/file_save_dialog.h"

namespace mqt {

std::optional<std::string> FileOpenDialog::AskOpenPath(const std::string& title,
                                                       const std::string& filter,
                                                       const std::string& folder) {
  QFileDialog dialog(owner_, QString::fromStdString(title), QString::fromStdString(folder));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilter(QtNameFilters(filter));
  // Cancel or an empty selection gives nullopt; otherwise the first selected file, the only one
  // ExistingFile mode allows.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst().toStdString();
}

}  // namespace mqt
