#pragma once
// The chat room rows' two text styles, read from the theme (`globalTheme.mainScene.chatroom`):
// the sender name's `usernameFont` and the message line's `messageFont`, each `fontBold` when its
// `weight` is "bold", else `fontStandard`, at its `size`, in its `color` (three numbers). A size or
// colour that is missing or of the wrong kind takes the default theme's value.
#include <string>

#include "platform/display/types.h"

namespace qv::app {

class Frame;

struct ChatroomTextStyle {
  std::string font;
  float size = 14;
  Color color;
};

struct ChatroomFonts {
  ChatroomTextStyle username, message;
};

ChatroomFonts chatroomFonts(const Frame& frame);
// The message line's style alone.
ChatroomTextStyle chatroomMessageStyle(const Frame& frame);

}  // namespace qv::app
