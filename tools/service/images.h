// Pictures: the image kinds the media endpoint serves ("thumb", "highResThumb", the full picture),
// made from a stored JPEG; the check and normalisation of an uploaded picture; and the generated
// pictures of the seed data.
#pragma once

#include <QByteArray>
#include <optional>
#include <string_view>

namespace qv::service {

enum class ImageKind { Thumb, HighResThumb, Full };

constexpr int kThumbSize = 120;
constexpr int kHighResThumbSize = 480;
constexpr int kLargestSide = 2048;

ImageKind imageKindFor(std::string_view imagetype);

// The stored picture in the given kind as JPEG bytes (thumbnails are centred square crops); empty
// when the bytes do not decode.
QByteArray imageVariant(const QByteArray& stored, ImageKind kind);

// An uploaded picture decoded and written anew as JPEG, at most kLargestSide on its longer side;
// empty when the bytes are not a picture.
QByteArray normaliseUploadedImage(const QByteArray& bytes);

// A generated picture for the seed data: a gradient with a few circles, different per `variant`.
QByteArray seedPicture(int variant, int size = 640);

}  // namespace qv::service
