#pragma once
// One row of the main screen's message list: the data the row renderer draws, kept in the
// screen's `chatroomRows` in display order, and the rule that fixes a row's height when the row
// is added (shared with the sign-in screen's live preview).
//
// A row is of one of three kinds. A message row comes from the store or is the screen's local copy
// of a message it posted; its `messagetype` is the stored number. Ad and Spacer rows exist only
// on screen. A stored message whose type is not 0 to 3 (a stored 4 or 5 included) stays a message
// row: 45 high, drawn with an empty message line.
#include <cstdint>
#include <string>
#include <string_view>

#include "app/chatrooms/chatroom_fonts.h"

namespace qv::app {

class Frame;

// The `messagetype` of a chat room message and the `messageType` of a post.
enum ChatroomMessageType : int {
  kChatroomText = 0,     // `message` holds the text
  kChatroomPicture = 1,  // the image's upload id
  kChatroomAudio = 2,    // upload id, "|", duration in whole seconds
  kChatroomVideo = 3,    // upload id, "|", duration in whole seconds
  kChatroomAd = 4,       // local rows only: the ad image's file name in the caches directory
  kChatroomSpacer = 5,   // local rows only: the row's height
};

enum class ChatroomRowKind { Message, Ad, Spacer };

struct ChatroomRow {
  ChatroomRowKind kind = ChatroomRowKind::Message;
  int64_t serverid = 0;  // 0 for local copies and Ad rows; `lastChatroomID` for a Spacer row
  int messagetype = kChatroomText;
  std::string message;
  int64_t timestamp = 0;  // seconds of the service's clock (5 for Ad rows, 1 for Spacer rows)
  std::string username;   // "admaster" for Ad rows, "Spacer" for Spacer rows
  int64_t userid = 0;     // 19 for Ad rows, 0 for Spacer rows
  std::string profileimageid;
  int64_t onlineStatus = 0, isIdle = 0;
  float rowHeight = 45;

  // A message row of a type the renderer shows (0 to 3); other message rows show no message line.
  bool knownMessageType() const {
    return kind == ChatroomRowKind::Message && messagetype >= kChatroomText && messagetype <= kChatroomVideo;
  }
};

// The lowest row height, and that of picture, audio and video rows.
inline constexpr float kChatroomRowMinHeight = 45;
// What a text row adds to the height of its text.
inline constexpr float kChatroomTextRowExtra = 22;
// How far the message line's wrapping width stays left of the screen's right edge.
inline constexpr float kChatroomMessageInset = 65;

// The width message texts are wrapped at: `screen.right` - 65.
float chatroomMessageWidth(const Frame& frame);

// The height of a message row: for a text (type 0) the laid-out height of the text plus 22, at
// least 45; every other type 45.
float chatroomMessageRowHeight(const Frame& frame, int messagetype, std::string_view message);
// The height of a text row of `message` laid out in `font`: its height plus 22, at least 45.
float chatroomTextRowHeight(const Frame& frame, std::string_view message, const ChatroomTextStyle& font);

// A Spacer row of `height`, standing for the room's cursor `lastChatroomID`.
ChatroomRow makeSpacerRow(int64_t lastChatroomID, float height);
// An Ad row showing the caches file `filename`, `height` high.
ChatroomRow makeAdRow(std::string filename, float height);

}  // namespace qv::app
