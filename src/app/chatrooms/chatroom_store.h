#pragma once
// The main screen's reads of the memory store: chat room messages joined with their senders'
// `userData` rows (a message whose sender has no row is not shown), the newest 50 by local `id`,
// returned oldest first, as list rows with their heights fixed.
#include <cstdint>
#include <optional>
#include <vector>

#include "app/chatrooms/chatroom_row.h"

namespace qv::app {

class Frame;

struct ChatroomQuery {
  // The incremental load: only messages with a `serverid` above this and not of `excludeUserid`
  // (both bound as integers; without a user id no row is left out for its sender). Without it,
  // the full reload's rows.
  std::optional<int64_t> afterServerid;
  std::optional<int64_t> excludeUserid;
};

// The rows of `query`; none when there is no memory store or the read fails (a console line).
std::vector<ChatroomRow> readChatroomRows(Frame& frame, const ChatroomQuery& query);

// Deletes every chat room message of the memory store.
void clearChatroomMessages(Frame& frame);

}  // namespace qv::app
