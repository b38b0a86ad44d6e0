#pragma once
// What the chat room message list's row renderer and row tap handler share: the screen's rows, the row
// style, the two press markers, and the calls into the units the taps lead to (row playback,
// advertising).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/chatrooms/chat_row_parts.h"
#include "app/chatrooms/chatroom_row.h"

namespace qv::app {

class Frame;

// The user ids under the finger when a touch began on a row's avatar or on its right strip.
struct ChatroomPressMarkers {
  std::optional<int64_t> avatar, strip;
  // Set by the touch that is beginning now (the avatar and strip hear it before the list does).
  bool setByThisTouch = false;

  void clear() {
    avatar.reset();
    strip.reset();
    setByThisTouch = false;
  }
};

struct ChatroomRowSeams {
  // The row's media playback, by list row.
  std::function<void(int row)> playAudioRow, stopAudioRow, playVideoRow, resetVideoRow;
  // A tap on an advertisement, with the screen's name.
  std::function<void(const std::string& sceneName)> adClick;
};

struct ChatroomRowContext {
  Frame& frame;
  // The screen's `chatroomRows`: list row n shows entry n.
  const std::vector<ChatroomRow>& rows;
  ChatRowStyle style;
  ChatroomPressMarkers markers;
  ChatroomRowSeams seams;
};

// The parts of an audio or video row's message: the upload id before the first "|" and the
// duration in whole seconds (as text) after it; without a "|" the whole message is the id.
struct RowMedia {
  std::string id, duration;
};
RowMedia splitRowMedia(const std::string& message);

}  // namespace qv::app
