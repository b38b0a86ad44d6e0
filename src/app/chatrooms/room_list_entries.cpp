/*
 * Turns the stored room table into list entries, sorts them for a first display and merges later
 * reads into an existing list. Rooms are matched by exact name throughout, and a merge never moves
 * or removes an entry.
 */
#include "app/chatrooms/room_list_entries.h"

#include <algorithm>
#include <iterator>

#include "app/frame/frame.h"
#include "app/frame/store_values.h"

namespace qv::app {

namespace {

constexpr const char* kOpenChatroomsSql =
    "SELECT chatroom, owner, usercount FROM openChatrooms ORDER BY serverid ASC";

bool pinned(const ChatroomListEntry& e) {
  return std::any_of(std::begin(kPinnedChatrooms), std::end(kPinnedChatrooms),
                     [&](const char* name) { return e.chatroom == name; });
}

}  // namespace

std::vector<ChatroomListEntry> readOpenChatrooms(Frame& frame) {
  std::vector<ChatroomListEntry> rooms;
  if (!frame.store.globalDB) return rooms;
  auto st = frame.store.globalDB->cached(kOpenChatroomsSql);
  if (!st) {
    frame.platform.console("chat room list: the room query failed: " + st.error().message);
    return rooms;
  }
  auto q = (*st)->query();
  while (true) {
    auto more = q.step();
    // A failure partway ends the reading but keeps the rows already collected.
    if (!more) {
      frame.platform.console("chat room list: the room query failed: " + more.error().message);
      break;
    }
    if (!*more) break;
    rooms.push_back({storeText(q.json(0)).value_or(""), storeText(q.json(1)).value_or(""),
                     storeInteger(q.json(2)).value_or(0)});
  }
  return rooms;
}

std::vector<ChatroomListEntry> orderChatroomList(std::vector<ChatroomListEntry> rooms) {
  // The partition returns where the unpinned rooms begin, and only that part is sorted. For
  // example A 3, General Chat 1, B 9, C 3 becomes General Chat, B, A, C.
  auto rest = std::stable_partition(rooms.begin(), rooms.end(), pinned);
  std::stable_sort(rest, rooms.end(), [](const ChatroomListEntry& a, const ChatroomListEntry& b) {
    return a.usercount > b.usercount;
  });
  return rooms;
}

int mergeChatroomList(std::vector<ChatroomListEntry>& entries, const std::vector<ChatroomListEntry>& rooms) {
  int appended = 0;
  for (const ChatroomListEntry& room : rooms) {
    bool found = false;
    // The search runs on after a match, so entries sharing a name are all updated. A new name
    // occurring twice in the read is appended once, and its second row then updates that entry.
    for (ChatroomListEntry& e : entries) {
      if (e.chatroom != room.chatroom) continue;
      e.owner = room.owner;
      e.usercount = room.usercount;
      found = true;
    }
    if (!found) {
      entries.push_back(room);
      ++appended;
    }
  }
  return appended;
}

}  // namespace qv::app
