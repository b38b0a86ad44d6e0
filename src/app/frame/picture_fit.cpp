/*
 * Shrinks a picture's size to fit a box and measures picture files.
 */
#include "app/frame/picture_fit.h"

#include "platform/display/text_image.h"

namespace qv::app {

Size fitPicture(Size natural, float maxWidth, float maxHeight) {
  Size s = natural;
  if (s.width > maxWidth && s.width > 0) {
    s.height = s.height * maxWidth / s.width;
    s.width = maxWidth;
  }
  // Starts from the narrowed size: 2000x3000 into 320x400 becomes 320x480, then about 267x400.
  if (s.height > maxHeight && s.height > 0) {
    s.width = s.width * maxHeight / s.height;
    s.height = maxHeight;
  }
  return s;
}

std::optional<Size> decodedPictureSize(const std::string& path) {
  auto data = decodeImage(path);
  if (!data) return std::nullopt;
  Size s = imageSize(*data);
  // Written as a negation so that a NaN side is refused too.
  if (!(s.width > 0 && s.height > 0)) return std::nullopt;
  return s;
}

}  // namespace qv::app
