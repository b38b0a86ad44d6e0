#pragma once
// The touch rule of the profile's controls: a control takes the touch that begins on it and acts
// when the finger is lifted on it. With a scroll view to hand off to, the touch becomes the
// scroll view's as soon as the finger has moved more than `kLiftHandOffDistance` points
// vertically from where it began, and the control does not act.
#include <functional>

#include "platform/display/display_object.h"

namespace qv {
class ScrollView;
}

namespace qv::app {

inline constexpr float kLiftHandOffDistance = 5;

// `scroll` must outlive `control` (the control lies in its content).
void actOnLift(DisplayObject& control, ScrollView* scroll, std::function<void()> act);

}  // namespace qv::app
