#include "shell/picture_file.h"

#include <QImage>

#include "base/regular_file.h"

namespace mqt {
namespace {

// Far above any picture of the station; a bigger file is no picture of ours.
constexpr std::size_t kMaxPictureBytes = 64 * 1024 * 1024;

}  // namespace

PictureFileError::PictureFileError(const QString& path)
    : std::runtime_error(QStringLiteral("Cannot open file \"%1\".").arg(path).toStdString()) {}

// Read through RegularFile, so a named pipe in place of a picture cannot
// stop the start-up.
QPixmap LoadPictureFile(const QString& path) {
  const FileRead file = ReadRegularFile(path.toStdString(), kMaxPictureBytes);
  if (!file.ok()) throw PictureFileError(path);
  QImage image = QImage::fromData(QByteArrayView(file.bytes.data(), file.bytes.size()));
  if (image.isNull()) throw PictureFileError(path);
  return QPixmap::fromImage(std::move(image));
}

}  // namespace mqt
