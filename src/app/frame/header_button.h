#pragma once
// The touch rule of a header button (the back area, the right buttons, the viewer's report
// button): pressed colour while the finger holds it, let go when the finger crosses one of the
// button's edges that face the rest of the screen, and its action when a touch ends on it.
#include <functional>

#include "platform/display/display_object.h"

namespace qv::app {

// Which end of the bar the button sits at; its inner edges are those facing the other end and
// the content below. Past its outer edges (the screen's top and side) the finger keeps it.
enum class HeaderButtonSide { Left, Right };

// Sets `button`'s touch listener to the rule. `rest` and `pressed` are its fills; `action` runs
// when a touch ends on the button (also one that left and came back). Every phase is handled.
void attachHeaderButtonRule(Shape& button, HeaderButtonSide side, Paint rest, Paint pressed,
                            std::function<void()> action);

}  // namespace qv::app
