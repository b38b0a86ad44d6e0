/*
 * Turns a picture the user chose into a JPEG at a path the caller named. pickPicture does the
 * decoding inside the chooser's callback, and the caller hears a single bool: a cancel, an
 * unreadable picture and a failed write all come back as false.
 */
#include "platform/media/chooser_photo_library.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QString>

#include "platform/system/files.h"

namespace qv {

bool writePictureAsJpeg(const std::string& source, const std::string& target) {
  QImageReader reader(QString::fromStdString(source));
  // Turns the pixels by the orientation stored in the file, since the flattened copy carries
  // pixels only.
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
  const std::string temp = target + ".part";
  if (!flat.save(QString::fromStdString(temp), "JPEG", 90)) {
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
