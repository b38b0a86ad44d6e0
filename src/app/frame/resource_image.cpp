#include "app/frame/resource_image.h"

#include "app/frame/frame.h"

namespace qv::app {

std::shared_ptr<Image> resourceImage(Frame& frame, const std::string& file, float size, float x, float y,
                                     Anchor reference) {
  auto img = Image::make(frame.platform.directories, file, BaseDir::Resources, size, size);
  if (reference != Anchor::Center) img->setReferencePoint(reference);
  img->setPosition(x, y);
  return img;
}

}  // namespace qv::app
