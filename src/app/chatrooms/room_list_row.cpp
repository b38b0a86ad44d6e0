#include "app/chatrooms/room_list_row.h"

#include <string>

#include "app/chatrooms/room_list_entries.h"
#include "app/frame/frame.h"

namespace qv::app {

namespace {

constexpr float kBorderWidth = 2;
constexpr float kNameLeft = 8, kNameTop = 13;
constexpr float kUsersRightInset = 6, kUsersTop = 12;
constexpr float kOwnerGap = 4;  // between the name and the creator line
constexpr float kNameSize = 17, kUsersSize = 16, kOwnerSize = 14;

std::shared_ptr<Text> blackText(Group& row, const std::string& text, const std::string& font, float size,
                                const char* name) {
  auto t = Text::make(text, 0, 0, font, size);
  t->name = name;
  t->setColor(rgb(0, 0, 0));
  row.insert(t);
  return t;
}

}  // namespace

void renderChatroomListRow(Frame& frame, Group& row, float width, float height,
                           const ChatroomListEntry& entry) {
  const float cardWidth = width - kChatroomListCardMargin;
  const float left = (width - cardWidth) / 2, top = (height - kChatroomListCardHeight) / 2;
  auto card = Rect::make(left, top, cardWidth, kChatroomListCardHeight);
  card->name = "chatroomListCard";
  card->setFill(Paint::gradient(rgb(253, 253, 253), rgb(241, 241, 241), GradientDir::Down));
  card->setStroke(Paint::solid(rgb(205, 205, 205)), kBorderWidth);
  row.insert(card);

  FontOffset& f = frame.look.textPlacement;
  auto name = blackText(row, entry.chatroom, frame.look.fontBold, kNameSize, "chatroomListName");
  f.setPosition(*name, left + kNameLeft, top + kNameTop, Anchor::TopLeft);
  auto users = blackText(row, "Users: " + std::to_string(entry.usercount), frame.look.fontStandard,
                         kUsersSize, "chatroomListUsers");
  f.setPosition(*users, left + cardWidth - kUsersRightInset, top + kUsersTop, Anchor::TopRight);
  auto owner =
      blackText(row, "Created By: " + entry.owner, frame.look.fontStandard, kOwnerSize, "chatroomListOwner");
  f.setPosition(*owner, left + kNameLeft, name->y() + name->height() + kOwnerGap, Anchor::TopLeft);
}

}  // namespace qv::app
