#pragma once
// How one row of the chat room list is drawn (`renderChatroomListRow`): a light grey card as wide
// as the row less 12 and 60 high, centred in the 65-high row, with the room's name, its user count
// at the right and its creator under the name.
#include "platform/display/display_object.h"

namespace qv::app {

class Frame;
struct ChatroomListEntry;

inline constexpr float kChatroomListRowHeight = 65;
inline constexpr float kChatroomListCardHeight = 60;
inline constexpr float kChatroomListCardMargin = 12;  // the card is the row's width less this

// Draws `entry` into `row` (local coordinates from 0,0 to width,height).
void renderChatroomListRow(Frame& frame, Group& row, float width, float height,
                           const ChatroomListEntry& entry);

}  // namespace qv::app
