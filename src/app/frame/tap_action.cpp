#include "app/frame/tap_action.h"

#include "platform/display/stage.h"
#include "platform/input/touch.h"

namespace qv::app {

DisplayObject::TouchListener tapAction(DisplayObject* obj, std::function<void()> action,
                                       std::function<void(bool pressed)> pressed) {
  return [obj, action = std::move(action), pressed = std::move(pressed)](const TouchEvent& e) {
    Stage* stage = obj->stage();
    if (e.phase == TouchPhase::Began) {
      if (stage) stage->setFocus(obj, e.id);
      if (pressed) pressed(true);
    } else if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Cancelled) {
      if (stage) stage->setFocus(nullptr, e.id);
      if (pressed) pressed(false);
      if (e.phase == TouchPhase::Ended && obj->contentBounds().contains({e.x, e.y}) && action) action();
    }
    return true;
  };
}

}  // namespace qv::app
