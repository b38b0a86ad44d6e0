#pragma once
// Touch and key events.
#include <cstdint>
#include <string>

namespace qv {

class DisplayObject;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct TouchEvent {
  int id = 0;
  TouchPhase phase = TouchPhase::Began;
  float x = 0, y = 0;            // stage content coordinates
  float xStart = 0, yStart = 0;  // where the touch began
  int64_t timeMs = 0;
  DisplayObject* target = nullptr;  // the object being told
};

enum class KeyPhase { Down, Up };

struct KeyEvent {
  // "back" for the Android back key (Escape on the desktop), "enter", "backspace", "left",
  // "right", "up", "down", "tab", or the key's text for printable keys.
  std::string keyName;
  KeyPhase phase = KeyPhase::Down;
};

}  // namespace qv
