#include "app/frame/touch_blocker.h"

namespace qv::app {

bool globalPreventBleed(const TouchEvent&) { return true; }

std::shared_ptr<Rect> touchBlocker(float left, float top, float width, float height,
                                   DisplayObject::TouchListener handler) {
  auto blocker = Rect::make(left, top, width, height);
  blocker->name = "touchBlocker";
  blocker->setVisible(false);
  blocker->setHitTestable(true);
  blocker->setTouchListener(handler ? std::move(handler) : globalPreventBleed);
  return blocker;
}

}  // namespace qv::app
