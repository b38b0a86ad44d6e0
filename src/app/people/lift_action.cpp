#include "app/people/lift_action.h"

#include "platform/display/stage.h"
#include "platform/input/touch.h"
#include "platform/widgets/scroll_view.h"

namespace qv::app {

void actOnLift(DisplayObject& control, ScrollView* scroll, std::function<void()> act) {
  // The listener lives in the control, so the raw pointer never outlives it.
  DisplayObject* self = &control;
  control.setTouchListener([self, scroll, act = std::move(act)](const TouchEvent& e) {
    Stage* stage = self->stage();
    switch (e.phase) {
      case TouchPhase::Began:
        if (stage) stage->setFocus(self, e.id);
        break;
      case TouchPhase::Moved:
        if (scroll) scroll->takeFocusAfter(e, kLiftHandOffDistance);
        break;
      case TouchPhase::Ended: {
        const bool held = stage && stage->focus(e.id) == self;
        if (stage && held) stage->setFocus(nullptr, e.id);
        if (held && self->contentBounds().contains({e.x, e.y}) && act) {
          // A copy: the action may remove the control, and this listener with it.
          auto run = act;
          run();
          return true;
        }
        break;
      }
      case TouchPhase::Cancelled:
        if (stage && stage->focus(e.id) == self) stage->setFocus(nullptr, e.id);
        break;
    }
    return true;
  });
}

}  // namespace qv::app
