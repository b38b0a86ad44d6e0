#pragma once
// Small helpers the list rows share: a row's named part of a given kind, and a touch listener that
// notes a touch beginning on a part and lets the touch go on to the row.
#include <functional>
#include <utility>

#include "platform/display/display_object.h"
#include "platform/input/touch.h"

namespace qv::app {

// The part `name` of `row` when it is a T, else null.
template <class T>
T* namedPart(Group& row, const char* name) {
  return dynamic_cast<T*>(findByName(row, name));
}

// A listener that calls `hook` when a touch begins on its object; the touch goes on to the row.
inline DisplayObject::TouchListener noteBegan(std::function<void()> hook) {
  return [hook = std::move(hook)](const TouchEvent& e) {
    if (e.phase == TouchPhase::Began && hook) hook();
    return false;
  };
}

}  // namespace qv::app
