#pragma once
// The rows of the chat room list screen as data: one entry per listed room, read from the memory
// store's `openChatrooms`, put in the list's order once (the two pinned rooms first, then the
// fullest rooms), and kept up to date in place afterwards, new rooms going to the end.
#include <cstdint>
#include <string>
#include <vector>

namespace qv::app {

class Frame;

struct ChatroomListEntry {
  std::string chatroom;  // the room's name, its identity in the list
  std::string owner;     // who created it
  int64_t usercount = 0;
  bool operator==(const ChatroomListEntry&) const = default;
};

// The rooms listed before all others, whatever their counts.
inline constexpr const char* kPinnedChatrooms[] = {"General Chat", "Anything Goes"};

// The rows of `openChatrooms` in the table's own order (ascending `serverid`); an empty list when
// the store is not open or the query fails (with a console line).
std::vector<ChatroomListEntry> readOpenChatrooms(Frame& frame);

// The full build's order of `rooms` (given in `serverid` order): the pinned rooms in their given
// order, then the rest by `usercount`, highest first; equal counts keep their given order.
std::vector<ChatroomListEntry> orderChatroomList(std::vector<ChatroomListEntry> rooms);

// The refresh: every entry named like one of `rooms` takes that room's owner and count in place,
// a room no entry names is appended, and entries of rooms that are gone stay as they were.
// Returns how many entries were appended.
int mergeChatroomList(std::vector<ChatroomListEntry>& entries, const std::vector<ChatroomListEntry>& rooms);

}  // namespace qv::app
