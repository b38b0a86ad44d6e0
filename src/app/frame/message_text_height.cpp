#include "app/frame/message_text_height.h"

#include <cmath>

#include "app/frame/frame.h"
#include "platform/display/text_image.h"

namespace qv::app {

int64_t privateMessageTextHeight(const Frame& frame, const std::string& text) {
  TextLayoutSpec spec;
  spec.text = text;
  spec.font = frame.look.fontStandard;
  spec.size = 14;
  spec.wrapWidth = frame.look.screen.right - 90;
  return static_cast<int64_t>(std::trunc(measureText(spec).height));
}

}  // namespace qv::app
