#pragma once
// The pieces of a chat message row, drawn into a table view row's group: the highlight, the
// sender's avatar, the right strip that opens a conversation with the messaging icon on it, the
// sender's name and the message line, and the 35 by 35 pictures at the right (thumbnail, video
// cover, play and stop icons). The chat room's renderer (chatroom_row_render.h) composes them per
// row type; the sign-in screen's live preview composes the same pieces in its reduced form.
//
// Positions are the row's own coordinates: x from the table's left edge, `right` = `screen.right`.
// Every piece is named (kRowHighlight, ...) so that the row's playback finds it in a drawn row.
// Pictures that may still be downloading sit in a group of their own: the image queue puts the
// arrived picture on top of its group and drops the placeholder's touch handler, so the avatar's
// handler is on its group and what lies over a thumbnail (the video cover) stays over it.
#include <functional>
#include <memory>
#include <string>

#include "app/chatrooms/chatroom_fonts.h"
#include "app/chatrooms/chatroom_row.h"
#include "platform/display/display_object.h"

namespace qv::app {

class Frame;

inline constexpr const char* kRowHighlight = "highlight";
inline constexpr const char* kRowAvatar = "avatar";
inline constexpr const char* kRowAvatarImage = "avatarImage";
inline constexpr const char* kRowStrip = "strip";
inline constexpr const char* kRowMessagingIcon = "messagingIcon";
inline constexpr const char* kRowName = "username";
inline constexpr const char* kRowMessage = "messageLine";
inline constexpr const char* kRowThumbnail = "thumbnail";
inline constexpr const char* kRowVideoCover = "videoCover";
inline constexpr const char* kRowPlayIcon = "playIcon";
inline constexpr const char* kRowStopIcon = "stopIcon";

inline constexpr const char* kPlayIcon = "assets/play.png";
inline constexpr const char* kStopIcon = "assets/stop.png";
inline constexpr const char* kVideoCover = "assets/videoCover.png";
inline constexpr const char* kMessagingIcon = "assets/messagingButton.png";

// How a list draws its rows' texts.
struct ChatRowStyle {
  float right = 320;  // `screen.right`
  ChatroomTextStyle name, message;
  // The height of one line of the message font at the message width ("A"), for setPosition.
  float oneLineHeight = 0;
};

// The style of a list: the fonts given, and "A" measured once in the message font at the
// message width.
ChatRowStyle chatRowStyle(const Frame& frame, const ChatroomFonts& fonts);

// The parts every message row has (Ad and Spacer rows have only the highlight).
struct ChatRowParts {
  std::shared_ptr<Rect> highlight;
  GroupPtr avatar;  // holds the picture; takes the touches
  std::shared_ptr<Image> avatarImage;
  std::shared_ptr<Rect> strip;
  std::shared_ptr<Image> messagingIcon;
  std::shared_ptr<Text> name, message;
};

// The sender of a row.
struct ChatRowSender {
  std::string username;
  std::string profileimageid;  // "0": none
};

// Called when a touch begins on the avatar or the strip; the touch goes on to the row.
struct ChatRowPressHooks {
  std::function<void()> avatar, strip;
};

// The highlight: as wide as `right` and as tall as the row, fully transparent until a clip plays.
std::shared_ptr<Rect> addRowHighlight(Group& row, float right, float height);

// The highlight, avatar, strip, messaging icon, name and an empty message line. Without press
// hooks the avatar and the strip take no touches (the preview).
ChatRowParts addChatRowParts(Frame& frame, Group& row, const ChatRowStyle& style, const ChatRowSender& sender,
                             float height, const ChatRowPressHooks& hooks = {});

// A 35 by 35 picture whose right edge is 5 left of the strip and whose top is at the avatar's.
std::shared_ptr<Image> addRowIcon(Directories& dirs, Group& row, float right, const std::string& file,
                                  BaseDir dir, const char* name);
// The "thumb" picture of `mediaId` at the icon place, in a group of its own, swapped in by the
// image queue when it is still being fetched.
GroupPtr addRowThumbnail(Frame& frame, Group& row, float right, const std::string& mediaId);

// A drawn row's parts found again by name (a part the row does not have stays null).
struct DrawnRowParts {
  Rect* highlight = nullptr;
  Text* message = nullptr;
  Image* playIcon = nullptr;
  Image* stopIcon = nullptr;
};
DrawnRowParts findDrawnRowParts(const Group& row);

}  // namespace qv::app
