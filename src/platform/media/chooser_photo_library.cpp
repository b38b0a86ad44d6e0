#include "platform/media/chooser_photo_library.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QString>

#include "platform/system/files.h"

namespace qv {

bool writePictureAsJpeg(const std::string& source, const std::string& target) {
  QImageReader reader(QString::fromStdString(source));
  reader.setAutoTransform(true);
  QImage img = reader.read();
  if (img.isNull()) return false;
  // JPEG has no transparency: a transparent picture is laid on white.
  QImage flat(img.size(), QImage::Format_RGB32);
  flat.fill(Qt::white);
  {
    QPainter p(&flat);
    p.drawImage(0, 0, img);
  }
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  if (!buffer.open(QIODevice::WriteOnly) || !flat.save(&buffer, "JPEG", 90)) return false;
  // Through files::write, so that the file has the app's rights.
  const std::string temp = target + ".part";
  if (!files::write(temp, std::string_view(jpeg.constData(), static_cast<size_t>(jpeg.size()))).ok()) {
    files::remove(temp);
    return false;
  }
  if (!files::moveTo(temp, target).ok()) {
    files::remove(temp);
    return false;
  }
  return true;
}

Handle ChooserPhotoLibrary::pickPicture(const std::string& path, std::function<void(bool)> onDone) {
  return chooser_.choose(FileKind::Picture, [path, fn = std::move(onDone)](FileChooser::Answer a) {
    fn(a && writePictureAsJpeg(*a, path));
  });
}

}  // namespace qv
