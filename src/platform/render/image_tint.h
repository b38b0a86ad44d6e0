#pragma once
// Tinted copies of decoded pictures: every pixel's colour (and alpha) multiplied by a tint.
#include <QImage>

#include "platform/display/types.h"

namespace qv {

// `image` (ARGB32 premultiplied) with its channels multiplied by `tint`; a gradient tint runs
// across the picture's own width or height. A solid white opaque tint returns the picture as it is.
QImage tintImage(const QImage& image, const Paint& tint);

}  // namespace qv
