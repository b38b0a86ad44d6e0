/*
 * Makes JPEG bytes with Qt: square thumbnails of a stored picture, a new encoding of an uploaded
 * one, and drawn pictures for seed data. Whatever is encoded goes through one step at quality 85,
 * and a picture that cannot be decoded or written gives an empty array, which callers must test
 * for. The full kind returns the stored bytes without decoding them.
 */
#include "service/images.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <iterator>

namespace qv::service {

namespace {
QByteArray encodeJpeg(const QImage& image) {
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "JPEG", 85)) return {};
  return out;
}

// Cutting the centred square first is what lets the scaling ignore the aspect ratio without
// distortion. For 640 by 480 the edge is 480, cut from x 80 and y 0. A smaller picture is enlarged
// to the side.
QImage squareCrop(const QImage& image, int side) {
  int edge = std::min(image.width(), image.height());
  QImage square = image.copy((image.width() - edge) / 2, (image.height() - edge) / 2, edge, edge);
  return square.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
}  // namespace

// The match is exact, and any other text, the empty one included, means the full picture.
ImageKind imageKindFor(std::string_view imagetype) {
  if (imagetype == "thumb") return ImageKind::Thumb;
  if (imagetype == "highResThumb") return ImageKind::HighResThumb;
  return ImageKind::Full;
}

QByteArray imageVariant(const QByteArray& stored, ImageKind kind) {
  if (kind == ImageKind::Full) return stored;
  QImage image = QImage::fromData(stored);
  if (image.isNull()) return {};
  return encodeJpeg(squareCrop(image, kind == ImageKind::Thumb ? kThumbSize : kHighResThumbSize));
}

QByteArray normaliseUploadedImage(const QByteArray& bytes) {
  QImage image = QImage::fromData(bytes);
  if (image.isNull()) return {};
  // Only a picture over the limit is scaled: 4096 by 1024 becomes 2048 by 512, while a small one
  // keeps its size.
  if (image.width() > kLargestSide || image.height() > kLargestSide)
    image = image.scaled(kLargestSide, kLargestSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  return encodeJpeg(image.convertToFormat(QImage::Format_RGB32));
}

// Nothing here is random, so the same variant and size draw the same picture. The variant must not
// be negative, since its remainder indexes the palette.
QByteArray seedPicture(int variant, int size) {
  static const QColor kPalette[] = {{50, 128, 194},  {231, 111, 81}, {42, 157, 143},
                                    {233, 196, 106}, {155, 93, 229}, {244, 162, 97}};
  constexpr int kColours = static_cast<int>(std::size(kPalette));
  QImage image(size, size, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient gradient(0, 0, size, size);
  gradient.setColorAt(0, kPalette[variant % kColours]);
  gradient.setColorAt(1, kPalette[(variant + 2) % kColours].darker(140));
  painter.fillRect(image.rect(), gradient);
  painter.setPen(Qt::NoPen);
  for (int i = 0; i < 4; ++i) {
    QColor colour = kPalette[(variant + i + 1) % kColours];
    colour.setAlpha(170);
    painter.setBrush(colour);
    // Circles shrink with i, and the remainders keep their centres inside the picture. Variant 0
    // at size 640 starts with radius 160 at (97, 183), then radius 128 at (248, 296).
    int radius = size / (4 + i);
    int x = (97 * (variant + 1) + 151 * i) % size;
    int y = (61 * (variant + 3) + 113 * i) % size;
    painter.drawEllipse(QPoint(x, y), radius, radius);
  }
  painter.end();
  return encodeJpeg(image);
}

}  // namespace qv::service
