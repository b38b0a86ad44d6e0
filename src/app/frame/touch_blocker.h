#pragma once
// Keeping touches from what lies under a panel or overlay: `globalPreventBleed`, the handler
// that takes every touch and does nothing with it, and `touchBlocker`, an invisible rectangle that
// is still hit and carries such a handler.
#include <memory>

#include "platform/display/display_object.h"
#include "platform/input/touch.h"

namespace qv::app {

// Reports every touch, in every phase, as handled, so nothing below receives it.
bool globalPreventBleed(const TouchEvent& event);

// A hidden rectangle with its top-left at (left, top) that takes part in hit testing, with
// `handler` (which must report every touch as handled). The caller inserts it where it must lie.
std::shared_ptr<Rect> touchBlocker(float left, float top, float width, float height,
                                   DisplayObject::TouchListener handler = globalPreventBleed);

}  // namespace qv::app
