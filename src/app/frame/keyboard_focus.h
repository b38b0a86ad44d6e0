#pragma once
// The keyboard focus as the frame tracks it: taking it from every field clears
// `keyboardFocusedObject` as well, so that a resume never gives it back to a field that let go.
namespace qv::app {

class Frame;

// Takes the keyboard focus from every field (the keyboard goes down) and clears
// `keyboardFocusedObject`.
void dropKeyboardFocus(Frame& frame);

}  // namespace qv::app
