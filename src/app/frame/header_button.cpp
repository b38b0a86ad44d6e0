/*
 * Gives a button a listener that follows one touch from press to release, using the stage's focus
 * to mark the touch as held. Losing the focus over an inner edge restores the resting fill without
 * running the action.
 */
#include "app/frame/header_button.h"

#include "platform/display/stage.h"

namespace qv::app {

namespace {

bool crossedInnerEdge(const Bounds& b, HeaderButtonSide side, float x, float y) {
  // The edge itself counts as crossed: a left button spanning 0 to 45 lets go at x = 45, a right
  // one spanning 278 to 320 at x = 278.
  if (y >= b.yMax) return true;
  return side == HeaderButtonSide::Left ? x >= b.xMax : x <= b.xMin;
}

}  // namespace

void attachHeaderButtonRule(Shape& button, HeaderButtonSide side, Paint rest, Paint pressed,
                            std::function<void()> action) {
  // The listener lives in the button, so the raw pointer never outlives it.
  Shape* self = &button;
  button.setTouchListener([self, side, rest, pressed, action = std::move(action)](const TouchEvent& e) {
    Stage* stage = self->stage();
    switch (e.phase) {
      case TouchPhase::Began:
        if (stage) stage->setFocus(self, e.id);
        self->setFill(pressed);
        break;
      case TouchPhase::Moved:
        // Once let go, the focus no longer matches and further moves change nothing.
        if (stage && stage->focus(e.id) == self && crossedInnerEdge(self->contentBounds(), side, e.x, e.y)) {
          stage->setFocus(nullptr, e.id);
          self->setFill(rest);
        }
        break;
      case TouchPhase::Ended:
        if (stage) stage->setFocus(nullptr, e.id);
        self->setFill(rest);
        // Focus and fill are restored first, since the action may leave the screen.
        if (action) action();
        break;
      case TouchPhase::Cancelled:
        if (stage) stage->setFocus(nullptr, e.id);
        self->setFill(rest);
        break;
    }
    return true;
  });
}

}  // namespace qv::app
