/*
 * Keeps the frame's record of the focused field in step with the focus it sets on the platform.
 */
#include "app/frame/keyboard_focus.h"

#include "app/frame/frame.h"
#include "platform/native/native_ui.h"

namespace qv::app {

void takeKeyboardFocus(Frame& frame, TextField* field) {
  frame.platform.native.setKeyboardFocus(field);
  frame.keyboard.keyboardFocusedObject = field;
}

// Compares pointers only, so a field going away after another took the focus leaves the newer
// record alone.
void forgetKeyboardFocus(Frame& frame, const TextField* field) {
  if (field && frame.keyboard.keyboardFocusedObject == field) frame.keyboard.keyboardFocusedObject = nullptr;
}

void dropKeyboardFocus(Frame& frame) {
  frame.platform.native.setKeyboardFocus(nullptr);
  frame.keyboard.keyboardFocusedObject = nullptr;
}

}  // namespace qv::app
