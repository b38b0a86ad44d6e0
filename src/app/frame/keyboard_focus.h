#pragma once
// The keyboard focus as the frame tracks it: taking it from every field clears
// `keyboardFocusedObject` as well, so that a resume never gives it back to a field that let go.
namespace qv {
class TextField;
}

namespace qv::app {

class Frame;

// Gives `field` the keyboard focus and makes it `keyboardFocusedObject`.
void takeKeyboardFocus(Frame& frame, TextField* field);
// A field that goes away: it no longer is `keyboardFocusedObject` (the focus itself is the
// platform's).
void forgetKeyboardFocus(Frame& frame, const TextField* field);

// Takes the keyboard focus from every field (the keyboard goes down) and clears
// `keyboardFocusedObject`.
void dropKeyboardFocus(Frame& frame);

}  // namespace qv::app
