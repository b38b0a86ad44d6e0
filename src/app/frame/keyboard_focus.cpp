#include "app/frame/keyboard_focus.h"

#include "app/frame/frame.h"
#include "platform/native/native_ui.h"

namespace qv::app {

void dropKeyboardFocus(Frame& frame) {
  frame.platform.native.setKeyboardFocus(nullptr);
  frame.keyboard.keyboardFocusedObject = nullptr;
}

}  // namespace qv::app
