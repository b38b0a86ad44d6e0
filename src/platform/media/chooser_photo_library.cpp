#include "platform/media/chooser_photo_library.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QString>
#include <cerrno>

#include "platform/system/files.h"

namespace qv {

Status writePictureAsJpeg(const std::string& source, const std::string& target) {
  QImageReader reader(QString::fromStdString(source));
  reader.setAutoTransform(true);
  QImage img = reader.read();
  if (img.isNull()) return Error{EINVAL, "the chosen file is no picture that can be read"};
  // JPEG has no transparency: a transparent picture is laid on white.
  QImage flat(img.size(), QImage::Format_RGB32);
  flat.fill(Qt::white);
  {
    QPainter p(&flat);
    p.drawImage(0, 0, img);
  }
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  if (!flat.save(&buffer, "JPEG", 90)) return Error{EIO, "the picture could not be encoded as JPEG"};
  // The writer replaces an earlier file of the name in one step.
  return files::write(target, std::string_view(jpeg.constData(), static_cast<size_t>(jpeg.size())));
}

PictureResult pictureFromChoice(const std::optional<std::string>& chosen, const std::string& target) {
  if (!chosen) return PictureResult::cancelled();
  Status written = writePictureAsJpeg(*chosen, target);
  if (!written) return PictureResult::failed(written.error().message);
  return PictureResult::ok();
}

Handle ChooserPhotoLibrary::pickPicture(const std::string& path,
                                        std::function<void(const PictureResult&)> onDone) {
  return chooser_.choose(FileKind::Picture, [path, fn = std::move(onDone)](FileChooser::Answer a) {
    fn(pictureFromChoice(a, path));
  });
}

}  // namespace qv
