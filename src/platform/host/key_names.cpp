/*
 * Maps a Qt key code to a fixed name first and falls back to the typed text, so Enter gives
 * "enter" rather than its control character.
 */
#include "platform/host/key_names.h"

#include <Qt>
#include <algorithm>

namespace qv {

std::string keyNameFor(int key, const std::string& text) {
  switch (key) {
    case Qt::Key_Escape:
      return "back";
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return "enter";
    case Qt::Key_Backspace:
      return "backspace";
    case Qt::Key_Tab:
      return "tab";
    case Qt::Key_Left:
      return "left";
    case Qt::Key_Right:
      return "right";
    case Qt::Key_Up:
      return "up";
    case Qt::Key_Down:
      return "down";
    default:
      break;
  }
  bool printable = !text.empty() && std::none_of(text.begin(), text.end(), [](char c) {
    // The cast keeps UTF-8 bytes from 0x80 up from counting as negative, and so as control
    // characters, where char is signed.
    auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f;
  });
  return printable ? text : std::string();
}

}  // namespace qv
