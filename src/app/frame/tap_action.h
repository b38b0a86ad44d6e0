#pragma once
// The common button touch rule: the touch that begins on an object is held by it (the stage's
// touch focus) until it ends; the action runs when it ends on the object. An optional `pressed`
// callback hears true when the touch begins and false when it ends or is cancelled, for a pressed
// look.
#include <functional>

#include "platform/display/display_object.h"

namespace qv::app {

// The touch listener of the rule for `obj` (the listener is meant to live in `obj`).
DisplayObject::TouchListener tapAction(DisplayObject* obj, std::function<void()> action,
                                       std::function<void(bool pressed)> pressed = nullptr);

}  // namespace qv::app
