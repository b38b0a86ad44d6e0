#pragma once
// The names the app's key listeners get for the desktop's keys.
#include <string>

namespace qv {

// The key name for a Qt key code and the text it types: "back" for Escape (the Android back
// key), "enter", "backspace", "tab", "left", "right", "up", "down", else the typed text; "" for
// keys the app does not see (modifiers, function keys, text made only of control characters).
std::string keyNameFor(int qtKey, const std::string& text);

}  // namespace qv
