/*
 * Fixes the height of chat room rows and builds the two kinds of row that exist only on screen.
 * For a text, the theme's font and the screen's wrapping width feed a text measurement, whose
 * height is padded and held to a minimum. Rows read from the store get their height this way,
 * while the Spacer and Ad builders take theirs from the caller.
 */
#include "app/chatrooms/chatroom_row.h"

#include <algorithm>
#include <cmath>

#include "app/frame/frame.h"
#include "platform/display/text_image.h"

namespace qv::app {

using nlohmann::json;

ChatroomMessageFont chatroomMessageFont(const Frame& frame) {
  ChatroomMessageFont f;
  f.font = frame.look.fontStandard;
  const json* font = &frame.look.globalTheme;
  // Walks down the theme one key at a time; a missing level or one that is no object ends the walk
  // with the standard font and size 14.
  for (const char* key : {"mainScene", "chatroom", "messageFont"}) {
    if (!font->is_object() || !font->contains(key)) return f;
    font = &(*font)[key];
  }
  if (!font->is_object()) return f;
  if (auto w = font->find("weight"); w != font->end() && *w == "bold") f.font = frame.look.fontBold;
  // A size that is no number, or is zero or negative, keeps the default.
  if (auto s = font->find("size"); s != font->end() && s->is_number() && s->get<double>() > 0)
    f.size = s->get<float>();
  return f;
}

float chatroomMessageWidth(const Frame& frame) {
  return frame.look.screen.right - kChatroomMessageInset;
}

float chatroomMessageRowHeight(const Frame& frame, int messagetype, std::string_view message) {
  // Other types return before the theme is read or any text measured.
  if (messagetype != kChatroomText) return kChatroomRowMinHeight;
  return chatroomTextRowHeight(frame, message, chatroomMessageFont(frame));
}

float chatroomTextRowHeight(const Frame& frame, std::string_view message, const ChatroomMessageFont& font) {
  TextLayoutSpec spec;
  spec.text = std::string(message);
  spec.font = font.font;
  spec.size = font.size;
  spec.wrapWidth = chatroomMessageWidth(frame);
  // A text measured 20 high gives 42 and is raised to 45; one measured 40 high gives 62.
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
