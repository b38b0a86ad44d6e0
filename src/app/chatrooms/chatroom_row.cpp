#include "app/chatrooms/chatroom_row.h"

#include <algorithm>
#include <cmath>

#include "app/frame/frame.h"
#include "platform/display/text_image.h"

namespace qv::app {

float chatroomMessageWidth(const Frame& frame) {
  return frame.look.screen.right - kChatroomMessageInset;
}

float chatroomMessageRowHeight(const Frame& frame, int messagetype, std::string_view message) {
  if (messagetype != kChatroomText) return kChatroomRowMinHeight;
  return chatroomTextRowHeight(frame, message, chatroomMessageStyle(frame));
}

float chatroomTextRowHeight(const Frame& frame, std::string_view message, const ChatroomTextStyle& font) {
  TextLayoutSpec spec;
  spec.text = std::string(message);
  spec.font = font.font;
  spec.size = font.size;
  spec.wrapWidth = chatroomMessageWidth(frame);
  return std::max(kChatroomRowMinHeight, measureText(spec).height + kChatroomTextRowExtra);
}

// The height is kept twice, as a number in `rowHeight` and as text in `message`: 120 is written
// "120", 120.5 as "120.500000".
ChatroomRow makeSpacerRow(int64_t lastChatroomID, float height) {
  ChatroomRow r;
  r.kind = ChatroomRowKind::Spacer;
  r.serverid = lastChatroomID;
  r.messagetype = kChatroomSpacer;
  // The height as the message, written without a needless fraction.
  r.message =
      height == std::floor(height) ? std::to_string(static_cast<int64_t>(height)) : std::to_string(height);
  r.timestamp = 1;
  r.username = "Spacer";
  r.userid = 0;
  r.profileimageid = "0";
  r.rowHeight = height;
  return r;
}

ChatroomRow makeAdRow(std::string filename, float height) {
  ChatroomRow r;
  r.kind = ChatroomRowKind::Ad;
  r.serverid = 0;
  r.messagetype = kChatroomAd;
  r.message = std::move(filename);
  r.timestamp = 5;
  r.username = "admaster";
  r.userid = 19;
  r.profileimageid = "0";
  r.rowHeight = height;
  return r;
}

}  // namespace qv::app
