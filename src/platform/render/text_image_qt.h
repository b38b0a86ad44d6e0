#pragma once
// The Qt side of text layout and decoded images, for the painter.
#include <QFont>
#include <QImage>
#include <QTextLayout>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/text_image.h"

namespace qv {

struct TextLayout {
  std::unique_ptr<QTextLayout> layout;
  QFont font;
  Size size;
};

struct ImageData {
  QImage image;         // ARGB32 premultiplied
  bool opaque = false;  // the file has no alpha channel (a JPEG)
  // The last tinted copy the painter made, kept so that frames do not tint again.
  mutable QImage tinted;
  mutable Paint tintedWith;
  // Copies smoothly scaled to the pixel sizes the picture was last painted at (a few, newest
  // first), with the tint each was made from, so that frames do not scale the picture again.
  struct Scaled {
    QImage image;
    Paint tint;
  };
  mutable std::vector<Scaled> scaled;
};

// A decoded picture of `image` (for pictures made in memory: a video's frames).
std::shared_ptr<const ImageData> imageDataFrom(QImage image);

// The QFont for a font name of the display tree (loads the Roboto faces on first use).
QFont fontFor(const std::string& name, float size);

}  // namespace qv
