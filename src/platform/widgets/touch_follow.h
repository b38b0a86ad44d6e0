#pragma once
// How a widget that follows one touch at a time tells a live touch from one whose end it never
// heard (someone took the touch's focus from it, and the finger lifted elsewhere).
#include "platform/display/display_object.h"
#include "platform/display/stage.h"

namespace qv {

// True while `holder` holds the focus of touch `id`: that touch is still going on.
inline bool stillFollowing(const DisplayObject& holder, int id) {
  Stage* st = holder.stage();
  return id != -1 && st && st->focus(id) == &holder;
}

// A new touch `newId` begins while `followed` is remembered: true when the new one must be
// ignored (a second finger while the first is down); false when the widget starts afresh.
inline bool busyWithAnother(const DisplayObject& holder, int followed, int newId) {
  return followed != -1 && followed != newId && stillFollowing(holder, followed);
}

}  // namespace qv
