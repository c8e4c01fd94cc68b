/*
 * QtNameFilters turns pipe-separated description and pattern pairs into a Qt name-filter list, and
 * AskSavePath runs a modal save dialog with that list, a cleaned default suffix and an optional
 * offered file. Cancelling yields no path.
 */
#include "shell/file_save_dialog.h"

#include <QFileDialog>
#include <QStringList>

namespace mqt {

QString QtNameFilters(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
  QStringList filters;
  // Parts are taken two at a time, and an odd last part is dropped, so "Bitmap|*.bmp|extra" gives
  // only "Bitmap (*.bmp)".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    filters << parts[i] + QStringLiteral(" (") + parts[i + 1] + QLatin1Char(')');
  }
  return filters.join(QStringLiteral(";;"));
}

std::optional<std::string> FileSaveDialog::AskSavePath(const std::string& title,
                                                       const std::string& filter,
                                                       const std::string& default_suffix,
                                                       const std::string& offered_path) {
  QFileDialog dialog(owner_, QString::fromStdString(title));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(QtNameFilters(filter));
  // "*.bmp" and "bmp" both mean the extension bmp.
  QString suffix = QString::fromStdString(default_suffix);
  // This is a loop rather than a single removal, so "**.bmp" and "*..bmp" also come down to "bmp".
  while (suffix.startsWith(QLatin1Char('*')) || suffix.startsWith(QLatin1Char('.'))) {
    suffix.remove(0, 1);
  }
  dialog.setDefaultSuffix(suffix);
  // An empty offered path leaves the dialog's own starting file.
  if (!offered_path.empty()) dialog.selectFile(QString::fromStdString(offered_path));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst().toStdString();
}

}  // namespace mqt
